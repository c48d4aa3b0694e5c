#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/ImageControl.h"
#include "controls/MessageBox.h"
#include "controls/PictureLoader.h"
#include "core/base/FileText.h"
#include "core/pictures/FitArithmetic.h"
#include "core/pictures/QuarterTurn.h"
#include "core/pictures/ZoomSteps.h"
#include "core/processes/AssociatedProgram.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <exception>
#include <utility>

namespace tavo {

namespace {

// Sizes the control to show its whole picture in area.
void FitPicture(ImageControl& control, QSize area)
{
    const QImage& picture = control.Picture();
    if (picture.isNull())
        return;
    control.SetAutoSize(false);
    control.SetStretch(true);
    control.resize(FittedSize(picture.width(), picture.height(), area.width(), area.height()));
    control.SetFitted(true);
}

// The part of the scroll box that is visible now, without the scroll bars
// that are showing.
QSize VisibleArea(const QScrollArea& scrollBox)
{
    return scrollBox.viewport()->size();
}

// The box's whole inside (the boxes keep no margin around their viewport):
// where a fitted picture, which needs no scroll bar, goes once the bars that
// a change of the box's size brought have gone.
QSize AreaWithoutBars(const QScrollArea& scrollBox)
{
    return scrollBox.contentsRect().size();
}

void ShowActualSize(ImageControl& control)
{
    control.SetStretch(false);
    control.SetAutoSize(true);
    control.update();
}

// One step of the zoom's ladder that keeps the point of the picture at
// anchor (in the viewport's coordinates) where it is. The step onto 1:1 shows
// the picture as the 1:1 button does.
void ZoomPicture(ImageControl& control, QScrollArea& scrollBox, ZoomDirection direction, QPoint anchor)
{
    const QImage& picture = control.Picture();
    if (picture.isNull())
        return;
    const std::optional<double> scale = ZoomStep(ShownScale(picture.size(), control.size()), direction, picture.size());
    if (!scale)
        return;
    const QRect before = control.geometry();
    if (*scale == 1) {
        ShowActualSize(control);
    } else {
        // A step of the ladder is no fit: it keeps its size when the view changes.
        control.SetAutoSize(false);
        control.SetStretch(true);
        control.SetFitted(false);
        control.resize(ZoomedSize(picture.size(), *scale));
    }
    scrollBox.horizontalScrollBar()->setValue(ScrollAfterZoom(anchor.x(), before.x(), before.width(), control.width()));
    scrollBox.verticalScrollBar()->setValue(ScrollAfterZoom(anchor.y(), before.y(), before.height(), control.height()));
}

void Turn(ImageControl& control, QProgressBar& bar, TurnDirection direction)
{
    const QImage& picture = control.Picture();
    if (picture.isNull())
        return;
    bar.setValue(0);
    bar.setMaximum(picture.width());
    // The control keeps its picture until the turned one is complete.
    QImage turned = QuarterTurn(picture, direction, [&bar](int column) { bar.setValue(column); });
    control.SetPicture(std::move(turned));
}

void OpenInAssociatedProgram(const std::string& path)
{
    const QString message = ShellResultMessage(OpenWithDefaultProgram(path));
    if (!message.isEmpty())
        ShowMessage(message);
}

// One picture page's toolbar: the single-picture page and the selection
// page's preview each have one, over their own image control. Its buttons run
// the window's handlers of their names; the handlers act through it.
class PictureToolbar {
public:
    struct Buttons {
        QAbstractButton* OpenApp;
        QAbstractButton* FitSize;
        QAbstractButton* FullSize;
        QAbstractButton* P90;
        QAbstractButton* N90;
    };
    // The window's click handlers, button for button.
    struct Handlers {
        void (TMainForm::*OpenApp)();
        void (TMainForm::*FitSize)();
        void (TMainForm::*FullSize)();
        void (TMainForm::*P90)();
        void (TMainForm::*N90)();
    };

    PictureToolbar(const Buttons& buttons, ImageControl& view, QScrollArea& viewScroll, QProgressBar& bar)
        : buttons_(buttons)
        , view_(view)
        , viewScroll_(viewScroll)
        , bar_(bar)
    {
    }

    // Each button's click runs its handler, inside Guarded.
    void Connect(TMainForm& form, const Handlers& handlers) const
    {
        const std::pair<QAbstractButton*, void (TMainForm::*)()> bindings[] = {
            { buttons_.OpenApp, handlers.OpenApp },
            { buttons_.FitSize, handlers.FitSize },
            { buttons_.FullSize, handlers.FullSize },
            { buttons_.P90, handlers.P90 },
            { buttons_.N90, handlers.N90 },
        };
        for (const auto& binding : bindings) {
            const auto handler = binding.second;
            QObject::connect(binding.first, &QAbstractButton::clicked, &form,
                GuardedSlot([&form, handler](bool) { (form.*handler)(); }));
        }
    }

    void Fit() const { FitPicture(view_, VisibleArea(viewScroll_)); }
    // A fitted picture follows its view's area; 1:1 and a zoom step stay.
    void Refit() const
    {
        if (view_.Fitted())
            FitPicture(view_, AreaWithoutBars(viewScroll_));
    }
    void ActualSize() const { ShowActualSize(view_); }
    // Every turn ends with a click of Fit, also one that turned nothing.
    void TurnCounterClockwise() const { TurnAndFit(TurnDirection::CounterClockwise); }
    void TurnClockwise() const { TurnAndFit(TurnDirection::Clockwise); }

