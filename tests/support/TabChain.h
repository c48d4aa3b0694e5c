#pragma once

#include <QWidget>
#include <vector>

namespace tavo::test {

// The widgets the Tab key reaches, in order, starting at first.
inline std::vector<QWidget*> TabChain(QWidget* first)
{
    std::vector<QWidget*> chain;
    QWidget* widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return chain;
}

} // namespace tavo::test
