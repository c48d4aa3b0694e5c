/*
 * Watches the parent's resize and layout events and recomputes the child's geometry after each,
 * starting with one placement at construction.
 */
#include "controls/RightAnchor.h"

#include <QEvent>
#include <QWidget>

namespace tavo {

void RightAnchor::Attach(QWidget* child)
{
    new RightAnchor(child);
}

RightAnchor::RightAnchor(QWidget* child)
    : QObject(child)
    , child_(child)
{
    // The child must already have a parent here; a later reparenting is not followed.
    child->parentWidget()->installEventFilter(this);
    Place();
}

bool RightAnchor::eventFilter(QObject* watched, QEvent* event)
{
    // A label whose text changes asks its parent for a new layout.
    if (watched == child_->parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Place();
    return false;
}

void RightAnchor::Place()
{
    const QWidget* parent = child_->parentWidget();
    const int width = child_->sizeHint().width();
    // Parent 300 wide, hint 80: x is 220. A wider hint makes x negative, cutting off the left.
    child_->setGeometry(parent->width() - width, 0, width, parent->height());
}

} // namespace tavo
