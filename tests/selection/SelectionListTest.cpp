/*
 * Checks the functions that keep a list of pictures in a StringGrid: adding, finding, removing,
 * reading the list and totalling its sizes. Every fixture case starts with a header and one blank
 * row, fills the grid through AddToSelection and then compares cell text, row numbers or captions.
 * A name and a folder together identify a row, names compared without case and folders exactly.
 * Rows are numbered as in the grid, so the first picture is row 1.
 */
#include "core/selection/SelectionList.h"

#include "controls/StringGrid.h"
#include "core/base/SizeText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo {
namespace {

// A grid laid out as the main window's: three columns, header and blank row.
class SelectionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        WriteSelectionHeaders(grid);
    }

    // Gives the rows below the header as name|size|folder, so a blank row reads "||" and a wrong
    // row count shows up in the comparison.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 1; row < grid.RowCount(); ++row)
            rows.push_back((grid.Cell(0, row) + "|" + grid.Cell(1, row) + "|" + grid.Cell(2, row)).toStdString());
        return rows;
    }

    StringGrid grid;
};

TEST_F(SelectionListTest, AddsIntoTheBlankRowThenAppendsAndRefusesWhatIsListed)
{
    struct Step {
        const char* name;
        const char* folder;
        bool added;
        std::vector<std::string> rows;
    };
    // The steps build on one another, and rows is the whole list expected after each. A refused
    // add must leave the list as it was; /x is taken while /X is listed because only the name
    // ignores case.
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
        EXPECT_EQ(AddToSelection(grid, step.name, "1.0kb", step.folder), step.added) << step.name << step.folder;
        EXPECT_EQ(Rows(), step.rows) << step.name << step.folder;
    }
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
}

TEST_F(SelectionListTest, ComparesNamesByWholeCharactersWithoutCase)
{
    ASSERT_TRUE(AddToSelection(grid, "相片Photo.jpg", "1.0kb", "/X"));
    EXPECT_FALSE(AddToSelection(grid, "相片PHOTO.JPG", "1.0kb", "/X"));
    // The answer is the grid row, here the first below the header; 0, the header's own row, stands
    // for not found.
    EXPECT_EQ(FindInSelection(grid, "相片photo.jpg", "/X"), 1);
    // Different characters that share bytes are different names.
    EXPECT_EQ(FindInSelection(grid, "相片Photo.jpg\xff", "/X"), 0);
    EXPECT_TRUE(AddToSelection(grid, "\xe7\x9b\xb8\xe7\x89\x88photo.jpg", "1.0kb", "/X"));
    // Folders match byte for byte.
    EXPECT_EQ(FindInSelection(grid, "相片Photo.jpg", "/x"), 0);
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
        ASSERT_TRUE(AddToSelection(grid, name, "1.0kb", folder));
    // A blank row in the middle of the list names nothing.
    grid.SetRowCount(grid.RowCount() + 1);
    // Each pair is looked up twice, once joined into a path for the batch and once by itself, and
    // both answers must agree. Fourteen pairs with nine found leave five that must be missed, such
    // as a.jpg in /x or /Y.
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
    // With no slash there is no folder to split off, so this path has no pair to compare with and
    // is checked after the loop.
    paths.push_back("no folder at all");
    const std::vector<bool> found = PathsInSelection(grid, paths);
    ASSERT_EQ(found.size(), paths.size());
    for (std::size_t i = 0; i < std::size(asked); ++i)
        EXPECT_EQ(found[i], FindInSelection(grid, asked[i].first, asked[i].second) != 0) << paths[i];
    EXPECT_FALSE(found.back());
    // The table holds both answers.
    EXPECT_EQ(std::count(found.begin(), found.end(), true), 9);
}

TEST_F(SelectionListTest, RemovesAndDeletesRows)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        AddToSelection(grid, name, "1.0kb", "/X");
    // The listed name is b.jpg; removal ignores case as adding does. The next call has a listed
    // name but the wrong folder, so the header and two pictures remain, 3 rows.
    RemoveFromSelection(grid, "B.jpg", "/X");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    RemoveFromSelection(grid, "c.jpg", "/Y");
    EXPECT_EQ(grid.RowCount(), 3);

    // Row 0 is the header and row 3 is one past the last of the 3 rows; both calls must change
    // nothing.
    DeleteSelectionRow(grid, 0);
    DeleteSelectionRow(grid, 3);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X", "c.jpg|1.0kb|/X" }));
    // Deletes from the bottom up, as removing row 1 first would move c.jpg from row 2 into its
    // place.
    DeleteSelectionRow(grid, 2);
    DeleteSelectionRow(grid, 1);
    // The only picture's row is blanked, not removed.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "||" }));
    EXPECT_EQ(grid.Cell(2, 0), QString::fromUtf8("所在路徑"));
}

