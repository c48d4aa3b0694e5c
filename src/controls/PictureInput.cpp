#include "controls/PictureInput.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace tavo {
namespace {

// One notch of a mouse wheel; a touchpad sends fractions of it.
constexpr int WheelNotch = 120;

} // namespace

PictureInput::PictureInput(QScrollArea& box, std::vector<ViewerCommand> accepted)
    : QObject(&box)
    , box_(box)
    , viewport_(box.viewport())
    , picture_(box.widget())
    , accepted_(std::move(accepted))
{
    box_.installEventFilter(this);
    viewport_->installEventFilter(this);
    if (picture_)
        picture_->installEventFilter(this);
}

bool PictureInput::eventFilter(QObject* watched, QEvent* event)
{
    // The picture's events come first; those it leaves go on to the viewport.
    // Compared as addresses only: the box's children send events while the
    // box itself is being destroyed, when it is no scroll area any more.
    const bool onView = watched == viewport_ || (picture_ != nullptr && watched == picture_);
    switch (event->type()) {
    case QEvent::KeyPress:
        return watched == &box_ && Key(static_cast<QKeyEvent&>(*event));
    case QEvent::Wheel:
        return onView && Wheel(static_cast<QWidget&>(*watched), static_cast<QWheelEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return onView && Mouse(static_cast<QWidget&>(*watched), static_cast<QMouseEvent&>(*event));
    case QEvent::Resize:
        if (watched == viewport_ && box_.size() != boxSize_) {
            boxSize_ = box_.size();
            emit AreaResized();
        }
        return false;
    default:
        return false;
    }
}

bool PictureInput::Key(const QKeyEvent& event)
{
    const ViewerCommand command = ViewerKeyCommand(event.key(), event.modifiers());
    if (!Accepts(command))
        return false;
    const QPoint anchor = PointerAnchor();
    if (!event.isAutoRepeat()) {
        Raise({ command, anchor, false });
        return true;
    }
    if (repeatWaiting_)
        return true;
    // Repeats that came in while a command ran are handled after it, all in
    // one go before this timer: only the first of them runs, and the next
    // one is taken only once it has.
    repeatWaiting_ = true;
    QTimer::singleShot(0, this, [this, command, anchor] { Raise({ command, anchor, true }); });
    return true;
}

bool PictureInput::Wheel(QWidget& receiver, const QWheelEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier))
        return false;
    const int angle = event.angleDelta().y() != 0 ? event.angleDelta().y() : event.angleDelta().x();
    // A turn the other way starts counting afresh.
    if ((angle > 0) != (wheelAngle_ > 0))
        wheelAngle_ = 0;
    wheelAngle_ += angle;
    const QPoint anchor = receiver.mapTo(box_.viewport(), event.position().toPoint());
    while (std::abs(wheelAngle_) >= WheelNotch) {
        const bool in = wheelAngle_ > 0;
        wheelAngle_ -= in ? WheelNotch : -WheelNotch;
        const ViewerCommand command = in ? ViewerCommand::ZoomIn : ViewerCommand::ZoomOut;
        if (Accepts(command))
            Raise({ command, anchor, false });
    }
    return true;
}

bool PictureInput::Mouse(QWidget& receiver, const QMouseEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        if (event.button() != Qt::LeftButton || &receiver != box_.widget() || !Accepts(ViewerCommand::ToggleFit))
            return false;
        panFrom_.reset();
        Raise({ ViewerCommand::ToggleFit, receiver.mapTo(box_.viewport(), event.position().toPoint()), false });
        return true;
    case QEvent::MouseButtonPress:
        if (event.button() != Qt::LeftButton
            || (box_.horizontalScrollBar()->maximum() == 0 && box_.verticalScrollBar()->maximum() == 0))
            return false;
        panFrom_ = event.globalPosition().toPoint();
        panScroll_ = QPoint(box_.horizontalScrollBar()->value(), box_.verticalScrollBar()->value());
        box_.viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (!panFrom_ || !(event.buttons() & Qt::LeftButton))
            return false;
        const QPoint moved = event.globalPosition().toPoint() - *panFrom_;
        box_.horizontalScrollBar()->setValue(panScroll_.x() - moved.x());
        box_.verticalScrollBar()->setValue(panScroll_.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!panFrom_ || event.button() != Qt::LeftButton)
            return false;
        panFrom_.reset();
        box_.viewport()->unsetCursor();
        return true;
    default:
        return false;
    }
}

QPoint PictureInput::PointerAnchor() const
{
    const QWidget& viewport = *box_.viewport();
    const QPoint pointer = viewport.mapFromGlobal(QCursor::pos());
    return viewport.rect().contains(pointer) ? pointer : viewport.rect().center();
}

bool PictureInput::Accepts(ViewerCommand command) const
{
    return command != ViewerCommand::None && std::find(accepted_.begin(), accepted_.end(), command) != accepted_.end();
}

void PictureInput::SetWaiting(bool on)
{
    waiting_ = on;
    RunPending();
}

void PictureInput::RunPending()
{
    // A command taken from the queue may wait in its turn: the rest stay.
    while (!waiting_ && !running_ && !pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        Run(next);
    }
}

void PictureInput::Raise(const Pending& pending)
{
    // A command that waits for something (a message box) handles events
    // meanwhile: nothing starts inside it.
    if (running_) {
        if (pending.repeat)
            repeatWaiting_ = false;
        return;
    }
    if (waiting_) {
        pending_.push_back(pending);
        return;
    }
    Run(pending);
    // What came while it ran, a wait that ended inside it.
    RunPending();
}

void PictureInput::Run(const Pending& pending)
{
    if (pending.repeat)
        repeatWaiting_ = false;
    const QScopedValueRollback<bool> running(running_, true);
    emit Command(pending.command, pending.anchor);
}

} // namespace tavo
