#include "core/page/ThumbnailPage.h"

#include "core/base/Big5.h"

#include <QCoreApplication>
#include <cstring>

namespace tavo {

void WriteEmptyPage(PageLines& lines)
{
    static const char* const text[] = {
        "<html><head>",
        "<meta http-equiv='Content-Language' content='zh-tw'>",
        "<meta http-equiv='Content-Type' content='text/html; charset=big5'>",
        "<title>TAVO_JPGViewer</title></head>",
        "<body topmargin='0' leftmargin='0'>",
        "<table border='0' width='100%'>",
        "<tr><td width='100%' bgcolor='#0099FF' height='24'><b><font color='#FFFFFF'>",
        nullptr, // the heading, in the user's language
        "</td></tr><tr><td width='100%'><p ID='ContentLine' style='text-indent: 0; line-height: 100%; margin: 0'></p>",
        "</td></tr></table></body></html>",
    };
    for (const char* line : text)
        lines.push_back(ToBig5(line ? line : "<p ID='HeadLine'>" + BrowsingHeading() + "</p></font></b>"));
}

std::string BrowsingHeading()
{
    return QCoreApplication::translate("FolderPage", "現在瀏覽目錄：").toStdString();
}

QByteArray PageBytes(const PageLines& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    // Filled by hand: a big folder's page has over a hundred thousand lines.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    char* out = bytes.data();
    for (const std::string& line : lines) {
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

} // namespace tavo