TEST_F(SelectionListTest, AListedPictureBelowAnotherOfItsNameCanBeRemoved)
{
    AddToSelection(grid, "a.jpg", "1.0kb", "/X");
    AddToSelection(grid, "a.jpg", "1.0kb", "/Y");
    RemoveFromSelection(grid, "a.jpg", "/Y");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a.jpg|1.0kb|/X" }));
}

TEST_F(SelectionListTest, ReadsTheListedRowsWithTheirNumbersAndBytes)
{
    SelectionRows listed = ReadSelection(grid);
    EXPECT_EQ(listed.rowCount, 2);
    EXPECT_TRUE(listed.rows.empty()) << "the blank row lists nothing";

    // Bytes that are no UTF-8 come back as they went in.
    AddToSelection(grid, "a.jpg", "1.0kb", "/X");
    AddToSelection(grid, "\xff\xfe.jpg", "1.0kb", "/Y\xa4");
    AddToSelection(grid, "a.jpg", "1.0kb", "/Y\xa4");
    // The header and three pictures take 4 rows, so this leaves row 4 blank at the end: rowCount,
    // which counts every grid row, becomes 5 while rows stays at 3.
    grid.SetRowCount(5);
    listed = ReadSelection(grid);
    EXPECT_EQ(listed.rowCount, 5);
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
    AddToSelection(grid, "a.jpg", "1024.0kb", temp.Path());
    AddToSelection(grid, "b.jpg", "512.0kb", temp.Path());
    // Never written to disk, yet it still counts as one of the 3 files.
    AddToSelection(grid, "gone.jpg", "3.0kb", temp.Path());
    SelectionTotals totals = CountSelection(grid);
    EXPECT_EQ(TotalFilesCaption(totals), QString::fromUtf8("現選取了 3 個檔案"));
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 1.5Mb"));

    // The grid still says 512.0kb for b.jpg, so the total of 1.0Mb, from 1048576 + 0 bytes, can
    // only come from the files and not from the cells.
    temp.WriteFile("b.jpg", "");
    totals = CountSelection(grid);
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 1.0Mb"));
    EXPECT_EQ(TotalFilesCaption(SelectionTotals()), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(TotalSizesCaption(SelectionTotals()), QString::fromUtf8("大小： 0.0Mb"));
}

// A sparse 3 GiB and 5 GiB file: the rows and the total as the window makes
// them, from the files' sizes, in 64 bits (32 made them negative).
TEST_F(SelectionListTest, RowsAndTotalsOfPicturesOfGigabytes)
{
    test::TempFolder temp;
    // The cast comes before the shift because 3 << 30 does not fit a 32-bit int.
    const std::pair<const char*, off_t> files[] = { { "three.jpg", off_t(3) << 30 }, { "five.jpg", off_t(5) << 30 } };
    for (const auto& [name, size] : files) {
        const std::string path = temp.WriteFile(name, "");
        ASSERT_EQ(truncate(path.c_str(), size), 0) << name;
        ASSERT_TRUE(AddToSelection(grid, name, SizeText(FileSizeOf(path)), temp.Path()));
    }
    EXPECT_EQ(Rows(),
        (std::vector<std::string> { "three.jpg|3145728.0kb|" + temp.Path(), "five.jpg|5242880.0kb|" + temp.Path() }));
    const SelectionTotals totals = CountSelection(grid);
    // 3 GiB and 5 GiB make 8 GiB, which the caption gives as 8 * 1024 = 8192.0Mb.
    EXPECT_EQ(totals.bytes, std::int64_t(8) << 30);
    EXPECT_EQ(TotalSizesCaption(totals), QString::fromUtf8("大小： 8192.0Mb"));
}

TEST(SelectionSizeText, OneDecimalAndNoBlanks)
{
    // 1536 / 1024 is exactly 1.5, and 123456 / 1024 is 120.5625, rounded to 120.6. The last one,
    // 1280 / 1024 = 1.25, lies midway and is expected as 1.2, not 1.3.
    EXPECT_EQ(SizeText(1536), "1.5kb");
    EXPECT_EQ(SizeText(0), "0.0kb");
    EXPECT_EQ(SizeText(123456), "120.6kb");
    EXPECT_EQ(SizeText(1024 + 256), "1.2kb");
}

} // namespace
} // namespace tavo
