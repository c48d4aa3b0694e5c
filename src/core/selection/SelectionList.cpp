#include "core/selection/SelectionList.h"

#include "core/base/FileText.h"
#include "core/base/SizeText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <cstdio>

namespace tavo {
namespace {

enum Column { NameColumn = 0, SizeColumn = 1, FolderColumn = 2, Columns = 3 };

} // namespace

int FindInSelection(const SelectionCells& cells, const std::string& name, const std::string& folder)
{
    const QString wantedName = DecodeFileBytes(name);
    const QString wantedFolder = DecodeFileBytes(folder);
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (cells.Cell(NameColumn, row).compare(wantedName, Qt::CaseInsensitive) == 0
            && cells.Cell(FolderColumn, row) == wantedFolder)
            return row;
    }
    return 0;
}

std::vector<bool> PathsInSelection(const SelectionCells& cells, const std::vector<std::string>& paths)
{
    // Folded as the case-blind comparison folds, one character at a time.
    QHash<QString, QSet<QString>> listed;
    for (int row = 1; row < cells.RowCount(); ++row) {
        const QString name = cells.Cell(NameColumn, row);
        if (!name.isEmpty())
            listed[cells.Cell(FolderColumn, row)].insert(name.toCaseFolded());
    }
    std::vector<bool> found;
    found.reserve(paths.size());
    for (const std::string& path : paths) {
        // JoinPath's inverse: a name holds no "/".
        const std::size_t slash = path.rfind('/');
        const auto names
            = slash == std::string::npos ? listed.constEnd() : listed.constFind(DecodeFileBytes(path.substr(0, slash)));
        found.push_back(
            names != listed.constEnd() && names->contains(DecodeFileBytes(path.substr(slash + 1)).toCaseFolded()));
    }
    return found;
}

bool AddToSelection(
    SelectionCells& cells, const std::string& name, const std::string& sizeText, const std::string& folder)
{
    if (FindInSelection(cells, name, folder) != 0)
        return false;
    if (!cells.Cell(NameColumn, cells.RowCount() - 1).isEmpty())
        cells.SetRowCount(cells.RowCount() + 1);
    const int last = cells.RowCount() - 1;
    cells.SetCell(NameColumn, last, DecodeFileBytes(name));
    cells.SetCell(SizeColumn, last, QString::fromStdString(sizeText));
    cells.SetCell(FolderColumn, last, DecodeFileBytes(folder));
    return true;
}

void RemoveFromSelection(SelectionCells& cells, const std::string& name, const std::string& folder)
{
    if (const int row = FindInSelection(cells, name, folder))
        DeleteSelectionRow(cells, row);
}

void DeleteSelectionRow(SelectionCells& cells, int row)
{
    if (row < 1 || row >= cells.RowCount())
        return;
    if (cells.RowCount() > 2) {
        for (int below = row; below + 1 < cells.RowCount(); ++below) {
            for (int col = 0; col < Columns; ++col)
                cells.SetCell(col, below, cells.Cell(col, below + 1));
        }
        cells.SetRowCount(cells.RowCount() - 1);
    } else {
        for (int col = 0; col < Columns; ++col)
            cells.SetCell(col, row, QString());
    }
}

void BlankSelectionCells(SelectionCells& cells)
{
    for (int row = 0; row < cells.RowCount(); ++row) {
        for (int col = 0; col < Columns; ++col)
            cells.SetCell(col, row, QString());
    }
}

void WriteSelectionHeaders(SelectionCells& cells)
{
    cells.SetCell(NameColumn, 0, QCoreApplication::translate("SelectionList", "檔案名稱"));
    cells.SetCell(SizeColumn, 0, QCoreApplication::translate("SelectionList", "大小"));
    cells.SetCell(FolderColumn, 0, QCoreApplication::translate("SelectionList", "所在路徑"));
}

std::string SelectionPath(const SelectionCells& cells, int row)
{
    return JoinPath(EncodeFileBytes(cells.Cell(FolderColumn, row)), EncodeFileBytes(cells.Cell(NameColumn, row)));
}

SelectionRows ReadSelection(const SelectionCells& cells)
{
    SelectionRows listed;
    listed.rowCount = cells.RowCount();
    for (int row = 1; row < cells.RowCount(); ++row) {
        const QString name = cells.Cell(NameColumn, row);
        if (!name.isEmpty())
            listed.rows.push_back({ row, EncodeFileBytes(name), EncodeFileBytes(cells.Cell(FolderColumn, row)) });
    }
    return listed;
}

SelectionTotals CountSelection(const SelectionCells& cells)
{
    SelectionTotals totals;
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (cells.Cell(NameColumn, row).isEmpty())
            continue;
        ++totals.files;
        totals.bytes += FileSizeOf(SelectionPath(cells, row));
    }
    return totals;
}

QString TotalFilesCaption(const SelectionTotals& totals)
{
    return QCoreApplication::translate("SelectionList", "現選取了 %n 個檔案", nullptr, totals.files);
}

QString TotalSizesCaption(const SelectionTotals& totals)
{
    return QCoreApplication::translate("SelectionList", "大小： %1")
        .arg(QString::fromStdString(MegabytesText(totals.bytes)));
}

} // namespace tavo
