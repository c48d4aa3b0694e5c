#pragma once

#include "controls/ImageControl.h"
#include "controls/web/WebView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

namespace tavo::test {

// What a screen reader reads for widget: its text on the accessibility bus.
inline QString AccessibleText(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind).trimmed() : QString();
}

// A control a user can focus or press, or a view a user reads, that the
// form names. The parts Qt or the web engine make inside a control (a table's
// headers, a box's popup list, the engine's view) have no form name and are
// read as parts of it.
inline bool IsControl(const QWidget* widget)
{
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const WebView*>(widget)
        || qobject_cast<const ImageControl*>(widget);
}

// The controls under root that the accessibility bus reports without a name.
inline std::vector<std::string> UnnamedControls(QWidget* root)
{
    std::vector<std::string> unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (IsControl(widget) && AccessibleText(widget, QAccessible::Name).isEmpty())
            unnamed.push_back(widget->objectName().toStdString());
    return unnamed;
}

} // namespace tavo::test
