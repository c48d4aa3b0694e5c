#include "core/page/FolderPage.h"

#include "core/base/Big5.h"
#include "core/base/NaturalOrder.h"
#include "core/base/SizeText.h"
#include "core/base/Translation.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"
#include "core/files/PictureName.h"
#include "core/page/PageEscape.h"
#include "core/page/PictureAddress.h"

#include <QCoreApplication>
#include <algorithm>
#include <dirent.h>
#include <memory>
#include <utility>
#include <vector>

namespace tavo {
namespace {

// Any fixed address that names no real host: the form is never submitted.
constexpr char FormAddress[] = "http://thumbnails.invalid/";

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

void WriteFolderPageHead(PageLines& lines, const std::string& folder, Big5Encoder& encoder)
{
    const std::string Q = "\"'\"";
    static const char* const head[] = {
        "<html><head>",
        "<meta http-equiv='Content-Language' content='zh-tw'>",
        "<meta http-equiv='Content-Type' content='text/html; charset=big5'>",
        "<title>TAVO_JPGViewer</title></head>",
        "<script>",
        "function PicOnclick( file, action) {",
    };
    for (const char* line : head)
        lines.emplace_back(line);
    lines.push_back(
        "  location.href = 'http://('+" + Q + "+ file + " + Q + "+',' + " + Q + "+ action + " + Q + "+ ');'");
    lines.emplace_back("}");
    lines.emplace_back("function CBOnclick( file, action, objIndex) {");
    lines.emplace_back("var theForm = document.TestForm;");
    // With a single box the form holds the box itself, not a list of boxes.
    lines.emplace_back("value = (theForm.ChkBox.length === undefined ? theForm.ChkBox : "
                       "theForm.ChkBox[objIndex]).checked;");
    lines.push_back("location.href = 'http://('+" + Q + "+ file + " + Q + "+',' + " + Q + "+ action + " + Q + "+','+ "
        + Q + "+ value + " + Q + "+ ');'");
    lines.emplace_back("}");
    lines.emplace_back("</script>");
    lines.emplace_back("<body topmargin='0' leftmargin='0'>");
    lines.push_back(std::string("<form method='GET' action='") + FormAddress + "' name='TestForm'>");
    lines.emplace_back("<table border='0' width='100%'>");
    lines.emplace_back("<tr><td width='100%' bgcolor='#0099FF' height='24'><b><font color='#FFFFFF'>");
    lines.push_back(encoder.Encode("<p ID='HeadLine'>" + BrowsingHeading() + HtmlText(folder) + "</p></font></b>"));
    lines.emplace_back("</td></tr><tr><td width='100%'><p ID='ContentLine' style='text-indent: 0; line-height: "
                       "100%; margin: 0'></p>");
    lines.emplace_back("<table border=0 width='100%'>");
}

void WriteFolderPageTail(PageLines& lines)
{
    lines.emplace_back("</tr></table>");
    lines.emplace_back("</td></tr></table></form></body></html>");
}

std::optional<std::string> ScanFolder(
    PageLines& lines, const std::string& folder, const ViewerSettings& settings, Big5Encoder& encoder)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return FillIn(QCoreApplication::translate("FolderPage", "Unable to open '%1' directory.\n"), { folder });
    // Each name with its sort key: sorting compares keys, not names read anew.
    std::vector<std::pair<std::string, std::string>> names;
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        // Only a picture's name costs a look at the file.
        if (name != "." && name != ".." && entry->d_type != DT_DIR && IsPictureName(name)) {
            std::string key = NaturalKey(name);
            names.emplace_back(std::move(key), std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    // Six lines a cell and one a row.
    lines.reserve(lines.size() + names.size() * 7 + 2);

    int index = 0;
    for (const auto& entry : names) {
        const std::string& name = entry.second;
        const FileFacts file = ReadFileFactsAt(dirfd(dir.get()), name.c_str());
        if (!file.regular)
            continue;
        if (index % settings.ThumbsPerRow == 0)
            lines.emplace_back(index == 0 ? "<tr>" : "</tr><tr>");
        WriteThumbnailCell(
            lines, JoinPath(folder, name), ThumbnailLabel(name, file.size), std::to_string(index), settings, encoder);
        ++index;
    }
    return std::nullopt;
}

std::optional<std::string> WriteFolderPage(PageLines& lines, const std::string& folder, const ViewerSettings& settings)
{
    Big5Encoder encoder;
    WriteFolderPageHead(lines, folder, encoder);
    std::optional<std::string> problem = ScanFolder(lines, folder, settings, encoder);
    WriteFolderPageTail(lines);
    return problem;
}

void WriteThumbnailCell(PageLines& lines, const std::string& path, const std::string& label, const std::string& index,
    const ViewerSettings& settings, Big5Encoder& encoder)
{
    // Each line is written in place into one reserved string: a big folder
    // writes thousands of cells.
    lines.emplace_back("<td align='center'>");
    lines.emplace_back("<table border=1 ><tr><td><p align='center' style='text-indent: 0; line-height: 100%; "
                       "margin: 0'>");
    std::string link;
    link.reserve(64 + label.size() * 3);
    link.append("<a href=\"javascript:PicOnclick('");
    const std::size_t scriptStart = link.size();
    AppendScriptString(link, label);
    const std::size_t scriptSize = link.size() - scriptStart;
    std::string box;
    box.reserve(96 + scriptSize + index.size());
    box.append("<input type='checkbox' name='ChkBox' value='ON' onclick=\"javascript:CBOnclick('")
        .append(link, scriptStart, scriptSize)
        .append("','selected',")
        .append(index)
        .append(")\"></font></a>");
    link.append("','view')\"><font size='2'>");
    AppendHtmlText(link, label);
    lines.push_back(encoder.Encode(std::move(link)));
    lines.push_back(std::move(box));
    lines.emplace_back("</p></td></tr><tr><td><p style='text-indent: 0; line-height: 100%; margin: 0'>");
    std::string image;
    image.reserve(96 + path.size() * 2);
    image.append("<img src='");
    AppendPictureAddress(image, path);
    image.append("' width='")
        .append(std::to_string(settings.ThumbWidth))
        .append("' height='")
        .append(std::to_string(settings.ThumbHeight))
        .append("'></p></td></tr></table></td>");
    lines.push_back(std::move(image));
}

std::string ThumbnailLabel(const std::string& name, std::int32_t size)
{
    const std::string sizeText = SizeText(size, 8);
    std::string label;
    label.reserve(name.size() + sizeText.size() + 4);
    label.append(name).append("  (").append(sizeText).append(")");
    return label;
}

} // namespace tavo
