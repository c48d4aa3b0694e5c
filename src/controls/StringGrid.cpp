/*
 * Presents a QTableWidget as a grid whose row 0 is the horizontal header, so grid row r is table
 * row r - 1 and row counts include the header. Changes to the number of rows or columns run with
 * restructuring_ set, which mutes the table's own current-cell signal; KeepCurrentCell then
 * restores a current, selected cell. Report is the single place SelectCell is emitted from, and it
 * drops repeats. The free functions at the end fill such a grid from a selection list.
 */
#include "controls/StringGrid.h"

#include "core/base/AppError.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidgetItem>
#include <QtGlobal>
#include <algorithm>

namespace tavo {

namespace {

constexpr int kDefaultColCount = 5;
constexpr int kDefaultRowCount = 5;
constexpr int kDefaultColWidth = 64;
constexpr int kRowHeight = 20;

constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// The caller hands the new item to the table, which takes ownership.
QTableWidgetItem* NewCell(const QString& text = QString())
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(kCellFlags);
    return item;
}

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    // Items Qt makes on its own must not be editable either.
    setItemPrototype(NewCell());

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // The header plays the fixed row: it looks like one, is as high as one
    // and does nothing when clicked.
    QHeaderView* header = horizontalHeader();
    // Lowered from the style's minimum, which would otherwise widen narrow columns.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(kDefaultColWidth);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFixedHeight(kRowHeight);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // Row and column are -1 when the table has no current cell; while restructuring, the
        // intermediate cells Qt passes through are not reported.
        if (restructuring_ || row < 0 || col < 0)
            return;
        Report(col, row + 1);
    });

    restructuring_ = true;
    SetColCountNow(kDefaultColCount);
    setRowCount(kDefaultRowCount - 1);
    restructuring_ = false;
    KeepCurrentCell();
}

int StringGrid::ColCount() const
{
    return columnCount();
}

void StringGrid::SetColCount(int count)
{
    restructuring_ = true;
    SetColCountNow(qMax(1, count));
    restructuring_ = false;
    KeepCurrentCell();
}

int StringGrid::RowCount() const
{
    return rowCount() + 1;
}

void StringGrid::SetRowCount(int count)
{
    restructuring_ = true;
    // At least the header and one body row remain: a count of 0 or 1 gives one table row, a count
    // of 10 gives nine.
    setRowCount(qMax(2, count) - 1);
    restructuring_ = false;
    KeepCurrentCell();
}

// Positions outside the grid and cells that never got an item both read as empty text.
QString StringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return QString();
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

// Writes outside the grid are ignored, so rows must be added before they are filled. Items are
// made on the first write and reused afterwards.
void StringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return;
    QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (cell)
        cell->setText(text);
    else if (row == 0)
        setHorizontalHeaderItem(col, NewCell(text));
    else
        setItem(row - 1, col, NewCell(text));
}

void StringGrid::SetColWidth(int col, int width)
{
    setColumnWidth(col, width);
}

// Gives 0, the header's row, when there is no current cell.
int StringGrid::Row() const
{
    return currentRow() + 1;
}

void StringGrid::SetRow(int row)
{
    // A grid refuses a row it does not have rather than picking another one.
    if (row < 1 || row >= RowCount())
        throw AppError(tr("Grid index out of range").toStdString());
    if (row == Row())
        return;
    // The column is kept, or becomes 0 if there was none. The table's signal then leads to Report.
    setCurrentCell(row - 1, qMax(0, currentColumn()));
}

// Callers set restructuring_ around this and call KeepCurrentCell afterwards; count must be at
// least 1.
void StringGrid::SetColCountNow(int count)
{
    const int old = columnCount();
    setColumnCount(count);
    // Without an item Qt labels a header section with its number; a new
    // header cell is empty like any other new cell.
    for (int col = old; col < count; ++col)
        setHorizontalHeaderItem(col, NewCell());
}

void StringGrid::KeepCurrentCell()
{
    // Removing the current row or column can leave no current cell, or a
    // current cell outside the selection; the grid always has one, selected.
    int row = currentRow();
    int col = currentColumn();
    if (row < 0 || col < 0) {
        // Goes back to the last reported place, clamped to what is left: with row 9 reported and
        // four table rows remaining, 8 is cut to 3, which is grid row 4. The clamp needs at least
        // one row and one column, which both setters ensure.
        row = qBound(0, reportedRow_ - 1, rowCount() - 1);
        col = qBound(0, reportedCol_, columnCount() - 1);
        setCurrentCell(row, col);
    }
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), current.parent()))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Catches a current cell that moved while the signal was muted. If setCurrentCell has just
    // reported the same cell, Report ignores this call.
    Report(currentColumn(), currentRow() + 1);
}

void StringGrid::Report(int col, int row)
{
    if (col < 0 || row < 1 || (col == reportedCol_ && row == reportedRow_))
        return;
    // Stored before emitting, so a slot that moves the current cell again is compared with this
    // position and not the previous one.
    reportedCol_ = col;
    reportedRow_ = row;
    emit SelectCell(col, row);
}

// Rewrites the grid from row from downwards; rows above it keep their texts, so they must still
// match the list. An empty list leaves the header and one blank row, three entries give four rows.
void ShowSelection(StringGrid& grid, const SelectionList& list, int from)
{
    const int rows = std::max(2, list.Count() + 1);
    // Grown before filling, since SetCell ignores rows the grid lacks.
    if (rows > grid.RowCount())
        grid.SetRowCount(rows);
    for (int row = std::max(1, from); row < rows; ++row) {
        const std::array<QString, 3> texts
            = row <= list.Count() ? SelectionRowTexts(list.At(row)) : std::array<QString, 3>();
        for (int col = 0; col < int(texts.size()); ++col)
            grid.SetCell(col, row, texts[std::size_t(col)]);
    }
    // Surplus rows go last, so a SelectCell caused by removing the current row finds the new texts
    // in place.
    grid.SetRowCount(rows);
}

void WriteSelectionHeaders(StringGrid& grid)
{
    const std::array<QString, 3> texts = SelectionHeaderTexts();
    for (int col = 0; col < int(texts.size()); ++col)
        grid.SetCell(col, 0, texts[std::size_t(col)]);
}

} // namespace tavo
