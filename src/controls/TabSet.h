#pragma once

#include <QTabBar>

namespace tavo {

// The tab set under the notebook. Selecting another tab, by the user or by
// SetTabIndex, raises Change with the new index first and then selects it;
// the handler may refuse by clearing allowChange. Selecting the tab that is
// already selected raises nothing.
class TabSet : public QTabBar {
    Q_OBJECT
    Q_PROPERTY(QStringList tabs READ Tabs WRITE SetTabs)

public:
    explicit TabSet(QWidget* parent = nullptr);

    QStringList Tabs() const;
    void SetTabs(const QStringList& captions);

    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index);

signals:
    void Change(int newTab, bool& allowChange);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tavo
