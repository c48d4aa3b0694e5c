/*
 * Switches a window to full screen and back by hiding the widgets around one page and remembering
 * the splitter's sizes. An event filter on the window catches closing and any other way out of
 * full screen. on_ tells whether there is something to restore, so a repeated Enter or Leave does
 * nothing.
 */
#include "controls/FullScreenPage.h"

#include <QEvent>
#include <QSplitter>
#include <QWidget>

namespace tavo {

FullScreenPage::FullScreenPage(QWidget& window, std::vector<QWidget*> around, QSplitter& splitter)
    : QObject(&window)
    , window_(window)
    , around_(std::move(around))
    , splitter_(splitter)
{
    window_.installEventFilter(this);
}

void FullScreenPage::Enter()
{
    if (on_)
        return;
    on_ = true;
    // A hidden side's width would be lost from the splitter's sizes.
    sizes_ = splitter_.sizes();
    for (QWidget* widget : around_)
        widget->hide();
    // Maximised stays set underneath, so leaving restores it.
    window_.setWindowState(window_.windowState() | Qt::WindowFullScreen);
}

void FullScreenPage::Leave()
{
    if (!on_)
        return;
    // Cleared before the window state changes, because that change comes back through eventFilter,
    // which would otherwise restore everything a second time.
    on_ = false;
    window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
    ShowAround();
}

void FullScreenPage::ShowAround()
{
    for (QWidget* widget : around_)
        widget->show();
    splitter_.setSizes(sizes_);
}

bool FullScreenPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && on_) {
        if (event->type() == QEvent::Close)
            Leave();
        else if (event->type() == QEvent::WindowStateChange && !(window_.windowState() & Qt::WindowFullScreen)) {
            on_ = false;
            ShowAround();
        }
    }
    return false;
}

} // namespace tavo
