/*
 * Checks a list of pictures, each held as a name, a folder and a size, together with the grid that
 * shows it and the totals counted from it. Most tests go through the fixture's helpers, which
 * change the list, redraw the grid from it and then compare the grid's text row by row. Others
 * question the list directly, by name and folder or by whole paths. Row numbers are the grid's
 * throughout: 0 is the header, the first picture is 1, and a look-up answers 0 for a picture that
 * is not listed. An empty list still shows one blank row.
 */
#include "core/selection/SelectionList.h"

#include "controls/StringGrid.h"
#include "core/base/FileText.h"
#include "core/base/SizeText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace tavo {
namespace {

// The list, and a grid laid out as the main window's that shows it:
// three columns, header and blank row.
class SelectionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        ShowSelection(grid, list);
        WriteSelectionHeaders(grid);
    }

    // The list changed, then the whole of it shown again.
    bool AddToSelection(const std::string& name, std::int64_t size, const std::string& folder)
    {
        // The grid is redrawn even when the list refuses the picture, so that a test can see that
        // a refusal changed no row.
        const bool added = list.Add({ name, folder, size });
        ShowSelection(grid, list);
        return added;
    }
    void RemoveFromSelection(const std::string& name, const std::string& folder)
    {
        list.Remove(name, folder);
        ShowSelection(grid, list);
    }
    // Takes any row number, the header's and those past the end included. The list's answer is
    // dropped here, so callers judge the outcome by the grid.
    void DeleteSelectionRow(int row)
    {
        list.RemoveRow(row);
        ShowSelection(grid, list);
    }

    // Reads the grid and not the list, so a picture that was listed but not shown would be missed
    // by a comparison. Columns are joined as name|size|folder, the header is skipped, and a blank
    // row reads "||".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 1; row < grid.RowCount(); ++row)
            rows.push_back((grid.Cell(0, row) + "|" + grid.Cell(1, row) + "|" + grid.Cell(2, row)).toStdString());
        return rows;
    }

    SelectionList list;
    StringGrid grid;
};

