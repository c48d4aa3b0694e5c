/*
 * Checks a table widget whose cells are addressed as column, row, with the header counted as row
 * 0. The underlying Qt table numbers its body from 0, so grid row n is Qt row n - 1, and the tests
 * cross between the two numberings when they call Qt directly. They cover cell text, growing and
 * shrinking, the current row and the signal that reports its moves. The tests that click and type
 * use a second fixture, which puts the same grid on screen first.
 */
#include "controls/StringGrid.h"

#include "core/base/AppError.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavo {
namespace {

using Cell = std::pair<int, int>;

// Turns the recorded signals into pairs of column and row, oldest first, so that one comparison
// checks their number, order and arguments.
std::vector<Cell> Reports(const QSignalSpy& spy)
{
    std::vector<Cell> reports;
    for (const QList<QVariant>& args : spy)
        reports.emplace_back(args.at(0).toInt(), args.at(1).toInt());
    return reports;
}

// A 3-column grid with a header and four body rows, each cell naming itself.
class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(3);
        grid.SetRowCount(5);
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < grid.ColCount(); ++col)
                grid.SetCell(col, row, QString("%1,%2").arg(col).arg(row));
    }

    StringGrid grid;
};

TEST_F(StringGridTest, CellsRoundTripIncludingHeaderRow)
{
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 5);
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            EXPECT_EQ(grid.Cell(col, row), QString("%1,%2").arg(col).arg(row)) << "cell " << col << "," << row;

    // Row 0 is the header itself, and row 1 is the table's first row.
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "1,0");
    // Qt's row 0 and column 2 are the grid's column 2, row 1, hence "2,1". Qt counts 4 rows
    // because the header is not among them.
    EXPECT_EQ(grid.item(0, 2)->text(), "2,1");
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_FALSE(grid.verticalHeader()->isVisible());

    grid.SetCell(1, 0, "名稱");
    grid.SetCell(2, 4, "");
    EXPECT_EQ(grid.Cell(1, 0), "名稱");
    EXPECT_EQ(grid.Cell(2, 4), "");
}

TEST_F(StringGridTest, NewCellsAreEmpty)
{
    // Shrinking and growing again must not bring back old text. Rows 2 and 3 and column 1 are cut
    // off and come back empty, the header cell included, while cell 0,1 was never cut and keeps
    // its text.
    grid.SetRowCount(2);
    grid.SetRowCount(4);
    grid.SetColCount(1);
    grid.SetColCount(2);
    EXPECT_EQ(grid.Cell(0, 1), "0,1");
    for (const Cell& cell : std::vector<Cell> { { 0, 2 }, { 0, 3 }, { 1, 0 }, { 1, 1 }, { 1, 3 } })
        EXPECT_EQ(grid.Cell(cell.first, cell.second), "") << "cell " << cell.first << "," << cell.second;
    // A header cell never set must not show Qt's section number.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "");
}

TEST_F(StringGridTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    // Columns run from 0 to 2 and rows from 0 to 4, so 3 and 5 are the first ones outside. Writing
    // there must not make the grid grow.
    grid.SetCell(3, 1, "x");
    grid.SetCell(0, 5, "x");
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cell(3, 1), "");
    EXPECT_EQ(grid.Cell(0, 5), "");
    EXPECT_EQ(grid.Cell(-1, 0), "");
}

TEST_F(StringGridTest, RowCountKeepsAHeaderAndOneBodyRow)
{
    // A count below 2 is raised to 2, the header and one body row, so there is always a row to be
    // current.
    for (int asked : { 0, 1, 2 }) {
        grid.SetRowCount(asked);
        EXPECT_EQ(grid.RowCount(), 2) << "asked for " << asked;
        EXPECT_EQ(grid.Row(), 1) << "asked for " << asked;
    }
}

TEST_F(StringGridTest, NewGridHasACurrentBodyRow)
{
    StringGrid fresh;
    // The starting size is left open beyond this minimum, but the first body row must already be
    // current and selected before any call.
    EXPECT_GE(fresh.RowCount(), 2);
    EXPECT_EQ(fresh.Row(), 1);
    EXPECT_EQ(fresh.currentColumn(), 0);
    EXPECT_TRUE(fresh.selectionModel()->isRowSelected(0, QModelIndex()));
}

