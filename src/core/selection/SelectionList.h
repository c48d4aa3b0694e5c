#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// The cells of a grid with one fixed header row, which is all the selection
// list is: row 0 holds the headers, each row below one picture with its name
// (column 0), size text (1) and folder (2). The string grid is one.
class SelectionCells {
public:
    virtual ~SelectionCells() = default;
    virtual int RowCount() const = 0;
    virtual void SetRowCount(int count) = 0;
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString& text) = 0;
};

// Cells hold names and folders as lossless text of their bytes (FileText.h).
// The row of the picture with that name (letter case ignored, whole
// characters) and folder (exactly), wherever it stands; 0 when not listed.
int FindInSelection(const SelectionCells& cells, const std::string& name, const std::string& folder);

// For each path (a folder, "/" and a name), whether the list holds that
// picture by FindInSelection's rule; one pass over the grid, however many.
std::vector<bool> PathsInSelection(const SelectionCells& cells, const std::vector<std::string>& paths);

// Appends the picture, reusing the blank row of an empty list; false when it
// is listed already.
bool AddToSelection(
    SelectionCells& cells, const std::string& name, const std::string& sizeText, const std::string& folder);
// Deletes the picture's row when it is listed.
void RemoveFromSelection(SelectionCells& cells, const std::string& name, const std::string& folder);
// Deletes a data row: the rows below move up; the only data row is blanked.
void DeleteSelectionRow(SelectionCells& cells, int row);
// Every cell of every row blank, the header row's too.
void BlankSelectionCells(SelectionCells& cells);
// The header row's texts.
void WriteSelectionHeaders(SelectionCells& cells);

// The full path of a data row: its folder, "/" and its name.
std::string SelectionPath(const SelectionCells& cells, int row);

// A listed picture, apart from the grid: its row number, name and folder
// (file-system bytes).
struct SelectionRow {
    int row = 0;
    std::string name;
    std::string folder;
};

// The list as the copy takes it: the listed rows in order, and the grid's
// row count with the header row (the copy's progress bar runs up to it).
struct SelectionRows {
    int rowCount = 0;
    std::vector<SelectionRow> rows;
};

// The rows whose name cell is not blank.
SelectionRows ReadSelection(const SelectionCells& cells);

struct SelectionTotals {
    int files = 0;
    std::int64_t bytes = 0;
};
// Counts the listed pictures and adds up their sizes, read from disk now; a
// file that cannot be opened counts and adds 0.
SelectionTotals CountSelection(const SelectionCells& cells);
QString TotalFilesCaption(const SelectionTotals& totals);
QString TotalSizesCaption(const SelectionTotals& totals);

} // namespace tavo
