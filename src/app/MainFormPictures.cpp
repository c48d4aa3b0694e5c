/*
 * Runs two picture toolbars, one for PicView and one for SelectedView, through one set of helpers.
 * A click passes a guarded slot to its handler, which gives the pane's own control and scroll box
 * to the shared helper. A turn puts a new, rotated image into the control and then clicks that
 * pane's fit button, because the proportions have changed. Both panes show a turn's progress on
 * the single bar PB.
 */
#include "app/MainFormUnit.h"

#include "platform/ErrorGuard.h"
#include "platform/FileText.h"
#include "platform/ImageControl.h"
#include "platform/MessageBox.h"
#include "viewer/AssociatedProgram.h"
#include "viewer/FitArithmetic.h"
#include "viewer/QuarterTurn.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace tavo {

namespace {

// Sizes the control to show its whole picture in the part of the scroll box
// that is visible now, without the scroll bars that are showing.
void FitPicture(ImageControl& control, QScrollArea& scrollBox)
{
    const QImage& picture = control.Picture();
    // Without a picture there are no proportions to fit, so the control keeps its size and both
    // switches.
    if (picture.isNull())
        return;
    const QSize area = scrollBox.viewport()->size();
    control.SetAutoSize(false);
    control.SetStretch(true);
    control.resize(FittedSize(picture.width(), picture.height(), area.width(), area.height()));
}

// Sets the two switches the opposite way from FitPicture and computes no size itself, leaving that
// to the control's auto-size.
void ShowActualSize(ImageControl& control)
{
    control.SetStretch(false);
    control.SetAutoSize(true);
    control.update();
}

void Turn(ImageControl& control, QProgressBar& bar, TurnDirection direction)
{
    const QImage& picture = control.Picture();
    if (picture.isNull())
        return;
    // The bar counts columns of the unturned picture: 4000 for one of 4000 by 3000. The value goes
    // back to 0 first, so a larger count from an earlier turn is gone before the range shrinks.
    bar.setValue(0);
    bar.setMaximum(picture.width());
    // The control keeps its picture until the turned one is complete.
    QImage turned = QuarterTurn(picture, direction, [&bar](int column) { bar.setValue(column); });
    control.SetPicture(std::move(turned));
}

void TurnCounterClockwise(ImageControl& control, QProgressBar& bar)
{
    Turn(control, bar, TurnDirection::CounterClockwise);
}

void TurnClockwise(ImageControl& control, QProgressBar& bar)
{
    Turn(control, bar, TurnDirection::Clockwise);
}

void OpenInAssociatedProgram(const std::string& path)
{
    // An empty message means there is nothing to tell the user.
    const QString message = ShellResultMessage(OpenWithDefaultProgram(path));
    if (!message.isEmpty())
        ShowMessage(message);
}

} // namespace

// Must run once per form: a second call would connect every button twice, and one click on a turn
// button would then turn the picture twice.
void TMainForm::ConnectPictureHandlers()
{
    connect(PVOpenAppBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { PVOpenAppBtnClick(); }));
    connect(PVFitSizeBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { PVFitSizeBtnClick(); }));
    connect(PVFullSizeBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { PVFullSizeBtnClick(); }));
    connect(PVP90Btn, &QToolButton::clicked, this, GuardedSlot([this](bool) { PVP90BtnClick(); }));
    connect(PVN90Btn, &QToolButton::clicked, this, GuardedSlot([this](bool) { PVN90BtnClick(); }));
    connect(SVOpenAppBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SVOpenAppBtnClick(); }));
    connect(SVFitSizeBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SVFitSizeBtnClick(); }));
    connect(SVFullSizeBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SVFullSizeBtnClick(); }));
    connect(SVP90Btn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SVP90BtnClick(); }));
    connect(SVN90Btn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SVN90BtnClick(); }));
}

// The label's text is used as the path itself, so it has to hold the full path and nothing else.
void TMainForm::PVOpenAppBtnClick()
{
    OpenInAssociatedProgram(EncodeFileBytes(FileDescript->text()));
}

void TMainForm::PVFitSizeBtnClick()
{
    FitPicture(*PicView, *PicViewScroll);
}

void TMainForm::PVFullSizeBtnClick()
{
    ShowActualSize(*PicView);
}

void TMainForm::PVP90BtnClick()
{
    TurnCounterClockwise(*PicView, *PB);
    // Clicking the button, not calling the handler, sends the fit through its own guarded slot; Qt
    // ignores the click while the button is disabled.
    PVFitSizeBtn->click();
}

void TMainForm::PVN90BtnClick()
{
    TurnClockwise(*PicView, *PB);
    PVFitSizeBtn->click();
}

void TMainForm::SVOpenAppBtnClick()
{
    // Column 2 holds the folder and column 0 the file name, so "/home/a" and "b.jpg" give
    // "/home/a/b.jpg". SelectedRow must already point at a filled row.
    const QString path = SelectedGrid->Cell(2, SelectedRow) + QLatin1Char('/') + SelectedGrid->Cell(0, SelectedRow);
    OpenInAssociatedProgram(EncodeFileBytes(path));
}

void TMainForm::SVFitSizeBtnClick()
{
    FitPicture(*SelectedView, *SelectedViewScroll);
}

void TMainForm::SVFullSizeBtnClick()
{
    ShowActualSize(*SelectedView);
}

void TMainForm::SVP90BtnClick()
{
    TurnCounterClockwise(*SelectedView, *PB);
    SVFitSizeBtn->click();
}

void TMainForm::SVN90BtnClick()
{
    TurnClockwise(*SelectedView, *PB);
    SVFitSizeBtn->click();
}

} // namespace tavo
