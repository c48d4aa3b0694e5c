#pragma once

#include <QList>
#include <QObject>
#include <vector>

class QSplitter;
class QWidget;

namespace tavo {

// Shows one page of a window on the whole screen: the window goes full
// screen with the widgets around the page hidden, and comes back as it was
// (its other state, those widgets, the splitter's sizes). It comes back also
// when the window leaves full screen by other means (the window manager), and
// before the window closes, so nothing that closing saves sees it full screen.
class FullScreenPage : public QObject {
    Q_OBJECT

public:
    FullScreenPage(QWidget& window, std::vector<QWidget*> around, QSplitter& splitter);

    bool IsOn() const { return on_; }
    void Enter();
    void Leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAround();

    QWidget& window_;
    std::vector<QWidget*> around_;
    QSplitter& splitter_;
    QList<int> sizes_;
    bool on_ = false;
};

} // namespace tavo
