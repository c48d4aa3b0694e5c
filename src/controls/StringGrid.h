#pragma once

#include "core/selection/SelectionList.h"

#include <QTableWidget>

namespace tavo {

// The string grid: columns and rows of text cells whose row 0 is the fixed
// header row, so row numbers mean what they mean in a grid with one fixed row
// (row 1 is the first body row). Whole rows are selected; nothing is edited.
// SelectCell reports every change of the current cell (by the user, by the
// program, or by itself when a shrinking row count moves the current row).
class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    // Counts the header row too: a grid with a header and one body row has 2.
    int RowCount() const;
    // At least 2 (the header and one body row), as with one fixed row.
    void SetRowCount(int count);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    void SetColWidth(int col, int width);

    // The current row, 1 or more (the header row is never current).
    int Row() const;
    void SetRow(int row);

signals:
    void SelectCell(int col, int row);

private:
    void SetColCountNow(int count);
    void KeepCurrentCell();
    void Report(int col, int row);

    // Set while rows or columns come and go; Qt reports passing states then.
    bool restructuring_ = false;
    // The current cell last reported by SelectCell.
    int reportedCol_ = 0;
    int reportedRow_ = 1;
};

// The selection list in a grid of three columns: a row per picture, or the
// blank row of an empty list. The rows above `from` show theirs already.
// The rows are written before the grid drops the ones left over, so a row it
// then moves to and reports shows its picture.
void ShowSelection(StringGrid& grid, const SelectionList& list, int from = 1);
// The header row's texts.
void WriteSelectionHeaders(StringGrid& grid);

} // namespace tavo
