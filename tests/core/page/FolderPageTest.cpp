/*
 * Tests the thumbnail page of a folder, from the scan to the finished bytes. WriteFolderPage fills
 * a PageLines with head, rows and tail and returns a message if the folder cannot be listed;
 * ScanFolder writes the rows alone and WriteThumbnailCell a single cell. PageBytes joins the lines
 * with CR LF, and TakePage hands over the bytes with the list of pictures and leaves the lines
 * empty. Some tests build the expected bytes from HeadBytes, CellBytes and Tail, while others read
 * the cells back from the lines and compare them with that list.
 */
#include "core/page/FolderPage.h"
#include "core/files/FileSize.h"

#include "core/base/Big5.h"
#include "core/base/NaturalOrder.h"
#include "core/base/SizeText.h"
#include "core/files/PictureName.h"
#include "core/page/PageEscape.h"
#include "core/page/PictureAddress.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::TempFolder;

std::string Bytes(const PageLines& lines)
{
    return PageBytes(lines).toStdString();
}

// The names of the pictures a page lists, in its order.
std::vector<std::string> ListedNames(const PageLines& lines)
{
    // The names are copied into strings of their own, so the list can still be compared after
    // TakePage has emptied the lines.
    std::vector<std::string> names;
    for (const PagePicture& picture : lines.Pictures())
        names.emplace_back(picture.Name());
    return names;
}

// What a page's cells say of their pictures, read from its lines: the
// label's script string, the box's number, the <img>'s address and size.
struct CellSays {
    std::string script;
    // A cell without a checkbox line keeps -1 and so fails the comparison, because the numbers of
    // pictures start at 0.
    int index = -1;
    std::string address;
    QSize cell;
};

// Gives the text after the first "before" up to the next "after": " width='" and "'" take 130 out
// of " width='130'". The result is empty if "before" is missing.
std::string Between(std::string_view line, std::string_view before, std::string_view after)
{
    const std::size_t start = line.find(before);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + before.size();
    // If "after" is missing, find gives npos and the count becomes huge; substr cuts it to what is
    // left, so the rest of the line is returned.
    return std::string(line.substr(from, line.find(after, from) - from));
}

// Goes through the lines once. A label line opens a new entry, and the checkbox and image lines
// after it fill in the last entry, so the result follows the order of the page.
std::vector<CellSays> Cells(const PageLines& lines)
{
    std::vector<CellSays> cells;
    for (const std::string_view line : lines) {
        if (line.rfind("<a href=\"javascript:PicOnclick('", 0) == 0)
            cells.push_back({ Between(line, "PicOnclick('", "','view')"), -1, {}, {} });
        else if (!cells.empty() && line.rfind("<input type='checkbox'", 0) == 0)
            cells.back().index = std::stoi(Between(line, "','selected',", ")"));
        else if (!cells.empty() && line.rfind("<img src='", 0) == 0) {
            cells.back().address = Between(line, "<img src='", "'");
            cells.back().cell
                = QSize(std::stoi(Between(line, " width='", "'")), std::stoi(Between(line, " height='", "'")));
        }
    }
    return cells;
}

// Each picture the page lists is its cell's, in the cell's order: the
// cell's label starts with its name, its box sends its number, and its
// <img> asks for its path (the address names it back) in its box.
void ExpectPicturesOfTheCells(const PageLines& lines, QSize box)
{
    const std::vector<CellSays> cells = Cells(lines);
    const std::vector<PagePicture>& pictures = lines.Pictures();
    // The loop indexes both lists with one number, so it must not run if their lengths differ.
    ASSERT_EQ(pictures.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const PagePicture& picture = pictures[i];
        SCOPED_TRACE(picture.path);
        // Name and label start are escaped separately and joined, as they stand in the script
        // string. The size after the bracket is left to the tests that compare whole pages.
        std::string name;
        AppendScriptString(name, picture.Name());
        std::string label;
        AppendScriptString(label, "  (");
        EXPECT_EQ(cells[i].script.rfind(name + label, 0), 0u) << cells[i].script;
        EXPECT_EQ(picture.index, int(i));
        EXPECT_EQ(cells[i].index, picture.index);
        EXPECT_EQ(cells[i].address, PictureAddress(picture.path));
        // An address can hold the path directly or carry it in a query after a question mark.
        // PicturePath takes the two parts separately, so the address is split here before it is
        // turned back into a path.
        const std::size_t query = cells[i].address.find('?');
        const QByteArray address = QByteArray::fromStdString(cells[i].address);
        EXPECT_EQ(query == std::string::npos ? PicturePath(address, {}) : PicturePath("/", address.mid(int(query) + 1)),
            picture.path);
        // nameAt is the position of the name's first byte in the path, so the part before it has
        // to end with the slash.
        EXPECT_EQ(picture.path.substr(0, picture.nameAt).back(), '/');
        EXPECT_EQ(picture.cell, box);
    }
}

