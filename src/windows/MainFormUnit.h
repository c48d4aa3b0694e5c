#pragma once

#include "controls/FullScreenPage.h"
#include "core/page/PageWalk.h"
#include "core/page/ThumbnailPage.h"
#include "core/pictures/ViewerKeys.h"
#include "core/selection/SelectionList.h"
#include "core/settings/SettingsFile.h"
#include "ui_MainFormUnit.h"
#include "windows/WindowPlaceKeeper.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavo {

class PageTicks;
class PictureLoader;
namespace test {
struct MainFormControls;
}

// The main window. Its controls come from MainFormUnit.ui under their form
// names, private to it; its handlers tie them together and call the
// program's logic.
class TMainForm : public QWidget, private Ui::TMainForm {
    Q_OBJECT
    // The tests reach the controls as a user does (tests/support).
    friend struct test::MainFormControls;

public:
    // Builds the window (the constructor) and then runs its created event,
    // whose errors are reported like any handler's. A start folder (from the
    // command line) stands in for the settings' one for this run.
    static std::unique_ptr<TMainForm> Create(const std::string& startFolder = {});
    ~TMainForm() override;

    void FormCreate();
    void FormClose();
    void TabSet1Change(int NewTab, bool& AllowChange);
    void DriveComboBox1Change();
    void DirectoryListBox1Change();

    // The thumbnail page of the folder list's folder, in the web view.
    void BuildFolderPage();
    // Takes the settings from the settings file as read at start and puts
    // the window on the start folder, or on startFolder when one is given.
    void LoadSettings(const IniFile& settingsFile, const std::string& startFolder = {});
    // Views a picture of the folder list's folder as a click on its label does.
    void ViewFolderPicture(const std::string& name);

    const ViewerSettings& Settings() const { return Viewer; }
    // The settings dialog's save; a per-row value below 1 is taken as 3.
    void SetSettings(const ViewerSettings& settings);

    // The selection list and the page commands (MainFormSelection.cpp).
    void IconViewBeforeNavigate2(const std::string& URL, bool& Cancel);
    void InitSelectionGrid();
    bool AddToSelection(const std::string& name, std::int64_t size, const std::string& folder);
    void RemoveFromSelection(const std::string& name, const std::string& folder);
    void DeleteSelectionRow(int row);
    void UpdateSelectionTotals();
    void SelectedGridSelectCell(int ACol, int ARow);
    void RemoveBtnClick();
    void ClearBtnClick();
    int SelectedRowNumber() const { return SelectedRow; }
    const SelectionList& SelectedPictures() const { return Selection; }

    // The two dialogs (MainFormDialogs.cpp).
    void SetupBtnClick();
    void CopyBtnClick();

    // The picture pages' toolbars (MainFormPictures.cpp).
    void PVOpenAppBtnClick();
    void PVFitSizeBtnClick();
    void PVFullSizeBtnClick();
    void PVP90BtnClick();
    void PVN90BtnClick();
    void SVOpenAppBtnClick();
    void SVFitSizeBtnClick();
    void SVFullSizeBtnClick();
    void SVP90BtnClick();
    void SVN90BtnClick();

    // Keys, wheel and mouse on the two picture views: zoom, fit and turns as
    // the buttons (MainFormPictures.cpp); on the picture page also the walk
    // through the thumbnail page and full screen (MainFormKeys.cpp).
    void PicViewCommand(ViewerCommand command, QPoint anchor);
    void SelectedViewCommand(ViewerCommand command, QPoint anchor);
    // Views the picture a step through the thumbnail page goes to from the one
    // viewed last, as a click on its label does; at either end nothing.
    void ViewPagePicture(WalkStep step);
    void ToggleFullScreen();
    bool PictureFullScreen() const;
    // A picture the page or the preview asked for is still being read.
    bool PicturesLoading() const;

private:
    void ConnectKeyHandlers();
    void ShowKeysInHints();
    void PicturePageCommand(ViewerCommand command);
    // The picture pages' loads (off this thread) and their outcomes; a
    // fitted picture fitted again when its view changes its size
    // (MainFormPictures.cpp).
    void ConnectPictureLoads();
    void PicViewLoaded(const std::string& path, const QImage& picture);
    void SelectedViewLoaded(const QImage& picture);
    void PicViewAreaResized();
    void SelectedViewAreaResized();

    // What the thumbnail page's view action named last, loaded or not: the
    // walk through the page goes on from there.
    std::optional<ViewedPicture> Viewed;
    FullScreenPage* FullScreen = nullptr; // a child of the window
    // Gone before the controls their outcomes go to.
    std::unique_ptr<PictureLoader> PicLoader;
    std::unique_ptr<PictureLoader> PreviewLoader;

protected:
    explicit TMainForm(QWidget* parent = nullptr, const std::string& startFolder = {});
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyDesignedLook();
    void ConnectHandlers();
    void ConnectPictureHandlers();
    void ConnectDialogHandlers();
    void ConnectSelectionHandlers();
    // The path of the row SelectedRow names, which the preview's open button
    // opens.
    std::string SelectedPath() const;

    std::unique_ptr<tavo::PageLines> PageLines;
    ViewerSettings Viewer;
    // The selection list; SelectedGrid shows it.
    SelectionList Selection;
    int SelectedRow = 0;
    PageTicks* Ticks = nullptr;
    // Panel1's designed width: the splitter's place unless one is remembered.
    static constexpr int DesignedLeftPanel = 147;
    // Where the window opens, and its place kept at close, in the settings
    // file read at start.
    WindowPlaceKeeper Place { SettingsFilePath() };
};

} // namespace tavo
