/*
 * Keeps the list of chosen pictures and what shows it in step: the grid, the totals, the preview
 * and the tick boxes in the folder page. Commands arrive as addresses the page tries to navigate
 * to; they are parsed, cancelled as navigations and run as view, add or remove. Changes to the
 * list redraw the grid first and then go through UpdateSelectionTotals, which also refreshes the
 * ticks. Choosing a grid row starts a load, and the preview fills when that load reports back.
 */
#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/MessageBox.h"
#include "controls/PictureLoader.h"
#include "controls/web/PageTicks.h"
#include "core/base/FileText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"
#include "core/page/FolderPage.h"
#include "core/page/PageCommand.h"
#include "core/selection/SelectionList.h"

namespace tavo {

void TMainForm::ConnectSelectionHandlers()
{
    // A callback rather than a signal: the handler answers through the cancel reference.
    IconView->OnBeforeNavigate2
        = [this](const std::string& url, bool& cancel) { Guarded([&] { IconViewBeforeNavigate2(url, cancel); }); };
    connect(SelectedGrid, &StringGrid::SelectCell, this,
        GuardedSlot([this](int col, int row) { SelectedGridSelectCell(col, row); }));
    connect(RemoveBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { RemoveBtnClick(); }));
    connect(ClearBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { ClearBtnClick(); }));
    // The ticks ask the selection itself through this callback, so no second record of the chosen
    // paths is kept here. UpdateSelectionTotals uses Ticks, so this must run before its first
    // call.
    Ticks = new PageTicks(
        *IconView, [this](const std::vector<std::string>& paths) { return PathsInSelection(Selection, paths); });
}

void TMainForm::IconViewBeforeNavigate2(const std::string& URL, bool& Cancel)
{
    const PageCommand command = ParsePageCommand(URL);
    if (command.action == PageAction::None)
        return;
    // Every address that parses as a command is stopped here, invalid ones included; only None
    // leaves the navigation to go on.
    Cancel = true;
    // The page always belongs to the folder the list shows.
    const std::string folder = DirectoryListBox1->Directory();
    const std::string path = JoinPath(folder, command.name);
    switch (command.action) {
    case PageAction::View:
        // Set before the load and not taken back if it fails, so the next walk starts from the
        // picture asked for.
        Viewed = ViewedPicture { folder, command.name };
        TabSet1->SetTabIndex(1);
        // Read off this thread; the caption and the fit follow a load that
        // succeeds (PicViewLoaded), a newer view replaces it.
        PicLoader->Load(path);
        break;
    case PageAction::Add:
        if (!AddToSelection(command.name, FileSizeOf(path), folder))
            ShowMessage(tr("所選項目已經在選取列表中。"));
        break;
    case PageAction::Remove:
        RemoveFromSelection(command.name, folder);
        break;
    case PageAction::Invalid:
        ShowMessage(
            tr("Viewer Error: Please check the javascript which state in 'C++ function: DriveCombox1Change()'!!"));
        break;
    case PageAction::None:
    case PageAction::Nothing:
        break;
    }
}

void TMainForm::ViewFolderPicture(const std::string& name)
{
    const std::string path = JoinPath(DirectoryListBox1->Directory(), name);
    bool cancel = false;
    // Calls the page's own handler with a view address, so a walk and a click share one path. The
    // cancel answer is ignored because no navigation is under way.
    IconView->OnBeforeNavigate2(ViewCommandAddress(ThumbnailLabel(name, FileSizeOf(path))), cancel);
}

// Leaves the totals and ticks as they were; the caller must run UpdateSelectionTotals afterwards.
void TMainForm::InitSelectionGrid()
{
    Selection.Clear();
    SelectedRow = 0;
    ShowSelection(*SelectedGrid, Selection);
    WriteSelectionHeaders(*SelectedGrid);
}

bool TMainForm::AddToSelection(const std::string& name, std::int64_t size, const std::string& folder)
{
    // A refused entry, such as one already listed, changes neither grid nor totals; the false
    // result brings up the caller's message.
    if (!Selection.Add({ name, folder, size }))
        return false;
    ShowSelection(*SelectedGrid, Selection, Selection.Count());
    UpdateSelectionTotals();
    return true;
}

void TMainForm::RemoveFromSelection(const std::string& name, const std::string& folder)
{
    DeleteSelectionRow(Selection.Find(name, folder));
    UpdateSelectionTotals();
}

void TMainForm::DeleteSelectionRow(int row)
{
    if (Selection.RemoveRow(row))
        ShowSelection(*SelectedGrid, Selection, row);
}

std::string TMainForm::SelectedPath() const
{
    // Rows count from 1 because row 0 is the header. With an empty list, choosing the blank row
    // sets SelectedRow to 1 while Count() is 0, so that case falls through to the grid's texts
    // too.
    if (SelectedRow >= 1 && SelectedRow <= Selection.Count())
        return Selection.Path(SelectedRow);
    // No picture's row (the header row before a choice): the grid's texts.
    return EncodeFileBytes(SelectedGrid->Cell(2, SelectedRow) + QLatin1Char('/') + SelectedGrid->Cell(0, SelectedRow));
}

void TMainForm::UpdateSelectionTotals()
{
    const SelectionTotals totals = CountSelection(Selection);
    SelectedTotalFiles->setText(TotalFilesCaption(totals));
    SelectedTotalSizes->setText(TotalSizesCaption(totals));
    // Every change of the list ends here: the page's boxes follow it.
    Ticks->Show();
}

void TMainForm::SelectedGridSelectCell(int, int ARow)
{
    // A header click keeps the earlier choice, so Remove and the open button still act on that
    // row.
    if (ARow <= 0)
        return;
    SelectedRow = ARow;
    // The blank row of an empty list.
    if (ARow > Selection.Count())
        return;
    // The fit follows the load (SelectedViewLoaded).
    PreviewLoader->Load(Selection.Path(ARow));
}

void TMainForm::RemoveBtnClick()
{
    DeleteSelectionRow(SelectedRow);
    UpdateSelectionTotals();
}

void TMainForm::ClearBtnClick()
{
    InitSelectionGrid();
    // A preview still being read would fill the emptied one.
    PreviewLoader->Drop();
    SelectedView->SetPicture(QImage());
    SelectedViewScroll->repaint();
    // Needed because InitSelectionGrid does not refresh the totals or the page's ticks.
    UpdateSelectionTotals();
}

} // namespace tavo
