/*
 * Builds a page as one run of bytes with the list of its pictures beside it. Lines arrive singly
 * through push_back or in batches through Buffer and AddWritten, and both end in the same buffer
 * and line count. TakePage hands the result over and empties the builder, while the iterator finds
 * the lines again by searching for CR LF.
 */
#include "core/page/ThumbnailPage.h"

#include "core/base/Big5.h"

#include <QCoreApplication>
#include <algorithm>

namespace tavo {
namespace {

constexpr std::string_view LineEnd = "\r\n";

} // namespace

PageLines::PageLines(std::initializer_list<std::string_view> lines)
{
    for (const std::string_view line : lines)
        push_back(line);
}

void PageLines::push_back(std::string_view line)
{
    bytes_.append(line.data(), qsizetype(line.size())).append(LineEnd.data(), qsizetype(LineEnd.size()));
    ++count_;
}

void PageLines::AddWritten(std::size_t lines)
{
    // A batch still waiting in open_ lands after any line push_back added meanwhile, so finish it
    // first. The caller's count must match the CR LFs in the batch, or size() disagrees with
    // iteration.
    bytes_.append(open_.data(), qsizetype(open_.size()));
    open_.clear();
    count_ += lines;
}

void PageLines::AddPicture(std::string path, std::size_t nameAt, QSize cell, int index)
{
    pictures_.push_back({ std::move(path), cell, nameAt, index });
}

void PageLines::reserve(std::size_t more, std::size_t morePictures)
{
    bytes_.reserve(bytes_.size() + qsizetype(more));
    pictures_.reserve(pictures_.size() + morePictures);
}

ThumbnailPage PageLines::TakePage()
{
    // Copying bytes_ only shares the buffer; clear() then drops this side's reference.
    ThumbnailPage page { bytes_, std::move(pictures_) };
    clear();
    return page;
}

void PageLines::clear()
{
    // New objects are assigned because the vector's and string's own clear() would keep their
    // capacity.
    bytes_ = QByteArray();
    pictures_ = std::vector<PagePicture>();
    open_ = std::string();
    count_ = 0;
}

PageLines::const_iterator PageLines::begin() const
{
    return const_iterator(std::string_view(bytes_.constData(), std::size_t(bytes_.size())), 0);
}

PageLines::const_iterator PageLines::end() const
{
    return const_iterator(std::string_view(bytes_.constData(), std::size_t(bytes_.size())), std::size_t(bytes_.size()));
}

// In "a", CR LF, "b", CR LF (6 bytes) the lines start at 0 and 3, and the next step gives 6, which
// equals end(). Bytes without a CR LF run to the end.
PageLines::const_iterator::const_iterator(std::string_view bytes, std::size_t at)
    : bytes_(bytes)
    , at_(at)
    , end_(std::min(bytes.find(LineEnd, at), bytes.size()))
{
}

PageLines::const_iterator& PageLines::const_iterator::operator++()
{
    *this = const_iterator(bytes_, std::min(end_ + LineEnd.size(), bytes_.size()));
    return *this;
}

PageLines::const_iterator PageLines::const_iterator::operator++(int)
{
    const const_iterator before = *this;
    ++*this;
    return before;
}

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
    // The array is static, so the heading is fetched on each call instead of being fixed in the
    // first call's language.
    for (const char* line : text)
        lines.push_back(ToBig5(line ? line : "<p ID='HeadLine'>" + BrowsingHeading() + "</p></font></b>"));
}

ThumbnailPage EmptyPage()
{
    PageLines lines;
    WriteEmptyPage(lines);
    return lines.TakePage();
}

std::string BrowsingHeading()
{
    return QCoreApplication::translate("FolderPage", "現在瀏覽目錄：").toStdString();
}

QByteArray PageBytes(const PageLines& lines)
{
    return lines.Bytes();
}

} // namespace tavo
