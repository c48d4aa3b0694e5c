#pragma once

#include "core/selection/SelectionList.h"

#include <QTableWidget>

namespace tavo {

// The string grid: columns and rows of text cells whose row 0 is the fixed
// header row, so row numbers mean what they mean in a grid with one fixed row
// (row 1 is the first body row). Whole rows are selected; nothing is edited.
// SelectCell reports every change of the current cell (by the user, by the
// program, or by itself when a shrinking row count moves the current row).
class StringGrid : public QTableWidget, public SelectionCells {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    // Counts the header row too: a grid with a header and one body row has 2.
    int RowCount() const override;
    // At least 2 (the header and one body row), as with one fixed row.
    void SetRowCount(int count) override;

    QString Cell(int col, int row) const override;
    void SetCell(int col, int row, const QString& text) override;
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

} // namespace tavo
