#include "core/page/FolderPage.h"

#include "core/base/Big5.h"
#include "core/base/NaturalOrder.h"
#include "core/base/SizeText.h"
#include "core/base/Translation.h"
#include "core/files/FileSize.h"
#include "core/files/PictureName.h"
#include "core/page/PageEscape.h"
#include "core/page/PictureAddress.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <dirent.h>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

namespace tavo {
namespace {

// Any fixed address that names no real host: the form is never submitted.
constexpr char FormAddress[] = "http://thumbnails.invalid/";

// The fixed bytes of a cell's six lines and its share of a row's (448 with
// a five-digit index), the label's size text thrice and the path's '/'.
constexpr std::size_t CellBytes = 512;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// From this many pictures on, a second thread asks for the status of the
// later half: the calls are the scan's biggest cost, and on a network file
// system each one waits for a round trip. Fewer cost less than a thread's start.
constexpr std::size_t SplitFrom = 64;

// A picture's sort key and name: where each stands in the scan's buffer
// (the name right after its key), and the key's first bytes after those
// that every key shares.
struct ListedName {
    std::size_t key;
    std::size_t keySize;
    std::size_t nameSize;
    std::uint64_t lead;
    std::size_t Name() const { return key + keySize; }
};

// Sorts names by key, then by name. Most comparisons end at the keys'
// leads: eight bytes after the part all keys share, high first, padded
// with zeros. Leads that differ order their keys as the keys' bytes do (a
// key that ends first is a prefix of the other, so it comes first either
// way); equal leads compare the whole keys.
void SortNames(std::vector<ListedName>& names, std::string_view texts)
{
    const auto key = [texts](const ListedName& listed) { return texts.substr(listed.key, listed.keySize); };
    std::size_t shared = names.empty() ? 0 : names.front().keySize;
    for (const ListedName& listed : names) {
        const std::string_view first = key(names.front()), other = key(listed);
        std::size_t same = 0;
        while (same < shared && same < other.size() && first[same] == other[same])
            ++same;
        shared = same;
    }
    for (ListedName& listed : names) {
        const std::string_view rest = key(listed).substr(shared);
        listed.lead = 0;
        for (std::size_t i = 0; i < 8; ++i)
            listed.lead = (listed.lead << 8) | (i < rest.size() ? static_cast<unsigned char>(rest[i]) : 0u);
    }
    std::sort(names.begin(), names.end(), [&](const ListedName& a, const ListedName& b) {
        if (a.lead != b.lead)
            return a.lead < b.lead;
        const int byKey = key(a).compare(key(b));
        return byKey != 0 ? byKey < 0 : texts.substr(a.Name(), a.nameSize) < texts.substr(b.Name(), b.nameSize);
    });
}

// A number's decimal digits, with no string of their own.
class Digits {
public:
    explicit Digits(int number)
        : end_(std::to_chars(digits_, digits_ + sizeof digits_, number).ptr)
    {
    }
    std::string_view Text() const { return std::string_view(digits_, std::size_t(end_ - digits_)); }

private:
    char digits_[16];
    const char* end_;
};

// The end of a cell's last line, with the thumbnail's size: the same in
// every cell of a page.
std::string CellEnd(const ViewerSettings& settings)
{
    return std::string("' width='")
        .append(Digits(settings.ThumbWidth).Text())
        .append("' height='")
        .append(Digits(settings.ThumbHeight).Text())
        .append("'></p></td></tr></table></td>\r\n");
}

// The thumbnail's box a cell's <img> asks for; a size below 1 asks for none.
QSize CellOf(const ViewerSettings& settings)
{
    return QSize(std::max(settings.ThumbWidth, 0), std::max(settings.ThumbHeight, 0));
}

// A cell's lines up to its picture's address, written in place into the
// page's buffer, which it returns for the address and the end to follow:
// a big folder writes thousands of cells.
std::string& StartCell(PageLines& lines, const std::string& label, std::string_view index, Big5Encoder& encoder)
{
    std::string& cell = lines.Buffer();
    cell.append("<td align='center'>\r\n"
                "<table border=1 ><tr><td><p align='center' style='text-indent: 0; line-height: 100%; margin: 0'>\r\n"
                "<a href=\"javascript:PicOnclick('");
    const std::size_t scriptStart = cell.size();
    AppendScriptString(cell, label);
    const std::size_t scriptSize = cell.size() - scriptStart;
    cell.append("','view')\"><font size='2'>");
    // The only text of a cell that may be more than ASCII, which CP950
    // leaves as it is: the label's, encoded where it stands.
    const std::size_t textStart = cell.size();
    AppendHtmlText(cell, label);
    encoder.EncodeFrom(cell, textStart);
    // The script string again, from the line above.
    cell.append("\r\n<input type='checkbox' name='ChkBox' value='ON' onclick=\"javascript:CBOnclick('")
        .append(cell, scriptStart, scriptSize)
        .append("','selected',")
        .append(index)
        .append(")\"></font></a>\r\n"
                "</p></td></tr><tr><td><p style='text-indent: 0; line-height: 100%; margin: 0'>\r\n"
                "<img src='");
    return cell;
}

// The cell's six lines join the page in one piece.
void EndCell(PageLines& lines, std::string_view end)
{
    lines.Buffer().append(end);
    lines.AddWritten(6);
}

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
        lines.push_back(line);
    lines.push_back(
        "  location.href = 'http://('+" + Q + "+ file + " + Q + "+',' + " + Q + "+ action + " + Q + "+ ');'");
    lines.push_back("}");
    lines.push_back("function CBOnclick( file, action, objIndex) {");
    lines.push_back("var theForm = document.TestForm;");
    // With a single box the form holds the box itself, not a list of boxes.
    lines.push_back("value = (theForm.ChkBox.length === undefined ? theForm.ChkBox : "
                    "theForm.ChkBox[objIndex]).checked;");
    lines.push_back("location.href = 'http://('+" + Q + "+ file + " + Q + "+',' + " + Q + "+ action + " + Q + "+','+ "
        + Q + "+ value + " + Q + "+ ');'");
    lines.push_back("}");
    lines.push_back("</script>");
    lines.push_back("<body topmargin='0' leftmargin='0'>");
    lines.push_back(std::string("<form method='GET' action='") + FormAddress + "' name='TestForm'>");
    lines.push_back("<table border='0' width='100%'>");
    lines.push_back("<tr><td width='100%' bgcolor='#0099FF' height='24'><b><font color='#FFFFFF'>");
    lines.push_back(encoder.Encode("<p ID='HeadLine'>" + BrowsingHeading() + HtmlText(folder) + "</p></font></b>"));
    lines.push_back("</td></tr><tr><td width='100%'><p ID='ContentLine' style='text-indent: 0; line-height: "
                    "100%; margin: 0'></p>");
    lines.push_back("<table border=0 width='100%'>");
}

void WriteFolderPageTail(PageLines& lines)
{
    lines.push_back("</tr></table>");
    lines.push_back("</td></tr></table></form></body></html>");
}

std::optional<std::string> ScanFolder(
    PageLines& lines, const std::string& folder, const ViewerSettings& settings, Big5Encoder& encoder)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return FillIn(QCoreApplication::translate("FolderPage", "Unable to open '%1' directory.\n"), { folder });
    // Every picture's sort key and name (with its NUL, for fstatat) in one
    // buffer: sorting compares keys, not names read anew, and a big folder
    // costs no string of its own per name.
    std::string texts;
    std::vector<ListedName> names;
    std::size_t nameBytes = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // Only a picture's name costs a look at the file.
        if (name != "." && name != ".." && entry->d_type != DT_DIR && IsPictureName(name)) {
            ListedName listed;
            listed.key = texts.size();
            AppendNaturalKey(texts, name);
            listed.keySize = texts.size() - listed.key;
            listed.nameSize = name.size();
            texts.append(name).append(1, '\0');
            names.push_back(listed);
            nameBytes += name.size();
        }
    }
    SortNames(names, texts);
    // What plain names need, so the page's buffer grows once: each name
    // stands in a cell four times, the folder once.
    lines.reserve(names.size() * (CellBytes + folder.size()) + 4 * nameBytes + 64, names.size());

    // Every picture's facts in the sorted order. The later half's are read by
    // a thread started here: a new thread checks access as this one does, and
    // the future joins it on every way out, before the facts it fills go.
    std::vector<FileFacts> facts(names.size());
    const int folderFd = dirfd(dir.get());
    const auto readFacts = [&facts, &names, &texts, folderFd](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            facts[i] = ReadFileFactsAt(folderFd, texts.data() + names[i].Name());
    };
    const std::size_t half = names.size() >= SplitFrom ? names.size() / 2 : names.size();
    std::future<void> laterHalf;
    if (half < names.size())
        laterHalf = std::async(std::launch::async, readFacts, half, names.size());
    readFacts(0, half);

    // What every cell shares, made once; one label whose memory serves every cell.
    const FolderAddresses addresses(folder);
    const std::string cellEnd = CellEnd(settings);
    const QSize cell = CellOf(settings);
    std::string label;
    int index = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == half && laterHalf.valid())
            laterHalf.get();
        if (!facts[i].regular)
            continue;
        if (index % settings.ThumbsPerRow == 0)
            lines.push_back(index == 0 ? "<tr>" : "</tr><tr>");
        const std::string_view nameText(texts.data() + names[i].Name(), names[i].nameSize);
        label.clear();
        AppendThumbnailLabel(label, nameText, facts[i].size);
        addresses.Append(StartCell(lines, label, Digits(index).Text(), encoder), nameText);
        EndCell(lines, cellEnd);
        lines.AddPicture(addresses.Path(nameText), addresses.NameAt(), cell, index);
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

void WriteThumbnailCell(PageLines& lines, const std::string& path, const std::string& label, std::string_view index,
    const ViewerSettings& settings, Big5Encoder& encoder)
{
    AppendPictureAddress(StartCell(lines, label, index, encoder), path);
    EndCell(lines, CellEnd(settings));
    std::string addressed = AddressedPath(path);
    const std::size_t nameAt = addressed.rfind('/') + 1;
    int number = 0;
    std::from_chars(index.data(), index.data() + index.size(), number);
    lines.AddPicture(std::move(addressed), nameAt, CellOf(settings), number);
}

std::string ThumbnailLabel(const std::string& name, std::int64_t size)
{
    std::string label;
    label.reserve(name.size() + 16);
    AppendThumbnailLabel(label, name, size);
    return label;
}

void AppendThumbnailLabel(std::string& label, std::string_view name, std::int64_t size)
{
    label.append(name).append("  (");
    AppendSizeText(label, size, 8);
    label += ')';
}

} // namespace tavo
