/*
 * Replaces QTabBar's own mouse, wheel and key handling, so user input can switch tabs only through
 * SetTabIndex, where a slot may veto.
 */
#include "controls/TabSet.h"

#include <QMouseEvent>

namespace tavo {

TabSet::TabSet(QWidget* parent)
    : QTabBar(parent)
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setFocusPolicy(Qt::NoFocus);
}

QStringList TabSet::Tabs() const
{
    QStringList captions;
    for (int i = 0; i < count(); ++i)
        captions << tabText(i);
    return captions;
}

void TabSet::SetTabs(const QStringList& captions)
{
    // Bypasses SetTabIndex, so Change is not raised; the first caption added to the emptied bar
    // becomes current.
    while (count() > 0)
        removeTab(0);
    for (const QString& caption : captions)
        addTab(caption);
}

void TabSet::SetTabIndex(int index)
{
    if (index == currentIndex() || index < 0 || index >= count())
        return;
    // Stays true with no slot connected; a slot must run directly, as the value is read once emit
    // returns.
    bool allowChange = true;
    emit Change(index, allowChange);
    if (allowChange)
        setCurrentIndex(index);
}

// Every way the user changes the tab goes through SetTabIndex, so the change
// is raised before it happens.
void TabSet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0)
            SetTabIndex(index);
        // QTabBar's handler is skipped, as it would select the tab unasked.
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void TabSet::wheelEvent(QWheelEvent* event)
{
    // Left to the parent widget.
    event->ignore();
}

void TabSet::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

} // namespace tavo