TEST_F(SelectionListTest, AddsIntoTheBlankRowThenAppendsAndRefusesWhatIsListed)
{
    // One addition and the whole grid expected after it, not just the row it adds.
    struct Step {
        const char* name;
        const char* folder;
        bool added;
        std::vector<std::string> rows;
    };
    // The steps build on each other and must stay in this order. Every size is 1024 bytes, shown
    // as 1.0kb. "A.JPG" in /X is refused as a.jpg, yet a.jpg in /x is a new picture: case is
    // ignored in names but counts in folders.
    const Step steps[] = {
        { "a.jpg", "/X", true, { "a.jpg|1.0kb|/X" } },
        { "b.jpg", "/X", true, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X" } },
        { "a.jpg", "/X", false, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X" } },
        { "A.JPG", "/X", false, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X" } },
        { "a.jpg", "/Y", true, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X", "a.jpg|1.0kb|/Y" } },
        // The second a.jpg is found below the first, so it is not added again.
        { "a.jpg", "/Y", false, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X", "a.jpg|1.0kb|/Y" } },
        { "a.jpg", "/x", true, { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X", "a.jpg|1.0kb|/Y", "a.jpg|1.0kb|/x" } },
    };
    for (const Step& step : steps) {
        EXPECT_EQ(AddToSelection(step.name, 1024, step.folder), step.added) << step.name << step.folder;
        EXPECT_EQ(Rows(), step.rows) << step.name << step.folder;
    }
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
}

TEST_F(SelectionListTest, ComparesNamesByWholeCharactersWithoutCase)
{
    ASSERT_TRUE(AddToSelection("相片Photo.jpg", 1024, "/X"));
    EXPECT_FALSE(AddToSelection("相片PHOTO.JPG", 1024, "/X"));
    EXPECT_EQ(list.Find("相片photo.jpg", "/X"), 1);
    // Different characters that share bytes are different names.
    EXPECT_EQ(list.Find("相片Photo.jpg\xff", "/X"), 0);
    EXPECT_TRUE(AddToSelection("\xe7\x9b\xb8\xe7\x89\x88photo.jpg", 1024, "/X"));
    // Folders match byte for byte.
    EXPECT_EQ(list.Find("相片Photo.jpg", "/x"), 0);
    // A Big5 name's second bytes are no letters: two files, not one. Its
    // letters of their own still fold.
    ASSERT_TRUE(AddToSelection("\xb3\x5c\xa4\x41 Trip.jpg", 1024, "/X"));
    // The bytes 0x41 and 0x61 are "A" and "a" in ASCII, so folding case byte by byte would take
    // this name for the one before and refuse it.
    EXPECT_TRUE(AddToSelection("\xb3\x5c\xa4\x61 Trip.jpg", 1024, "/X"));
    EXPECT_FALSE(AddToSelection("\xb3\x5c\xa4\x41 TRIP.JPG", 1024, "/X"));
    // Four additions have succeeded by now, so this must be row 4. An answer of 3 would mean the
    // other Big5 name had matched.
    EXPECT_EQ(list.Find("\xb3\x5c\xa4\x61 trip.jpg", "/X"), list.Count());
}

TEST_F(SelectionListTest, PathsAreFoundInTheListAsOneByOneLookUpsFindThem)
{
    const std::pair<const char*, const char*> rows[] = {
        { "a.jpg", "/X" },
        { "Straße É.JPG", "/X" },
        { "ΣΟΦΊΑ.jpg", "/X" },
        { "\xff\xfe it's <b>.jpg", "/X \xb7\xd3" },
        { "root.jpg", "/" },
        { "b.jpg", "/Y" },
    };
    for (const auto& [name, folder] : rows)
        ASSERT_TRUE(AddToSelection(name, 1024, folder));
    // Mixes exact names, names in another case, near misses and names under the wrong folder, with
    // bytes that are no UTF-8 among them. The expected answers are not written here: Find gives
    // them below.
    const std::pair<const char*, const char*> asked[] = {
        { "a.jpg", "/X" },
        { "A.JPG", "/X" },
        { "a.jpg", "/x" },
        { "a.jpg", "/Y" },
        { "b.jpg", "/Y" },
        { "strasse é.jpg", "/X" },
        { "STRAßE é.jpg", "/X" },
        { "σοφία.jpg", "/X" },
        { "ςοφία.jpg", "/X" },
        { "\xff\xfe it's <b>.jpg", "/X \xb7\xd3" },
        { "\xff\xfe IT'S <B>.JPG", "/X \xb7\xd3" },
        { "\xfe\xfe it's <b>.jpg", "/X \xb7\xd3" },
        { "root.jpg", "/" },
        { "", "/X" },
    };
    std::vector<std::string> paths;
    for (const auto& [name, folder] : asked)
        paths.push_back(JoinPath(folder, name));
    // Has no slash to part a folder from a name. It comes last, after the paths made from the
    // table, so the indexes of both still agree.
    paths.push_back("no folder at all");
    const std::vector<bool> found = PathsInSelection(list, paths);
    ASSERT_EQ(found.size(), paths.size());
    // Ties the bulk look-up to Find, entry by entry. That alone would pass if both found nothing,
    // which is why the number of hits is also fixed, at 9 of the 15 paths.
    for (std::size_t i = 0; i < std::size(asked); ++i)
        EXPECT_EQ(found[i], list.Find(asked[i].first, asked[i].second) != 0) << paths[i];
    EXPECT_FALSE(found.back());
    // The table holds both answers.
    EXPECT_EQ(std::count(found.begin(), found.end(), true), 9);
}

TEST_F(SelectionListTest, RemovesAndDeletesRows)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        AddToSelection(name, 1024, "/X");
    RemoveFromSelection("B.jpg", "/X");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    // The name is listed but under /X, so nothing goes: the grid keeps its header and two
    // pictures, 3 rows.
    RemoveFromSelection("c.jpg", "/Y");
    EXPECT_EQ(grid.RowCount(), 3);

    // Row 0 is the header and row 3 is one past the two pictures left; neither deletes anything.
    DeleteSelectionRow(0);
    DeleteSelectionRow(3);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    // The lower row goes first, because deleting row 1 would move the other picture up from row 2
    // to row 1.
    DeleteSelectionRow(2);
    DeleteSelectionRow(1);
    // The only picture's row is blanked, not removed.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "||" }));
    EXPECT_EQ(grid.Cell(2, 0), QString::fromUtf8("所在路徑"));
}

TEST_F(SelectionListTest, AListedPictureBelowAnotherOfItsNameCanBeRemoved)
{
    AddToSelection("a.jpg", 1024, "/X");
    AddToSelection("a.jpg", 1024, "/Y");
    // The row above has the same name, so a search that stopped at the first matching name would
    // miss this picture or remove the wrong one.
    RemoveFromSelection("a.jpg", "/Y");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X" }));
}

TEST_F(SelectionListTest, ReadsTheListedRowsWithTheirNumbersAndBytes)
{
    SelectionRows listed = list.Rows();
    // The row count includes the header and the blank row, so an empty list gives 2. Three
    // pictures take the blank row's place and give 1 + 3 = 4 below.
    EXPECT_EQ(listed.rowCount, 2);
    EXPECT_TRUE(listed.rows.empty()) << "the blank row lists nothing";

    // Bytes that are no UTF-8 come back as they went in.
    AddToSelection("a.jpg", 1024, "/X");
    AddToSelection("\xff\xfe.jpg", 1024, "/Y\xa4");
    AddToSelection("a.jpg", 1024, "/Y\xa4");
    listed = list.Rows();
    EXPECT_EQ(listed.rowCount, 4);
    ASSERT_EQ(listed.rows.size(), 3u);
    const SelectionRow expected[] = { { 1, "a.jpg", "/X" }, { 2, "\xff\xfe.jpg", "/Y\xa4" }, { 3, "a.jpg", "/Y\xa4" } };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listed.rows[i].row, expected[i].row) << i;
        EXPECT_EQ(listed.rows[i].name, expected[i].name) << i;
        EXPECT_EQ(listed.rows[i].folder, expected[i].folder) << i;
    }
}

TEST_F(SelectionListTest, TotalsReadEverySizeFromDisk)
{
    test::TempFolder temp;
    temp.WriteFile("a.jpg", std::string(1048576, 'x'));
    temp.WriteFile("b.jpg", std::string(524288, 'x'));
    AddToSelection("a.jpg", 1048576, temp.Path());
    AddToSelection("b.jpg", 524288, temp.Path());
    // No such file is written to the folder. It still counts as one of the 3 files, while the two
    // real ones make 1048576 + 524288 = 1572864 bytes, or 1.5Mb.
    AddToSelection("gone.jpg", 3072, temp.Path());
    SelectionTotals totals = CountSelection(list);
    EXPECT_EQ(TotalFilesCaption(totals), QString::fromUtf8("現選取了 3 個檔案"));
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 1.5Mb"));

    // Empties the file while the list keeps its 524288 bytes. The total falls to 1.0Mb, which
    // shows that it comes from the disk and not from the listed sizes.
    temp.WriteFile("b.jpg", "");
    totals = CountSelection(list);
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 1.0Mb"));
    EXPECT_EQ(TotalFilesCaption(SelectionTotals()), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(TotalSizesCaption(SelectionTotals()), QString::fromUtf8("大小： 0.0Mb"));
}

// A sparse 3 GiB and 5 GiB file: the rows and the total as the window makes
// them, from the files' sizes, in 64 bits (32 made them negative).
TEST_F(SelectionListTest, RowsAndTotalsOfPicturesOfGigabytes)
{
    test::TempFolder temp;
    // The cast comes before the shift, since 3 << 30 does not fit a 32-bit int.
    const std::pair<const char*, off_t> files[] = { { "three.jpg", off_t(3) << 30 }, { "five.jpg", off_t(5) << 30 } };
    for (const auto& [name, size] : files) {
        const std::string path = temp.WriteFile(name, "");
        // Sets the file's length without writing its data, so the test needs no gigabytes of real
        // content.
        ASSERT_EQ(truncate(path.c_str(), size), 0) << name;
        ASSERT_TRUE(AddToSelection(name, FileSizeOf(path), temp.Path()));
    }
    // 3 GiB is 3 * 1024 * 1024 = 3145728 kb, and 5 GiB is 5242880 kb.
    EXPECT_EQ(Rows(),
        (std::vector<std::string> { "three.jpg|3145728.0kb|" + temp.Path(), "five.jpg|5242880.0kb|" + temp.Path() }));
    const SelectionTotals totals = CountSelection(list);
    EXPECT_EQ(totals.bytes, std::int64_t(8) << 30);
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 8192.0Mb"));
}

TEST_F(SelectionListTest, LookUpsFollowRowsThatGoAndCome)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" })
        ASSERT_TRUE(list.Add({ name, "/X", 1 }));
    // Remove answers with the row the picture had, and with 0 once it is gone. Three pictures are
    // then left, so row 4 below is out of range.
    EXPECT_EQ(list.Remove("B.JPG", "/X"), 2);
    EXPECT_EQ(list.Remove("b.jpg", "/X"), 0);
    EXPECT_FALSE(list.RemoveRow(0));
    EXPECT_FALSE(list.RemoveRow(4));
    ASSERT_TRUE(list.RemoveRow(1));
    // c and d moved up; a and b may come again, at the end.
    EXPECT_EQ(list.Find("c.jpg", "/X"), 1);
    EXPECT_EQ(list.Find("d.jpg", "/X"), 2);
    EXPECT_EQ(list.Find("a.jpg", "/X"), 0);
    // After c and d in rows 1 and 2, b takes row 3 and A.jpg row 4. A look-up still holding the
    // old rows would refuse them or answer with a wrong number.
    EXPECT_TRUE(list.Add({ "b.jpg", "/X", 2 }));
    EXPECT_TRUE(list.Add({ "A.jpg", "/X", 3 }));
    EXPECT_EQ(list.Find("a.JPG", "/X"), 4);
    EXPECT_EQ(list.At(4).name, "A.jpg");
    EXPECT_EQ(list.At(4).size, 3);
    EXPECT_EQ(PathsInSelection(list, { "/X/a.jpg", "/X/B.jpg", "/X/c.jpg" }), (std::vector<bool> { true, true, true }));
    EXPECT_THROW(list.At(5), std::out_of_range);

    // Clearing must empty the look-ups along with the rows, or c.jpg would still be found and
    // could not be added again.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(PathsInSelection(list, { "/X/c.jpg" }), std::vector<bool> { false });
    EXPECT_TRUE(list.Add({ "c.jpg", "/X", 1 }));
    EXPECT_EQ(list.Rows().rowCount, 2);
}

// Big5 names, which are no UTF-8, with trail bytes a backslash and a letter.
TEST_F(SelectionListTest, NamesAndFoldersKeepTheirBytes)
{
    const std::string name = "\xac\xdb\xa4\xf9 \xb3\x5c\xa4\x41.jpg";
    const std::string folder = "/\xb7\xd3\xa4\xf9";
    ASSERT_TRUE(AddToSelection(name, 2048, folder));
    EXPECT_EQ(list.At(1).name, name);
    EXPECT_EQ(list.At(1).folder, folder);
    EXPECT_EQ(list.Path(1), folder + "/" + name);
    EXPECT_EQ(list.Find(name, folder), 1);
    EXPECT_EQ(PathsInSelection(list, { folder + "/" + name }), std::vector<bool> { true });
    const SelectionRows rows = list.Rows();
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].name, name);
    EXPECT_EQ(rows.rows[0].folder, folder);
    // The grid shows the text of those bytes, which loses none of them.
    EXPECT_EQ(EncodeFileBytes(grid.Cell(0, 1)), name);
    EXPECT_EQ(grid.Cell(1, 1), "2.0kb");
    EXPECT_EQ(EncodeFileBytes(grid.Cell(2, 1)), folder);
}

// The window shows a change from its first changed row on. A shrinking grid
// moves its current row up and reports it: that row shows its picture then.
TEST_F(SelectionListTest, AShrinkingGridReportsARowThatShowsItsPicture)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" }) {
        ASSERT_TRUE(list.Add({ name, "/X", 1024 }));
        // The third argument is the first row to redraw. An appended picture changes just the last
        // row, so the count is enough.
        ShowSelection(grid, list, list.Count());
    }
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X", "b.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    // Made current before the signal is connected, so this move is not among the reports.
    grid.SetRow(3);
    std::vector<std::pair<int, QString>> reports;
    // Reads the cell while the signal is being sent, to catch what a listener would see at that
    // moment and not what the grid shows in the end.
    QObject::connect(
        &grid, &StringGrid::SelectCell, [&](int, int row) { reports.emplace_back(row, grid.Cell(0, row)); });
    ASSERT_TRUE(list.RemoveRow(1));
    // The grid goes from 4 rows to 3, so current row 3 becomes 2. Were it shrunk before its cells
    // were rewritten, the report would read the old row 2, b.jpg, in place of c.jpg.
    ShowSelection(grid, list, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "b.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    EXPECT_EQ(reports, (std::vector<std::pair<int, QString>> { { 2, "c.jpg" } }));

    // The last picture gone: the blank row, reported as it stands.
    list.Clear();
    ShowSelection(grid, list, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "||" }));
    EXPECT_EQ(reports.back(), (std::pair<int, QString> { 1, QString() }));
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
}

TEST(SelectionSizeText, OneDecimalAndNoBlanks)
{
    EXPECT_EQ(SizeText(1536), "1.5kb");
    EXPECT_EQ(SizeText(0), "0.0kb");
    EXPECT_EQ(SizeText(123456), "120.6kb");
    // 1280 / 1024 is exactly 1.25, a tie that goes to the even digit: 1.2, not 1.3.
    EXPECT_EQ(SizeText(1024 + 256), "1.2kb");
}

} // namespace
} // namespace tavo
