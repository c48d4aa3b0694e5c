#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/MessageBox.h"
#include "controls/PictureLoader.h"
#include "controls/web/PageTicks.h"
#include "core/base/FileText.h"
#include "core/base/SizeText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"
#include "core/page/FolderPage.h"
#include "core/page/PageCommand.h"
#include "core/selection/SelectionList.h"

namespace tavo {

void TMainForm::ConnectSelectionHandlers()
{
    IconView->OnBeforeNavigate2
        = [this](const std::string& url, bool& cancel) { Guarded([&] { IconViewBeforeNavigate2(url, cancel); }); };
    connect(SelectedGrid, &StringGrid::SelectCell, this,
        GuardedSlot([this](int col, int row) { SelectedGridSelectCell(col, row); }));
    connect(RemoveBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { RemoveBtnClick(); }));
    connect(ClearBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { ClearBtnClick(); }));
    Ticks = new PageTicks(
        *IconView, [this](const std::vector<std::string>& paths) { return PathsInSelection(*SelectedGrid, paths); });
}

void TMainForm::IconViewBeforeNavigate2(const std::string& URL, bool& Cancel)
{
    const PageCommand command = ParsePageCommand(URL);
    if (command.action == PageAction::None)
        return;
    Cancel = true;
    // The page always belongs to the folder the list shows.
    const std::string folder = DirectoryListBox1->Directory();
    const std::string path = JoinPath(folder, command.name);
    switch (command.action) {
    case PageAction::View:
        Viewed = ViewedPicture { folder, command.name };
        TabSet1->SetTabIndex(1);
        // Read off this thread; the caption and the fit follow a load that
        // succeeds (PicViewLoaded), a newer view replaces it.
        PicLoader->Load(path);
        break;
    case PageAction::Add:
        if (!AddToSelection(command.name, SizeText(FileSizeOf(path)), folder))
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
    IconView->OnBeforeNavigate2(ViewCommandAddress(ThumbnailLabel(name, FileSizeOf(path))), cancel);
}

void TMainForm::InitSelectionGrid()
{
    BlankSelectionCells(*SelectedGrid);
    SelectedRow = 0;
    SelectedGrid->SetRowCount(2);
    WriteSelectionHeaders(*SelectedGrid);
}

bool TMainForm::AddToSelection(const std::string& name, const std::string& sizeText, const std::string& folder)
{
    if (!tavo::AddToSelection(*SelectedGrid, name, sizeText, folder))
        return false;
    UpdateSelectionTotals();
    return true;
}

void TMainForm::RemoveFromSelection(const std::string& name, const std::string& folder)
{
    tavo::RemoveFromSelection(*SelectedGrid, name, folder);
    UpdateSelectionTotals();
}

void TMainForm::DeleteSelectionRow(int row)
{
    tavo::DeleteSelectionRow(*SelectedGrid, row);
}

void TMainForm::UpdateSelectionTotals()
{
    const SelectionTotals totals = CountSelection(*SelectedGrid);
    SelectedTotalFiles->setText(TotalFilesCaption(totals));
    SelectedTotalSizes->setText(TotalSizesCaption(totals));
    // Every change of the list ends here: the page's boxes follow it.
    Ticks->Show();
}

void TMainForm::SelectedGridSelectCell(int, int ARow)
{
    if (ARow <= 0)
        return;
    SelectedRow = ARow;
    if (SelectedGrid->Cell(0, ARow).isEmpty())
        return;
    // The fit follows the load (SelectedViewLoaded).
    PreviewLoader->Load(SelectionPath(*SelectedGrid, ARow));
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
    UpdateSelectionTotals();
}

} // namespace tavo