TEST(ThumbnailPage, EmptyPageIsExactlyItsTenLines)
{
    // The line that is already there shows that the page is appended and the lines are not cleared
    // first.
    PageLines lines { "kept" };
    WriteEmptyPage(lines);
    const std::string expected
        = "kept\r\n"
          "<html><head>\r\n"
          "<meta http-equiv='Content-Language' content='zh-tw'>\r\n"
          "<meta http-equiv='Content-Type' content='text/html; charset=big5'>\r\n"
          "<title>TAVO_JPGViewer</title></head>\r\n"
          "<body topmargin='0' leftmargin='0'>\r\n"
          "<table border='0' width='100%'>\r\n"
          "<tr><td width='100%' bgcolor='#0099FF' height='24'><b><font color='#FFFFFF'>\r\n"
          "<p ID='HeadLine'>\xb2{\xa6\x62\xc2\x73\xc4\xfd\xa5\xd8\xbf\xfd\xa1\x47</p></font></b>\r\n"
          "</td></tr><tr><td width='100%'><p ID='ContentLine' style='text-indent: 0; line-height: 100%; margin: "
          "0'></p>\r\n"
          "</td></tr></table></body></html>\r\n";
    EXPECT_EQ(Bytes(lines), expected);
}

// The lines before the rows, for a folder written as it stands.
std::string HeadBytes(const std::string& folderInPage)
{
    // The folder goes in unescaped, so a caller has to pass it as the page writes it. In the
    // expected script, ChkBox is tested for a length because a form gives the element itself when
    // one box has that name and a list when there are several; indexing the single box would fail.
    return "<html><head>\r\n"
           "<meta http-equiv='Content-Language' content='zh-tw'>\r\n"
           "<meta http-equiv='Content-Type' content='text/html; charset=big5'>\r\n"
           "<title>TAVO_JPGViewer</title></head>\r\n"
           "<script>\r\n"
           "function PicOnclick( file, action) {\r\n"
           "  location.href = 'http://('+\"'\"+ file + \"'\"+',' + \"'\"+ action + \"'\"+ ');'\r\n"
           "}\r\n"
           "function CBOnclick( file, action, objIndex) {\r\n"
           "var theForm = document.TestForm;\r\n"
           "value = (theForm.ChkBox.length === undefined ? theForm.ChkBox : theForm.ChkBox[objIndex]).checked;\r\n"
           "location.href = 'http://('+\"'\"+ file + \"'\"+',' + \"'\"+ action + \"'\"+','+ \"'\"+ value + \"'\"+ "
           "');'\r\n"
           "}\r\n"
           "</script>\r\n"
           "<body topmargin='0' leftmargin='0'>\r\n"
           "<form method='GET' action='http://thumbnails.invalid/' name='TestForm'>\r\n"
           "<table border='0' width='100%'>\r\n"
           "<tr><td width='100%' bgcolor='#0099FF' height='24'><b><font color='#FFFFFF'>\r\n"
           "<p ID='HeadLine'>\xb2{\xa6\x62\xc2\x73\xc4\xfd\xa5\xd8\xbf\xfd\xa1\x47"
        + folderInPage
        + "</p></font></b>\r\n"
          "</td></tr><tr><td width='100%'><p ID='ContentLine' style='text-indent: 0; line-height: 100%; margin: "
          "0'></p>\r\n"
          "<table border=0 width='100%'>\r\n";
}

// The closing </tr> is there even when no row was opened, so a folder without pictures gives the
// head followed directly by this text.
const char Tail[] = "</tr></table>\r\n</td></tr></table></form></body></html>\r\n";

// A cell whose label stands in its script strings and its text as given.
std::string CellBytes(const std::string& path, const std::string& scriptLabel, const std::string& textLabel, int index,
    int width, int height)
{
    // A cell is six lines, and the row test counts on that number. The script label stands in it
    // twice, for the click on the name and for the checkbox, and the text label once.
    return "<td align='center'>\r\n"
           "<table border=1 ><tr><td><p align='center' style='text-indent: 0; line-height: 100%; margin: 0'>\r\n"
           "<a href=\"javascript:PicOnclick('"
        + scriptLabel + "','view')\"><font size='2'>" + textLabel
        + "\r\n"
          "<input type='checkbox' name='ChkBox' value='ON' onclick=\"javascript:CBOnclick('"
        + scriptLabel + "','selected'," + std::to_string(index)
        + ")\"></font></a>\r\n"
          "</p></td></tr><tr><td><p style='text-indent: 0; line-height: 100%; margin: 0'>\r\n"
          "<img src='"
        + path + "' width='" + std::to_string(width) + "' height='" + std::to_string(height)
        + "'></p></td></tr></table></td>\r\n";
}

std::string CellBytes(const std::string& path, const std::string& label, int index, int width, int height)
{
    // For labels in which nothing needs escaping, so that script and text are the same.
    return CellBytes(path, label, label, index, width, height);
}