    // What the view's keys, wheel and mouse ask that the toolbar does: the
    // buttons' own commands as a click on them, and the zoom. False for a
    // command of another kind.
    bool Run(ViewerCommand command, QPoint anchor) const
    {
        switch (command) {
        case ViewerCommand::ZoomIn:
            ZoomPicture(view_, viewScroll_, ZoomDirection::In, anchor);
            return true;
        case ViewerCommand::ZoomOut:
            ZoomPicture(view_, viewScroll_, ZoomDirection::Out, anchor);
            return true;
        case ViewerCommand::ActualSize:
            buttons_.FullSize->click();
            return true;
        case ViewerCommand::Fit:
            buttons_.FitSize->click();
            return true;
        case ViewerCommand::ToggleFit:
            (view_.AutoSize() ? buttons_.FitSize : buttons_.FullSize)->click();
            return true;
        case ViewerCommand::TurnCounterClockwise:
            buttons_.P90->click();
            return true;
        case ViewerCommand::TurnClockwise:
            buttons_.N90->click();
            return true;
        default:
            return false;
        }
    }

private:
    void TurnAndFit(TurnDirection direction) const
    {
        Turn(view_, bar_, direction);
        buttons_.FitSize->click();
    }

    Buttons buttons_;
    ImageControl& view_;
    QScrollArea& viewScroll_;
    QProgressBar& bar_;
};

PictureToolbar PicturePageToolbar(Ui::TMainForm& form)
{
    return PictureToolbar({ form.PVOpenAppBtn, form.PVFitSizeBtn, form.PVFullSizeBtn, form.PVP90Btn, form.PVN90Btn },
        *form.PicView, *form.PicViewScroll, *form.PB);
}

PictureToolbar PreviewToolbar(Ui::TMainForm& form)
{
    return PictureToolbar({ form.SVOpenAppBtn, form.SVFitSizeBtn, form.SVFullSizeBtn, form.SVP90Btn, form.SVN90Btn },
        *form.SelectedView, *form.SelectedViewScroll, *form.PB);
}

} // namespace

void TMainForm::ConnectPictureHandlers()
{
    ConnectPictureLoads();
    PicturePageToolbar(*this).Connect(*this,
        { &TMainForm::PVOpenAppBtnClick, &TMainForm::PVFitSizeBtnClick, &TMainForm::PVFullSizeBtnClick,
            &TMainForm::PVP90BtnClick, &TMainForm::PVN90BtnClick });
    PreviewToolbar(*this).Connect(*this,
        { &TMainForm::SVOpenAppBtnClick, &TMainForm::SVFitSizeBtnClick, &TMainForm::SVFullSizeBtnClick,
            &TMainForm::SVP90BtnClick, &TMainForm::SVN90BtnClick });
    ConnectKeyHandlers();
}

void TMainForm::PicViewCommand(ViewerCommand command, QPoint anchor)
{
    if (!PicturePageToolbar(*this).Run(command, anchor))
        PicturePageCommand(command);
}

void TMainForm::SelectedViewCommand(ViewerCommand command, QPoint anchor)
{
    PreviewToolbar(*this).Run(command, anchor);
}

void TMainForm::ConnectPictureLoads()
{
    // The error report of a failed load, as if it had failed in the click.
    const auto report = [](const std::string&, const std::exception_ptr& error) {
        Guarded([&error] { std::rethrow_exception(error); });
    };
    PicLoader = std::make_unique<PictureLoader>();
    connect(PicLoader.get(), &PictureLoader::Loaded, this,
        GuardedSlot([this](const std::string& path, const QImage& picture) { PicViewLoaded(path, picture); }));
    connect(PicLoader.get(), &PictureLoader::Failed, this, report);
    PreviewLoader = std::make_unique<PictureLoader>();
    connect(PreviewLoader.get(), &PictureLoader::Loaded, this,
        GuardedSlot([this](const std::string&, const QImage& picture) { SelectedViewLoaded(picture); }));
    connect(PreviewLoader.get(), &PictureLoader::Failed, this, report);
}

bool TMainForm::PicturesLoading() const
{
    return PicLoader->Loading() || PreviewLoader->Loading();
}

// The rest of the view action once its picture is there.
void TMainForm::PicViewLoaded(const std::string& path, const QImage& picture)
{
    PicView->SetPicture(picture);
    FileDescript->setText(DecodeFileBytes(path));
    PVFitSizeBtn->click();
}

void TMainForm::SelectedViewLoaded(const QImage& picture)
{
    SelectedView->SetPicture(picture);
    SVFitSizeBtn->click();
}

void TMainForm::PicViewAreaResized()
{
    PicturePageToolbar(*this).Refit();
}

void TMainForm::SelectedViewAreaResized()
{
    PreviewToolbar(*this).Refit();
}

void TMainForm::PVOpenAppBtnClick()
{
    OpenInAssociatedProgram(EncodeFileBytes(FileDescript->text()));
}

void TMainForm::PVFitSizeBtnClick()
{
    PicturePageToolbar(*this).Fit();
}

void TMainForm::PVFullSizeBtnClick()
{
    PicturePageToolbar(*this).ActualSize();
}

void TMainForm::PVP90BtnClick()
{
    PicturePageToolbar(*this).TurnCounterClockwise();
}

void TMainForm::PVN90BtnClick()
{
    PicturePageToolbar(*this).TurnClockwise();
}

void TMainForm::SVOpenAppBtnClick()
{
    OpenInAssociatedProgram(SelectedPath());
}

void TMainForm::SVFitSizeBtnClick()
{
    PreviewToolbar(*this).Fit();
}

void TMainForm::SVFullSizeBtnClick()
{
    PreviewToolbar(*this).ActualSize();
}

void TMainForm::SVP90BtnClick()
{
    PreviewToolbar(*this).TurnCounterClockwise();
}

void TMainForm::SVN90BtnClick()
{
    PreviewToolbar(*this).TurnClockwise();
}

} // namespace tavo
