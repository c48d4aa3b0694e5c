#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/Glyphs.h"
#include "controls/MessageBox.h"
#include "controls/PictureLoader.h"
#include "controls/RightAnchor.h"
#include "controls/web/PageLoader.h"
#include "core/base/AppError.h"
#include "core/files/IniFile.h"
#include "core/files/Volumes.h"
#include "core/page/FolderPage.h"
#include "core/settings/SharedThumbnailSetting.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QSignalBlocker>

namespace tavo {

std::unique_ptr<TMainForm> TMainForm::Create(const std::string& startFolder)
{
    std::unique_ptr<TMainForm> form(new TMainForm(nullptr, startFolder));
    Guarded([&] { form->FormCreate(); });
    return form;
}

TMainForm::TMainForm(QWidget* parent, const std::string& startFolder)
    : QWidget(parent)
{
    setupUi(this);
    // Both controls choose among the same volumes: a volume mounted between
    // their two listings would otherwise be unknown to the box when the
    // settings move it to the folder list's volume.
    const std::vector<std::string> volumes = ListUserVolumes();
    DriveComboBox1->SetVolumes(volumes);
    DirectoryListBox1->SetVolumes(volumes);
    ApplyDesignedLook();
    // Read once, for every setting it holds: each open of a file named like
    // it is another chance for it to hang or change between readers.
    const IniFile settingsFile = ReadSettingsFile(Place.SettingsPath());
    IconView->SetWritesSharedThumbnails(WritesSharedThumbnails(settingsFile));
    // The left panel keeps its controls whole: the drive box and the gear
    // end at its right edge.
    Panel1->setMinimumWidth(Panel2->childrenRect().right() + 1);
    // Created before its place is fitted: the platform may know its frame.
    create();
    Place.Apply(*this, *Splitter1, settingsFile, DesignedLeftPanel);
    ConnectHandlers();

    Viewer.DefaultFolder.clear();
    DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
    PageLines = std::make_unique<tavo::PageLines>();
    // The engine starts while the settings are read and the start folder is
    // scanned; the folder page's hand-over waits for it.
    IconView->Loader().ShowFirstPage(EmptyPage());
    LoadSettings(settingsFile, startFolder);
}

TMainForm::~TMainForm() = default;

// What the form file cannot hold: the drawn glyphs, the window's designed
// place (its state and a remembered place come after, WindowPlaceKeeper), the
// splitters' first sizes and the grid's columns.
void TMainForm::ApplyDesignedLook()
{
    move(210, 107);
    Splitter1->setSizes({ DesignedLeftPanel, 618 });
    Splitter2->setSizes({ 238, 374 });
    RightAnchor::Attach(FileDescript);
    // The scroll boxes' own colour shows around a picture.
    PicView->setAutoFillBackground(false);
    SelectedView->setAutoFillBackground(false);

    Image1->SetPicture(BannerPicture());
    SetupBtn->setIcon(QPixmap::fromImage(GearGlyph()));
    CopyBtn->setIcon(QPixmap::fromImage(TwoPagesGlyph()));
    RemoveBtn->setIcon(QPixmap::fromImage(DarkRedCrossGlyph()));
    ClearBtn->setIcon(QPixmap::fromImage(BlankPageGlyph()));
    const QPixmap pencil = QPixmap::fromImage(PencilOnNotePadGlyph());
    const QPixmap turnLeft = QPixmap::fromImage(TurnLeftGlyph());
    const QPixmap turnRight = QPixmap::fromImage(TurnRightGlyph());
    for (QToolButton* button : { PVOpenAppBtn, SVOpenAppBtn }) {
        // Larger than its button: drawn centred and unscaled, its middle shows.
        button->setIcon(pencil);
        button->setIconSize(pencil.size());
    }
    for (QToolButton* button : { PVP90Btn, SVP90Btn })
        button->setIcon(turnLeft);
    for (QToolButton* button : { PVN90Btn, SVN90Btn })
        button->setIcon(turnRight);
    for (QToolButton* button : { SetupBtn, CopyBtn, RemoveBtn, ClearBtn, PVP90Btn, SVP90Btn, PVN90Btn, SVN90Btn })
        button->setIconSize(button->icon().availableSizes().value(0, QSize(16, 16)));

    SelectedGrid->SetColCount(3);
    SelectedGrid->SetRowCount(2);
    SelectedGrid->SetColWidth(0, 128);
    SelectedGrid->SetColWidth(1, 64);
    SelectedGrid->SetColWidth(2, 320);
}

void TMainForm::ConnectHandlers()
{
    connect(TabSet1, &TabSet::Change, this,
        [this](int newTab, bool& allowChange) { Guarded([&] { TabSet1Change(newTab, allowChange); }); });
    connect(DriveComboBox1, &DriveComboBox::Change, this, GuardedSlot([this] { DriveComboBox1Change(); }));
    connect(DirectoryListBox1, &DirectoryListBox::Change, this, GuardedSlot([this] { DirectoryListBox1Change(); }));
    ConnectPictureHandlers();
    ConnectDialogHandlers();
    ConnectSelectionHandlers();
}

void TMainForm::SetSettings(const ViewerSettings& settings)
{
    Viewer = settings;
    Viewer.ThumbsPerRow = SettingNumberOr(settings.ThumbsPerRow, ViewerSettings().ThumbsPerRow);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    Place.Keep(*this, *Splitter1);
    Guarded([this] { FormClose(); });
    event->accept();
}

void TMainForm::FormCreate()
{
    InitSelectionGrid();
    UpdateSelectionTotals();
}

void TMainForm::FormClose()
{
    PageLines.reset();
}

void TMainForm::TabSet1Change(int NewTab, bool&)
{
    Notebook1->setCurrentIndex(NewTab);
}

void TMainForm::DriveComboBox1Change()
{
    DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
}

void TMainForm::DirectoryListBox1Change()
{
    BuildFolderPage();
}

void TMainForm::BuildFolderPage()
{
    if (!PageLines)
        return; // not yet built, or the window has closed
    PageLines->clear();
    TabSet1->SetTabIndex(0);
    const std::optional<std::string> problem = WriteFolderPage(*PageLines, DirectoryListBox1->Directory(), Viewer);
    // A folder that cannot be listed is reported and shown empty; the
    // program goes on, with the user's selection list.
    if (problem)
        ShowMessage(QString::fromStdString(*problem));
    IconView->Loader().ShowPage(PageLines->TakePage());
}

void TMainForm::LoadSettings(const IniFile& settingsFile, const std::string& startFolder)
{
    const StoredSettings stored = ReadSettings(settingsFile);
    Viewer = stored.settings;
    {
        // Each move of the folder list raises its change, and each change
        // would scan the folder and hand its page over again: the page is
        // built once, below. The drive box keeps its signals, so it knows
        // the volume it shows; its change only puts the list on the list's
        // own volume, which costs nothing.
        const QSignalBlocker quietList(DirectoryListBox1);
        try {
            DirectoryListBox1->SetDirectory(startFolder.empty() ? stored.DefaultPath : startFolder);
        } catch (const AppError&) {
            // A start folder that cannot be entered: start where the program
            // was started, as without one.
        }
        DriveComboBox1->SetDrive(DirectoryListBox1->Drive());
        DirectoryListBox1->Update();
    }
    DirectoryListBox1->repaint();
    BuildFolderPage();
}

} // namespace tavo