std::string FolderPageBytes(const std::string& folder, const ViewerSettings& settings, std::string* problem = nullptr)
{
    PageLines lines;
    const auto message = WriteFolderPage(lines, folder, settings);
    // The lines hold a page whether or not there is a message, so the bytes are returned in both
    // cases. A null message becomes an empty text.
    if (problem)
        *problem = message.value_or("");
    return Bytes(lines);
}

TEST(FolderPage, IsExactlyItsLinesForSmallFolders)
{
    ViewerSettings settings;
    settings.ThumbWidth = 130;
    settings.ThumbHeight = 96;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::size_t>> files; // name, size
        std::vector<std::string> rows; // the expected lines between head and tail
    };
    TempFolder temp;
    // An entry of rows without a bar is a line taken as it is; the others are label|name|index.
    // The size is in units of 1024 bytes: 123456 / 1024 = 120.56, shown as 120.6. In the last case
    // the text file takes no number, and img2 comes before img10 because digits are compared as
    // numbers.
    const std::vector<Case> cases = {
        { "no pictures", { { "notes.txt", 10 } }, {} },
        { "one picture", { { "a.jpg", 123456 }, { "b.txt", 5 } }, { "<tr>\r\n", "a.jpg  (   120.6kb)|a.jpg|0" } },
        { "pictures in name order, indices over pictures only",
            { { "img10.JPG", 1024 }, { "img2.bmp", 0 }, { "readme", 1 }, { "IMG1.jpg", 2048 } },
            { "<tr>\r\n", "IMG1.jpg  (     2.0kb)|IMG1.jpg|0", "img2.bmp  (     0.0kb)|img2.bmp|1",
                "img10.JPG  (     1.0kb)|img10.JPG|2" } },
    };
    for (const Case& c : cases) {
        const std::string folder = temp.MakeFolder(c.name);
        for (const auto& [name, size] : c.files)
            temp.WriteFile(std::string(c.name) + "/" + name, std::string(size, 'x'));
        std::string rows;
        for (const std::string& row : c.rows) {
            const std::size_t bar = row.find('|');
            if (bar == std::string::npos) {
                rows += row;
                continue;
            }
            // The second bar ends the name, and what follows it is the index: "a.jpg  (
            // 120.6kb)|a.jpg|0" is split into the label, "a.jpg" and 0.
            const std::size_t bar2 = row.find('|', bar + 1);
            const std::string label = row.substr(0, bar);
            const std::string name = row.substr(bar + 1, bar2 - bar - 1);
            rows += CellBytes(PictureAddress(folder + "/" + name), label, std::stoi(row.substr(bar2 + 1)), 130, 96);
        }
        EXPECT_EQ(FolderPageBytes(folder, settings), HeadBytes(folder) + rows + Tail) << c.name;
    }
}

// Each name's label as a script string and as the cell's CP950 text.
TEST(FolderPage, WritesEveryKindOfNameEscapedForWhereItStands)
{
    struct Case {
        std::string name;
        std::string script; // before the size
        std::string text;
    };
    const std::vector<Case> cases = {
        { "it's \"q\" & <b>.jpg", "it\\u0027s \\u0022q\\u0022 \\u0026 \\u003cb\\u003e.jpg",
            "it&#39;s &quot;q&quot; &amp; &lt;b&gt;.jpg" },
        { "back\\slash%20#?.jpg", "back\\u005cslash\\u002520\\u0023\\u003f.jpg", "back\\slash%20#?.jpg" },
        { "new\nline.jpg", "new\\u000aline.jpg", "new&#10;line.jpg" },
        { "\xe7\x85\xa7\xe7\x89\x87\xe4\xb8\x80.jpg", "\\u7167\\u7247\\u4e00.jpg", "\xb7\xd3\xa4\xf9\xa4\x40.jpg" },
        // No CP950 character: a reference; not UTF-8: a lone surrogate in
        // the script, U+FFFD in the text.
        { "emoji\xf0\x9f\x98\x80.jpg", "emoji\\ud83d\\ude00.jpg", "emoji&#128512;.jpg" },
        { "bad\xff\xfe.jpg", "bad\\udcff\\udcfe.jpg", "bad&#65533;&#65533;.jpg" },
        { std::string(251, 'L') + ".jpg", std::string(251, 'L') + ".jpg", std::string(251, 'L') + ".jpg" },
    };
    TempFolder temp;
    const ViewerSettings settings;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each name gets a folder of its own, so every page here has a single cell with index 0.
        const std::string folder = temp.MakeFolder("case" + std::to_string(i));
        temp.WriteFile("case" + std::to_string(i) + "/" + c.name, "");
        // The files are empty, and the size part has nothing to escape, so it is the same in the
        // script and in the text.
        const std::string size = "  (     0.0kb)";
        EXPECT_EQ(FolderPageBytes(folder, settings),
            HeadBytes(folder) + "<tr>\r\n"
                + CellBytes(PictureAddress(folder + "/" + c.name), c.script + size, c.text + size, 0,
                    settings.ThumbWidth, settings.ThumbHeight)
                + Tail)
            << i;
    }
}

