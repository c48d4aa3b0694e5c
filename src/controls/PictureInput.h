#pragma once

#include "core/pictures/ViewerKeys.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <deque>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QScrollArea;
class QWheelEvent;
class QWidget;

namespace tavo {

// Turns what the user does on a picture's scroll box into viewer commands:
// keys (ViewerKeyCommand), Ctrl + wheel (a zoom step at the pointer) and a
// double-click on the picture (ToggleFit). A drag with the left button pans a
// picture larger than the view; the wheel alone scrolls, as the box does.
// Keys of commands the view does not take are left to the box.
//
// A command runs to its end before the next one starts, also one that ends
// by waiting for its picture (SetWaiting): the commands that come meanwhile
// wait and run in their order once it is there. A held key's repeats are
// taken one at a time: a repeat that comes while another waits is dropped,
// so a held key moves as fast as the pictures load and stops when it is let
// go. Every press that is not a repeat runs.
class PictureInput : public QObject {
    Q_OBJECT

public:
    PictureInput(QScrollArea& box, std::vector<ViewerCommand> accepted);

    // While on, the view waits for a picture: commands are kept for later.
    void SetWaiting(bool on);

signals:
    // anchor: the point a zoom keeps in place, in the viewport's coordinates
    // (the pointer, or the view's middle when the pointer is elsewhere).
    void Command(tavo::ViewerCommand command, QPoint anchor);
    // The view's area changed with the box's own size (the window, a
    // splitter, full screen); a scroll bar that came or went is no such change.
    void AreaResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(const QKeyEvent& event);
    bool Wheel(QWidget& receiver, const QWheelEvent& event);
    bool Mouse(QWidget& receiver, const QMouseEvent& event);
    QPoint PointerAnchor() const;
    bool Accepts(ViewerCommand command) const;
    struct Pending {
        ViewerCommand command;
        QPoint anchor;
        bool repeat;
    };
    void Raise(const Pending& pending);
    void Run(const Pending& pending);
    void RunPending();

    QScrollArea& box_;
    // The box's viewport and picture when this was made, for telling whose
    // event it is.
    QObject* viewport_;
    QObject* picture_;
    std::vector<ViewerCommand> accepted_;
    bool running_ = false;
    bool waiting_ = false;
    std::deque<Pending> pending_; // what came while waiting, in order
    bool repeatWaiting_ = false;
    QSize boxSize_; // the box's size at the last change of the view's
    int wheelAngle_ = 0;
    std::optional<QPoint> panFrom_; // global position of the press
    QPoint panScroll_; // the scroll bars' values at the press
};

} // namespace tavo
