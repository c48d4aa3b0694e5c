/*
 * Connects keys, wheel and mouse on the two scrolling picture views to the window's commands, and
 * runs those that belong to the single-picture page: walking the folder, full screen and going
 * back. A PictureInput on each view emits the commands; the view's toolbar gets them first, and
 * what it declines on the picture page comes to PicturePageCommand. A walk picks a name and hands
 * it to ViewFolderPicture, so it takes the same path as a view command from the folder page. Both
 * loaders must exist before the connections are made.
 */
#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/FullScreenPage.h"
#include "controls/ImageControl.h"
#include "controls/PictureInput.h"
#include "controls/PictureLoader.h"

#include <QApplication>
#include <QScrollArea>
#include <utility>

namespace tavo {

void TMainForm::ConnectKeyHandlers()
{
    using C = ViewerCommand;
    // The preview's arrows, pages and Home/End stay the scroll box's: the
    // selection list beside it has its own walk, its rows.
    const std::vector<ViewerCommand> viewCommands
        = { C::ZoomIn, C::ZoomOut, C::ActualSize, C::Fit, C::ToggleFit, C::TurnCounterClockwise, C::TurnClockwise };
    std::vector<ViewerCommand> pageCommands = viewCommands;
    // Only the picture page gets these: SelectedViewCommand drops what its toolbar declines, so on
    // the preview they would do nothing.
    pageCommands.insert(pageCommands.end(), { C::Next, C::Previous, C::First, C::Last, C::FullScreen, C::Back });

    auto* pictureInput = new PictureInput(*PicViewScroll, pageCommands);
    connect(pictureInput, &PictureInput::Command, this,
        GuardedSlot([this](ViewerCommand command, QPoint anchor) { PicViewCommand(command, anchor); }));
    connect(pictureInput, &PictureInput::AreaResized, this, GuardedSlot([this] { PicViewAreaResized(); }));
    auto* previewInput = new PictureInput(*SelectedViewScroll, viewCommands);
    connect(previewInput, &PictureInput::Command, this,
        GuardedSlot([this](ViewerCommand command, QPoint anchor) { SelectedViewCommand(command, anchor); }));
    connect(previewInput, &PictureInput::AreaResized, this, GuardedSlot([this] { SelectedViewAreaResized(); }));
    // A command after a load runs on the picture it brought.
    for (const auto& [loader, input] :
        { std::pair(PicLoader.get(), pictureInput), std::pair(PreviewLoader.get(), previewInput) }) {
        // The pointer is copied by an init-capture because a structured binding cannot be captured
        // by its plain name before C++20.
        connect(loader, &PictureLoader::Started, input, [input = input] { input->SetWaiting(true); });
        connect(loader, &PictureLoader::Settled, input, [input = input] { input->SetWaiting(false); });
    }

    FullScreen = new FullScreenPage(*this, { Panel1, Panel5 }, *Splitter1);
    // Page 1 is the single-picture page. Any change to another page leaves full screen, whether it
    // came from a tab, from Back or from a rebuilt folder page.
    connect(Notebook1, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page != 1) {
            FullScreen->Leave();
            return;
        }
        // The keys go to the picture, wherever the focus was (a label
        // clicked in the page now hidden).
        if (!ShowPic->isAncestorOf(QApplication::focusWidget()))
            PicViewScroll->setFocus();
    });
    ShowKeysInHints();
}

// The hints are the form's (translated as it is); their keys are added here.
void TMainForm::ShowKeysInHints()
{
    const std::pair<QToolButton*, ViewerCommand> buttons[] = {
        { PVFitSizeBtn, ViewerCommand::Fit },
        { SVFitSizeBtn, ViewerCommand::Fit },
        { PVFullSizeBtn, ViewerCommand::ActualSize },
        { SVFullSizeBtn, ViewerCommand::ActualSize },
        { PVP90Btn, ViewerCommand::TurnCounterClockwise },
        { SVP90Btn, ViewerCommand::TurnCounterClockwise },
        { PVN90Btn, ViewerCommand::TurnClockwise },
        { SVN90Btn, ViewerCommand::TurnClockwise },
    };
    // Each hint is built from the button's present tooltip, so a second run would start from hints
    // that already carry their keys.
    for (const auto& [button, command] : buttons)
        button->setToolTip(HintWithKeys(button->toolTip(), command));
}

void TMainForm::PicturePageCommand(ViewerCommand command)
{
    switch (command) {
    case ViewerCommand::Next:
        ViewPagePicture(WalkStep::Next);
        break;
    case ViewerCommand::Previous:
        ViewPagePicture(WalkStep::Previous);
        break;
    case ViewerCommand::First:
        ViewPagePicture(WalkStep::First);
        break;
    case ViewerCommand::Last:
        ViewPagePicture(WalkStep::Last);
        break;
    case ViewerCommand::FullScreen:
        ToggleFullScreen();
        break;
    case ViewerCommand::Back:
        // Back undoes one layer at a time: in full screen the first press only leaves it, and the
        // next one returns to the folder page.
        if (PictureFullScreen()) {
            ToggleFullScreen();
        } else {
            TabSet1->SetTabIndex(0);
            IconView->setFocus();
        }
        break;
    default:
        break;
    }
}

void TMainForm::ViewPagePicture(WalkStep step)
{
    const std::string folder = DirectoryListBox1->Directory();
    std::optional<std::string> viewed;
    // The viewed name counts only in its own folder: after viewing x.jpg in /a, a list moved to /b
    // gives the walk no starting name, even if /b has an x.jpg too.
    if (Viewed && Viewed->folder == folder)
        viewed = Viewed->name;
    if (const std::optional<std::string> name = WalkTarget(IconView->CurrentPictures(), viewed, step))
        ViewFolderPicture(*name);
}

void TMainForm::ToggleFullScreen()
{
    // Entering needs the picture page in front; leaving is possible from any page.
    if (!FullScreen->IsOn() && Notebook1->currentIndex() != 1)
        return;
    if (FullScreen->IsOn())
        FullScreen->Leave();
    else
        FullScreen->Enter();
    PicViewScroll->setFocus();
}

bool TMainForm::PictureFullScreen() const
{
    return FullScreen->IsOn();
}

} // namespace tavo