// A cell to expect: the picture's name and its label as the script
// strings and the text hold it.
struct ExpectedCell {
    std::string name;
    std::string script;
    std::string text;
};

// The rows of a folder's page listing these cells in this order.
std::string RowsBytes(const std::string& folder, const std::vector<ExpectedCell>& cells, const ViewerSettings& settings)
{
    std::string rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first cell opens a row, and later ones close the row before and open the next: with
        // 3 in a row this happens at i = 3 and 6. ThumbsPerRow must not be 0 here, as it is the
        // divisor.
        if (i % std::size_t(settings.ThumbsPerRow) == 0)
            rows += i == 0 ? "<tr>\r\n" : "</tr><tr>\r\n";
        rows += CellBytes(PictureAddress(folder + "/" + cells[i].name), cells[i].script, cells[i].text, int(i),
            settings.ThumbWidth, settings.ThumbHeight);
    }
    return rows;
}

// Names of many escaped bytes make a page far bigger than the room made
// for it beforehand; it grows and keeps every byte.
TEST(FolderPage, APageOfLongEscapedNamesIsWhole)
{
    TempFolder temp;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // The names have 200 to 239 quotes, which with ".jpg" makes at most 243 bytes and stays
        // below the limit of 255.
        names.push_back(std::string(std::size_t(200 + i), '\'') + ".jpg");
        temp.WriteFile(names.back(), std::string(std::size_t(i), 'x'));
    }
    // The files were made in order of length, but the page lists them in natural order, so the
    // expected cells are built from the sorted names.
    std::sort(names.begin(), names.end(), NaturalLess);
    const ViewerSettings settings;
    std::vector<ExpectedCell> cells;
    for (const std::string& name : names) {
        // The number of quotes also tells the file's size, since file i was given 200 + i quotes
        // and i bytes.
        const std::size_t quotes = name.size() - 4;
        std::string script, text;
        // Each quote takes six bytes in the script label, which stands twice in a cell, and five
        // in the text: one byte of the name becomes 17 in the labels.
        for (std::size_t q = 0; q < quotes; ++q)
            script += "\\u0027", text += "&#39;";
        const std::string size = "  (     " + SizeText(std::int32_t(quotes - 200), 0) + ")";
        cells.push_back({ name, script + ".jpg" + size, text + ".jpg" + size });
    }
    EXPECT_EQ(FolderPageBytes(temp.Path(), settings),
        HeadBytes(temp.Path()) + RowsBytes(temp.Path(), cells, settings) + Tail);
}

// The scan sorts by keys it compares by their first bytes where it can: the
// order must stay the file manager's, for names sharing long beginnings,
// names whose keys end early and names that differ in case alone.
TEST(FolderPage, ListsPicturesInNaturalOrder)
{
    const std::vector<std::vector<std::string>> folders = {
        { "b.jpg", "A.jpg", "a.jpg", "a0.jpg", "a00.jpg", "a1.jpg", "a01.jpg", "a10.jpg", "a9.jpg", "ab.jpg", "x.bmp",
            "10.jpg", "9.jpg", "_.jpg", "\xe7\x85\xa7.jpg", "\xff.jpg" },
        { "holiday_2024_0001.JPG", "Holiday_2024_0001.JPG", "holiday_2024_1.JPG", "holiday_2024_01.JPG",
            "holiday_2024_0010.JPG", "holiday_2024_9.JPG", "holiday_2024_100.JPG", "holiday_2024_0001a.JPG",
            "holiday_2024_0001 .JPG", "holiday_2024_.JPG", "holiday_2024_00000000001.JPG", "holiday_2024_a.JPG" },
        { "p1.jpg", "p01.jpg", "p001.jpg", "p1a.jpg", "p2.jpg", "p0.jpg", "p.jpg", "p10.jpg" },
        // Keys that are the beginnings of others.
        { "r.jpg", "R.jpg", "r.jpg.jpg", "r.jpg0.jpg", "r.jpg1.jpg", "r.jpg00.jpg" },
    };
    TempFolder temp;
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const std::string folder = temp.MakeFolder("f" + std::to_string(f));
        for (const std::string& name : folders[f])
            temp.WriteFile("f" + std::to_string(f) + "/" + name, "x");
        std::vector<std::string> expected = folders[f];
        // The expected order comes from comparing the names themselves with NaturalLess, so a sort
        // key that orders two of them differently shows up as a failure.
        std::sort(expected.begin(), expected.end(), NaturalLess);
        PageLines lines;
        WriteFolderPage(lines, folder, ViewerSettings());
        EXPECT_EQ(ListedNames(lines), expected) << f;
    }
}