TEST_F(StringGridTest, SetRowReportsOnlyAChange)
{
    QSignalSpy spy(&grid, &StringGrid::SelectCell);
    grid.SetRow(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    // Row 3 is current already, so this call sends no signal; just the moves to 3 and back to 1
    // are reported.
    grid.SetRow(3);
    grid.SetRow(1);
    EXPECT_EQ(Reports(spy), (std::vector<Cell> { { 0, 3 }, { 0, 1 } }));
}

TEST_F(StringGridTest, SetRowOutsideTheBodyIsRefused)
{
    grid.SetRow(2);
    QSignalSpy spy(&grid, &StringGrid::SelectCell);
    // Row 0 is the header and row 5 is one past the last. The refusal must leave row 2 current and
    // send nothing.
    for (int row : { -1, 0, 5 })
        EXPECT_THROW(grid.SetRow(row), AppError) << "row " << row;
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(StringGridTest, ShrinkingRowCountMovesAndReportsTheCurrentRow)
{
    // Both counts include the header. With current row 4 and a new count of 3, rows 0 to 2 remain,
    // so the current row becomes 2 and is reported once.
    struct Case {
        int current;
        int newCount;
        int expectedRow; // 0: no report
    };
    const Case cases[] = {
        { 3, 2, 1 }, // only one body row left
        { 4, 3, 2 }, // the last row goes: the new last row
        { 4, 2, 1 }, { 2, 3, 0 }, // the current row stays
        { 2, 4, 0 }, { 2, 9, 0 }, // growing moves nothing
    };
    for (const Case& c : cases) {
        // Brings back five rows, since each case leaves the grid at its own size.
        grid.SetRowCount(5);
        grid.setCurrentCell(c.current - 1, 1);
        ASSERT_EQ(grid.Row(), c.current);
        // Created after the current cell is set, so it records what the resize does and not the
        // preparation. Column 1 is used to show that the column is kept, where a reset would give
        // 0.
        QSignalSpy spy(&grid, &StringGrid::SelectCell);
        grid.SetRowCount(c.newCount);

        const int row = c.expectedRow ? c.expectedRow : c.current;
        EXPECT_EQ(grid.Row(), row) << "row " << c.current << " to count " << c.newCount;
        EXPECT_EQ(grid.currentColumn(), 1) << "row " << c.current << " to count " << c.newCount;
        EXPECT_TRUE(grid.selectionModel()->isRowSelected(row - 1, QModelIndex()))
            << "row " << c.current << " to count " << c.newCount;
        const std::vector<Cell> expected
            = c.expectedRow ? std::vector<Cell> { { 1, c.expectedRow } } : std::vector<Cell> {};
        EXPECT_EQ(Reports(spy), expected) << "row " << c.current << " to count " << c.newCount;
    }
}

TEST_F(StringGridTest, ShrinkingColCountMovesAndReportsTheCurrentColumn)
{
    // Qt's row 1 is grid row 2. Cutting to two columns takes away current column 2, so the cell
    // moves to column 1 in the same row and is reported as 1,2.
    grid.setCurrentCell(1, 2);
    QSignalSpy spy(&grid, &StringGrid::SelectCell);
    grid.SetColCount(2);
    EXPECT_EQ(grid.currentColumn(), 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(Reports(spy), (std::vector<Cell> { { 1, 2 } }));
}

// Clicks and keys need a laid-out window, so the grid is given a size and shown. If it does not
// appear in time, the fatal check in SetUp keeps the test body from running.
class StringGridShownTest : public StringGridTest {
protected:
    void SetUp() override
    {
        StringGridTest::SetUp();
        grid.resize(300, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Gives a point in the viewport's coordinates, which is why the clicks are sent to the
    // viewport and not to the grid. It works for body rows, as the header has no index in the
    // model.
    QPoint CellCentre(int col, int row) const { return grid.visualRect(grid.model()->index(row - 1, col)).center(); }
};

TEST_F(StringGridShownTest, ClickReportsTheClickedCell)
{
    QSignalSpy spy(&grid, &StringGrid::SelectCell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(Reports(spy), (std::vector<Cell> { { 2, 3 }, { 0, 1 } }));
}

TEST_F(StringGridShownTest, KeysMoveAndReportTheCurrentRow)
{
    grid.setFocus();
    QSignalSpy spy(&grid, &StringGrid::SelectCell);
    // Four steps down from row 1 end on the last row; the fourth moves nothing.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    // Three moves down and three up make six reports. The fourth press each way meets the end of
    // the body and adds none, and moving up stops at row 1, below the header.
    EXPECT_EQ(Reports(spy), (std::vector<Cell> { { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 3 }, { 0, 2 }, { 0, 1 } }));
}

TEST_F(StringGridShownTest, CellsCannotBeEdited)
{
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    for (const Cell& cell : std::vector<Cell> { { 0, 1 }, { 2, 4 } })
        EXPECT_FALSE(grid.item(cell.second - 1, cell.first)->flags() & Qt::ItemIsEditable)
            << "cell " << cell.first << "," << cell.second;

    // Neither a double click nor typing opens an editor, on a set cell or an empty one.
    grid.SetRowCount(6);
    for (const Cell& cell : std::vector<Cell> { { 1, 2 }, { 1, 5 } }) {
        const QPoint at = CellCentre(cell.first, cell.second);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClicks(&grid, "zz");
        // Would commit the typed "zz" if an editor had opened, so the cell texts are compared
        // after the loop as well.
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_TRUE(grid.viewport()->findChildren<QLineEdit*>().isEmpty())
            << "editor open on cell " << cell.first << "," << cell.second;
    }
    EXPECT_EQ(grid.Cell(1, 2), "1,2");
    EXPECT_EQ(grid.Cell(1, 5), "");
}

TEST_F(StringGridShownTest, ColumnsKeepTheirWidthAndRowsTheirHeight)
{
    grid.SetColWidth(1, 90);
    EXPECT_EQ(grid.columnWidth(1), 90);
    // Fixed keeps the user from dragging the column to another width.
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(grid.rowHeight(2), 20);
    // Qt's row 1 starts at 20, right after one row of height 20, so no gap is added between rows.
    EXPECT_EQ(grid.visualRect(grid.model()->index(1, 0)).top(), 20);
}

} // namespace
} // namespace tavo
