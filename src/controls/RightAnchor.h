#pragma once

#include <QObject>

class QWidget;

namespace tavo {

// Keeps a child glued to its parent's right edge at its parent's full height
// and its own preferred width, so a label sized to its text grows leftwards.
// Owned by the child.
class RightAnchor : public QObject {
    Q_OBJECT

public:
    static void Attach(QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RightAnchor(QWidget* child);
    void Place();

    QWidget* child_;
};

} // namespace tavo