TEST(FolderPage, StartsARowEveryThumbsPerRowCells)
{
    TempFolder temp;
    for (int i = 1; i <= 7; ++i)
        temp.WriteFile("p" + std::to_string(i) + ".jpg", "x");
    ViewerSettings settings;
    settings.ThumbsPerRow = 3;
    PageLines lines;
    Big5Encoder encoder;
    // ScanFolder writes no head or tail, so the count of lines below covers the rows alone.
    ScanFolder(lines, temp.Path(), settings, encoder);
    std::vector<std::string> shape;
    // Keeps the row lines and the first line of each cell, which is enough to show where the rows
    // break.
    for (const std::string_view line : lines) {
        if (line == "<tr>" || line == "</tr><tr>")
            shape.emplace_back(line);
        else if (line == "<td align='center'>")
            shape.push_back("cell");
    }
    const std::vector<std::string> expected
        = { "<tr>", "cell", "cell", "cell", "</tr><tr>", "cell", "cell", "cell", "</tr><tr>", "cell" };
    EXPECT_EQ(shape, expected);
    // Seven pictures with three in a row need 3 row lines, and each cell has 6: 3 + 42 = 45 lines.
    EXPECT_EQ(lines.size(), 3 + 7 * 6u);
}

TEST(FolderPage, ListsFilesAndLinksToFilesOnly)
{
    TempFolder temp;
    const std::string picture = temp.WriteFile("real.jpg", "x");
    temp.MakeFolder("folder.jpg");
    // The link is listed under its own name and not under that of the file it leads to.
    ASSERT_EQ(symlink(picture.c_str(), (temp.Path() + "/link.jpg").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all.jpg", (temp.Path() + "/broken.jpg").c_str()), 0);
    // The FIFO, the folder and the broken link all have picture names, so it is their kind and not
    // the name that keeps them out.
    ASSERT_EQ(mkfifo((temp.Path() + "/pipe.jpg").c_str(), 0600), 0);
    PageLines lines;
    Big5Encoder encoder;
    ScanFolder(lines, temp.Path(), ViewerSettings(), encoder);
    std::vector<std::string> listed;
    for (const std::string_view line : lines) {
        // The opening text is 10 characters long, so the address starts at position 10 and runs to
        // the next quote.
        if (line.rfind("<img src='", 0) == 0)
            listed.emplace_back(line.substr(10, line.find('\'', 10) - 10));
    }
    // Natural order puts link.jpg before real.jpg, although it was created later.
    const std::vector<std::string> expected
        = { PictureAddress(temp.Path() + "/link.jpg"), PictureAddress(temp.Path() + "/real.jpg") };
    EXPECT_EQ(listed, expected);
}

// This thread checks files as an ordinary user does. As root, it takes the
// identity of nobody, owner of the test's files, for file system checks
// alone (its capabilities with them) until the end of the scope.
class OrdinaryUser {
public:
    explicit OrdinaryUser(const std::vector<std::string>& files)
    {
        // An ordinary user already meets the checks the tests want. switched_ stays false, so the
        // destructor leaves the identity alone.
        if (geteuid() != 0)
            return;
        // The files must change owner before the switch, since giving a file away takes root's
        // rights. Without a new owner the owner's mode bits would not apply to nobody.
        for (const std::string& file : files)
            EXPECT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
        // On Linux these two ids belong to the calling thread, and a thread started from it
        // inherits them. A thread that a scan starts within this scope therefore checks files as
        // the same user.
        setfsgid(kNobody);
        setfsuid(kNobody);
        switched_ = true;
    }
    ~OrdinaryUser()
    {
        if (switched_) {
            // Going back to user 0 also brings back root's file capabilities for this thread, so
            // the files can be cleaned up afterwards.
            setfsuid(0);
            setfsgid(0);
        }
    }
    // A copy would switch back to root in its own destructor, while the first object's scope is
    // still running.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool switched_ = false;
};

TEST(FolderPage, APictureThatCannotBeReadIsListedWithSizeZero)
{
    TempFolder temp;
    // A temporary folder is often open to its owner alone, and nobody has to be able to list this
    // one and look up the files in it.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    struct Case {
        const char* name;
        mode_t mode;
        const char* label;
    };
    // The owner's bits count for the owner, even when others may read.
    const std::vector<Case> cases = {
        { "a.jpg", 0644, "a.jpg  (     1.5kb)" },
        { "b.jpg", 0400, "b.jpg  (     1.5kb)" },
        { "c.jpg", 0200, "c.jpg  (     0.0kb)" },
        { "d.jpg", 0044, "d.jpg  (     0.0kb)" },
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        // Each file has 1536 bytes, which is 1.5kb, so a label with 0.0kb can come from the
        // refused access alone.
        files.push_back(temp.WriteFile(c.name, std::string(1536, 'x')));
        ASSERT_EQ(chmod(files.back().c_str(), c.mode), 0);
    }
    PageLines lines;
    std::vector<std::int32_t> sizes;
    {
        // The block ends the other identity before the results are compared and the folder is
        // removed.
        const OrdinaryUser user(files);
        Big5Encoder encoder;
        ScanFolder(lines, temp.Path(), ViewerSettings(), encoder);
        // FileSizeOf is asked as the same user, because it should agree with the size in the
        // page's label.
        for (const std::string& file : files)
            sizes.push_back(FileSizeOf(file));
    }
    std::vector<std::string> labels;
    for (const std::string_view line : lines) {
        // "<font size='2'>" has 15 characters, and the label after it runs to the end of the line.
        const std::size_t at = line.find("<font size='2'>");
        if (at != std::string::npos)
            labels.emplace_back(line.substr(at + 15));
    }
    ASSERT_EQ(labels.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(labels[i], cases[i].label);
        // Position 13 is the digit before the point: after "a.jpg" come two blanks, the bracket at
        // 7 and five blanks from 8 to 12. A '1' there stands for 1.5kb.
        EXPECT_EQ(sizes[i], cases[i].label[13] == '1' ? 1536 : 0) << cases[i].name;
    }
}

// A big folder's later half is looked at by a second thread. Entries that
// need care stand in both halves and give the same page wherever they
// stand: a FIFO (never opened, so the scan cannot hang on it), links to
// nowhere and to a folder (left out), a file the user may not read (size
// 0: the second thread checks access as the scanning user too) and a link
// to a file (its file's size).
TEST(FolderPage, EntriesThatNeedCareGiveTheSamePageInEitherHalf)
{
    TempFolder temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    const std::string target = temp.MakeFolder("target");
    const std::string targetFile = temp.WriteFile("target/file", std::string(3000, 'x'));
    std::vector<std::string> files;
    std::vector<ExpectedCell> cells;
    // The remainder of i by 100 picks the special entries, so each kind occurs twice, once below
    // 100 and once from 100 on. The names follow each other in natural order, so the cells can be
    // collected in the order of the page.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        const std::string path = temp.Path() + "/" + name;
        // The size grows with the number, up to 1990 bytes, so that cells with exchanged sizes can
        // be told apart by their labels.
        std::int32_t size = 10 * i;
        switch (i % 100) {
        case 10:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            // Entries that are left out skip the push_back at the end of the loop. RowsBytes
            // numbers the cells by their place in the list, so these entries leave no gap in the
            // expected numbers.
            continue;
        case 20:
            ASSERT_EQ(symlink("/nowhere/at/all.jpg", path.c_str()), 0);
            continue;
        case 30:
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
            continue;
        case 40:
            files.push_back(temp.WriteFile(name, std::string(1536, 'x')));
            ASSERT_EQ(chmod(path.c_str(), 0200), 0);
            // The file holds 1536 bytes, but its owner may write it and not read it, so the label
            // has to say 0.
            size = 0;
            break;
        case 50:
            ASSERT_EQ(symlink(targetFile.c_str(), path.c_str()), 0);
            size = 3000;
            break;
        default:
            files.push_back(temp.WriteFile(name, std::string(std::size_t(size), 'x')));
        }
        // These names have nothing to escape, so one label serves for both the script and the
        // text.
        const std::string label = ThumbnailLabel(name, size);
        cells.push_back({ name, label, label });
    }
    // The file behind the links gets the same owner as the rest, so that nobody can open it and
    // its 3000 bytes are shown.
    files.push_back(targetFile);
    const ViewerSettings settings;
    std::string page;
    {
        const OrdinaryUser user(files);
        page = FolderPageBytes(temp.Path(), settings);
    }
    EXPECT_EQ(page, HeadBytes(temp.Path()) + RowsBytes(temp.Path(), cells, settings) + Tail);
}

