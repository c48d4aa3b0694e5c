#pragma once

#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// A listed picture: its name and its folder as the file system's bytes, and
// its size when it was ticked, which the list shows (the totals read the file
// again).
struct SelectedPicture {
    std::string name;
    std::string folder;
    std::int64_t size = 0;
};

// A listed picture as the copy takes it: its row number, name and folder.
struct SelectionRow {
    int row = 0;
    std::string name;
    std::string folder;
};

// The list as the copy takes it: the listed rows in order, and the list's
// row count with the header row and, for an empty list, its blank row (the
// copy's progress bar runs up to it).
struct SelectionRows {
    int rowCount = 0;
    std::vector<SelectionRow> rows;
};

// The selection list: pictures ticked on the pages of any folders, in the
// order they came. Rows are numbered from 1, as the list shows them and the
// copy names its files; 0 is no row. A picture is a name (letter case
// ignored, whole characters) in a folder (byte for byte), listed once.
class SelectionList {
public:
    // Appends the picture; false, and nothing changes, when it is listed.
    bool Add(SelectedPicture picture);
    // Deletes the picture's row; its row number, or 0 when it is not listed.
    int Remove(const std::string& name, const std::string& folder);
    // Deletes a row, the rows below moving up; false for a row not listed.
    bool RemoveRow(int row);
    void Clear();

    int Count() const { return static_cast<int>(pictures_.size()); }
    // The picture of a row, 1 to Count().
    const SelectedPicture& At(int row) const;
    // The row of that picture, wherever it stands; 0 when it is not listed.
    int Find(const std::string& name, const std::string& folder) const;
    // The full path of a row: its folder, "/" and its name.
    std::string Path(int row) const;
    SelectionRows Rows() const;

    // Whether a picture of that folder and name is listed.
    bool Holds(const std::string& folder, const std::string& name) const;

private:
    // Each row's key (folder and case-folded name), and the set of them.
    std::vector<QString> keys_;
    QSet<QString> listed_;
    std::vector<SelectedPicture> pictures_;
};

// For each path (a folder, "/" and a name), whether the list holds that
// picture: the list's own rule, which Add keeps.
std::vector<bool> PathsInSelection(const SelectionList& list, const std::vector<std::string>& paths);

// The texts of the list's three columns (name, size, folder): the header
// row's, and a picture's row's, its size as "%.1lfkb".
std::array<QString, 3> SelectionHeaderTexts();
std::array<QString, 3> SelectionRowTexts(const SelectedPicture& picture);

struct SelectionTotals {
    int files = 0;
    std::int64_t bytes = 0;
};
// Counts the listed pictures and adds up their sizes, read from disk now; a
// file that cannot be opened counts and adds 0.
SelectionTotals CountSelection(const SelectionList& list);
QString TotalFilesCaption(const SelectionTotals& totals);
QString TotalSizesCaption(const SelectionTotals& totals);

} // namespace tavo
