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
#include <charconv>
#include <dirent.h>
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

// A picture's sort key and name: where each stands in the scan's buffer.
struct ListedName {
    std::size_t key;
    std::size_t keySize;
    std::size_t name;
    std::size_t nameSize;
};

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
            listed.name = texts.size();
            listed.nameSize = name.size();
            texts.append(name).append(1, '\0');
            names.push_back(listed);
            nameBytes += name.size();
        }
    }
    std::sort(names.begin(), names.end(), [&texts](const ListedName& a, const ListedName& b) {
        const std::string_view all = texts;
        const int byKey = all.substr(a.key, a.keySize).compare(all.substr(b.key, b.keySize));
        return byKey != 0 ? byKey < 0 : all.substr(a.name, a.nameSize) < all.substr(b.name, b.nameSize);
    });
    // What plain names need, so the page's buffer grows once: each name
    // stands in a cell four times, the folder once.
    lines.reserve(names.size() * (CellBytes + folder.size()) + 4 * nameBytes + 64);

    // One path and one label whose memory serves every cell.
    std::string path;
    std::string label;
    int index = 0;
    for (const ListedName& listed : names) {
        const char* name = texts.data() + listed.name;
        const FileFacts file = ReadFileFactsAt(dirfd(dir.get()), name);
        if (!file.regular)
            continue;
        if (index % settings.ThumbsPerRow == 0)
            lines.push_back(index == 0 ? "<tr>" : "</tr><tr>");
        const std::string_view nameText(name, listed.nameSize);
        JoinPathInto(path, folder, nameText);
        label.clear();
        AppendThumbnailLabel(label, nameText, file.size);
        WriteThumbnailCell(lines, path, label, Digits(index).Text(), settings, encoder);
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
    // Each line is written in place into the page's buffer: a big folder
    // writes thousands of cells.
    lines.push_back("<td align='center'>");
    lines.push_back("<table border=1 ><tr><td><p align='center' style='text-indent: 0; line-height: 100%; "
                    "margin: 0'>");
    std::string& page = lines.Buffer();
    page.append("<a href=\"javascript:PicOnclick('");
    const std::size_t scriptStart = page.size();
    AppendScriptString(page, label);
    const std::size_t scriptSize = page.size() - scriptStart;
    page.append("','view')\"><font size='2'>");
    // The only text of a cell that may be more than ASCII, which CP950
    // leaves as it is: the label's, encoded where it stands.
    const std::size_t textStart = page.size();
    AppendHtmlText(page, label);
    encoder.EncodeFrom(page, textStart);
    lines.EndLine();
    // The script string again, from the line just ended.
    page.append("<input type='checkbox' name='ChkBox' value='ON' onclick=\"javascript:CBOnclick('")
        .append(lines.LastLine().substr(scriptStart, scriptSize))
        .append("','selected',");
    page.append(index).append(")\"></font></a>");
    lines.EndLine();
    lines.push_back("</p></td></tr><tr><td><p style='text-indent: 0; line-height: 100%; margin: 0'>");
    page.append("<img src='");
    AppendPictureAddress(page, path);
    page.append("' width='");
    page.append(Digits(settings.ThumbWidth).Text());
    page.append("' height='");
    page.append(Digits(settings.ThumbHeight).Text());
    page.append("'></p></td></tr></table></td>");
    lines.EndLine();
}

std::string ThumbnailLabel(const std::string& name, std::int32_t size)
{
    std::string label;
    label.reserve(name.size() + 16);
    AppendThumbnailLabel(label, name, size);
    return label;
}

void AppendThumbnailLabel(std::string& label, std::string_view name, std::int32_t size)
{
    label.append(name).append("  (");
    AppendSizeText(label, size, 8);
    label += ')';
}

} // namespace tavo