TEST(FolderPage, AFolderThatCannotBeListedGivesTheMessageAndNoCells)
{
    TempFolder temp;
    const std::string gone = temp.Path() + "/gone";
    std::string problem;
    // The failed listing still gives a complete page, head and tail with no row between them.
    EXPECT_EQ(FolderPageBytes(gone, ViewerSettings(), &problem), HeadBytes(gone) + Tail);
    // The message ends with a line break, which is part of the expected text.
    EXPECT_EQ(problem, "Unable to open '" + gone + "' directory.\n");
}

// The page's value: its pictures are those of its cells, whatever the
// names, the folder, the settings and the entries left out.
TEST(FolderPage, ItsPicturesAreThoseOfItsCells)
{
    struct Case {
        const char* name;
        std::string folder; // under the temporary folder
        std::vector<std::string> files;
        int width;
        int height;
        int perRow;
        QSize box;
    };
    std::vector<std::string> many;
    // Every seventh name is no picture: 22 of the 150 are left out and 128 cells remain.
    for (int i = 0; i < 150; ++i)
        many.push_back("p" + std::to_string(i) + (i % 7 == 0 ? ".notes" : ".jpg"));
    // The names mix blanks, quotes, percent signs, markup and bytes that are no UTF-8, in files
    // and in folders, because each has to survive the way into an address and back. In the last
    // case width 0 and height -5 both become 0 in the box.
    const Case cases[] = {
        { "names that need escaping", "odd 'one' %20",
            { "a b.jpg", "it's \"q\".JPG", "x  (1).bmp", "\xe7\x85\xa7.jpg", "%20.jpg", "<b>&amp;.jpg", "notes.txt" },
            260, 192, 5, QSize(260, 192) },
        { "a name that is no UTF-8", "plain", { "\xB7\xD3\xff.jpg", "b.jpg" }, 100, 50, 1, QSize(100, 50) },
        { "a folder that is no UTF-8", "\xff folder", { "a.jpg", "\xfe.jpg" }, 260, 192, 3, QSize(260, 192) },
        { "a big folder, scanned in two halves", "big", many, 64, 48, 4, QSize(64, 48) },
        { "sizes below 1 ask for no box", "none", { "a.jpg", "b.jpg" }, 0, -5, 2, QSize(0, 0) },
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = temp.MakeFolder(c.folder);
        for (const std::string& name : c.files)
            temp.WriteFile(c.folder + "/" + name, "x");
        // Entries left out leave no gap in the cells' numbers.
        temp.MakeFolder(c.folder + "/sub.jpg");
        // Its name starts with a digit and so sorts before names that start with letters. Counted
        // by mistake, it would shift the numbers of the cells after it.
        ASSERT_EQ(mkfifo((folder + "/0 pipe.jpg").c_str(), 0600), 0);
        ViewerSettings settings;
        settings.ThumbWidth = c.width;
        settings.ThumbHeight = c.height;
        settings.ThumbsPerRow = c.perRow;
        PageLines lines;
        // A message here would mean that the folder could not be listed, and the comparisons below
        // would prove nothing.
        ASSERT_EQ(WriteFolderPage(lines, folder, settings), std::nullopt);
        EXPECT_FALSE(lines.Pictures().empty());
        ExpectPicturesOfTheCells(lines, c.box);
        for (const PagePicture& picture : lines.Pictures())
            EXPECT_EQ(picture.path, folder + "/" + std::string(picture.Name()));

        // Taken, the page is these bytes and pictures, and the lines are empty.
        const QByteArray bytes = PageBytes(lines);
        // Bytes and names are taken before TakePage, because the lines give up their content in
        // that call.
        const std::vector<std::string> names = ListedNames(lines);
        const ThumbnailPage page = lines.TakePage();
        EXPECT_EQ(page.bytes, bytes);
        ASSERT_EQ(page.pictures.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(page.pictures[i].Name(), names[i]);
        EXPECT_TRUE(lines.empty());
        EXPECT_TRUE(lines.Pictures().empty());
        EXPECT_TRUE(PageBytes(lines).isEmpty());
    }
}

TEST(FolderPage, APageWithoutCellsListsNoPictures)
{
    TempFolder temp;
    PageLines unlistable;
    // A folder that cannot be listed gives a message, while one without pictures gives none.
    // Neither lists a picture.
    EXPECT_NE(WriteFolderPage(unlistable, temp.Path() + "/gone", ViewerSettings()), std::nullopt);
    EXPECT_TRUE(unlistable.Pictures().empty());
    PageLines noPictures;
    temp.WriteFile("notes.txt", "x");
    EXPECT_EQ(WriteFolderPage(noPictures, temp.Path(), ViewerSettings()), std::nullopt);
    EXPECT_TRUE(noPictures.Pictures().empty());
    const ThumbnailPage empty = EmptyPage();
    EXPECT_TRUE(empty.pictures.empty());
    PageLines lines;
    WriteEmptyPage(lines);
    // EmptyPage and WriteEmptyPage must give the same bytes, since they are two ways to the same
    // page.
    EXPECT_EQ(empty.bytes, PageBytes(lines));
}

// In the root folder a path starts "//", which the page writes as "/": the
// picture's path is the one its address names.
TEST(FolderPage, ACellOfTheRootFolderListsThePathItsAddressNames)
{
    PageLines lines;
    Big5Encoder encoder;
    // The path is passed with two slashes, as joining "/" + "/" + name gives it, and the number is
    // passed as text. The stored path has a single slash, so the name starts at position 1.
    WriteThumbnailCell(lines, "//a b.jpg", ThumbnailLabel("a b.jpg", 1), "0", ViewerSettings(), encoder);
    WriteThumbnailCell(lines, "/x/c.jpg", ThumbnailLabel("c.jpg", 1), "1", ViewerSettings(), encoder);
    // The box of 260 by 192 comes from a default ViewerSettings.
    ExpectPicturesOfTheCells(lines, QSize(260, 192));
    ASSERT_EQ(lines.Pictures().size(), 2u);
    EXPECT_EQ(lines.Pictures()[0].path, "/a b.jpg");
    EXPECT_EQ(lines.Pictures()[0].Name(), "a b.jpg");
    EXPECT_EQ(lines.Pictures()[1].path, "/x/c.jpg");
    EXPECT_EQ(lines.Pictures()[1].Name(), "c.jpg");
    // FolderAddresses adds no second slash for the root folder, so its paths match those the cells
    // list.
    const FolderAddresses root("/");
    EXPECT_EQ(root.Path("a b.jpg"), "/a b.jpg");
    EXPECT_EQ(root.NameAt(), 1u);
}

TEST(FolderPage, PictureNames)
{
    // The last three letters decide, all small or all capital: "photo.Jpg" and "photo.jpG" are
    // refused. The dot is not asked for, so "notajpg" counts as a picture, and a name shorter than
    // the ending does not.
    const std::pair<const char*, bool> cases[] = {
        { "photo.JPG", true },
        { "photo.jpg", true },
        { "a.bmp", true },
        { "a.BMP", true },
        { "notajpg", true },
        { "photo.Jpg", false },
        { "photo.jpeg", false },
        { "photo.gif", false },
        { "jp", false },
        { "", false },
        { "/x/y.jpg", true },
        { "photo.jpG", false },
    };
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(IsPictureName(name), picture) << name;
}

TEST(FolderPage, LabelsRoundTheSizeToTheNearestTenthTiesToEven)
{
    // Sizes that end in 256 or 768 bytes fall exactly between two tenths, and the even one wins:
    // 1280 / 1024 = 1.25 gives 1.2, and 1792 / 1024 = 1.75 gives 1.8. The number is padded to
    // eight characters, and a longer one such as 2097152.0 is written whole. For -1 the sign stays
    // although the value rounds to zero.
    const std::pair<std::int32_t, const char*> cases[] = {
        { 123456, "IMG_0001.JPG  (   120.6kb)" },
        { 0, "IMG_0001.JPG  (     0.0kb)" },
        { 1024 + 256, "IMG_0001.JPG  (     1.2kb)" }, // 1.25
        { 1024 + 768, "IMG_0001.JPG  (     1.8kb)" }, // 1.75
        { 3 * 1024 + 256, "IMG_0001.JPG  (     3.2kb)" },
        { 5 * 1024 + 768, "IMG_0001.JPG  (     5.8kb)" },
        { 2147483647, "IMG_0001.JPG  (2097152.0kb)" },
        { -1, "IMG_0001.JPG  (    -0.0kb)" },
    };
    for (const auto& [size, label] : cases)
        EXPECT_EQ(ThumbnailLabel("IMG_0001.JPG", size), label) << size;
    // 1000000024 / 1024 is 976562.52, which fills the eight characters without a blank.
    EXPECT_EQ(ThumbnailLabel("big.jpg", 1000000000 + 24), "big.jpg  (976562.5kb)");
}

TEST(FolderPage, FileSizeOfReadsAll64BitsAndZeroForWhatCannotBeOpened)
{
    TempFolder temp;
    EXPECT_EQ(FileSizeOf(temp.WriteFile("a.bin", std::string(1536, 'x'))), 1536);
    EXPECT_EQ(FileSizeOf(temp.Path() + "/missing.jpg"), 0);
    // A folder gives 0, as a missing file does, and not the size stat reports for it.
    EXPECT_EQ(FileSizeOf(temp.Path()), 0);
    // The low 32 bits alone gave 5 here, and a file from 2 GiB on a negative size.
    const std::string sparse = temp.Path() + "/sparse.bin";
    // truncate stretches the empty file to 2^32 + 5 bytes without writing data. Cut to 32 bits,
    // that size would read as 5.
    ASSERT_EQ(truncate(temp.WriteFile("sparse.bin", "").c_str(), (off_t(1) << 32) + 5), 0);
    EXPECT_EQ(FileSizeOf(sparse), (std::int64_t(1) << 32) + 5);
}

// Sparse files take no room, so a page can list pictures of many gigabytes.
TEST(FolderPage, LabelsPicturesOf2GiBAndMoreWithTheirWholeSize)
{
    TempFolder temp;
    // The names begin with a to d, so the page lists them in the order of this table and the
    // labels can be compared by position. 2^31 bytes no longer fit a signed 32-bit number, and
    // 2^32 - 1 bytes are 4194303.999 units, which round up to 4194304.0.
    const std::pair<const char*, std::pair<off_t, const char*>> cases[] = {
        { "a2.jpg", { off_t(1) << 31, "a2.jpg  (2097152.0kb)" } },
        { "b3.jpg", { off_t(3) << 30, "b3.jpg  (3145728.0kb)" } },
        { "c5.jpg", { (off_t(5) << 30) + 512, "c5.jpg  (5242880.5kb)" } },
        { "d4.jpg", { (off_t(1) << 32) - 1, "d4.jpg  (4194304.0kb)" } },
    };
    for (const auto& [name, file] : cases)
        ASSERT_EQ(truncate(temp.WriteFile(name, "").c_str(), file.first), 0) << name;
    PageLines lines;
    Big5Encoder encoder;
    ScanFolder(lines, temp.Path(), ViewerSettings(), encoder);
    std::vector<std::string> labels;
    for (const std::string_view line : lines) {
        const std::size_t at = line.find("<font size='2'>");
        if (at != std::string::npos)
            labels.emplace_back(line.substr(at + 15));
    }
    // The loop reads both lists by the same number, so the test stops here if a picture is
    // missing.
    ASSERT_EQ(labels.size(), std::size(cases));
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i], cases[i].second.second);
}

} // namespace
} // namespace tavo
