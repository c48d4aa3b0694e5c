#include "support/AccessibleNames.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "windows/MainFormUnit.h"

#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

using test::AccessibleText;
using test::Controls;

class AccessibilityTest : public test::SharedMainFormTest { };

TEST_F(AccessibilityTest, EveryControlHasANameOnTheAccessibilityBus)
{
    EXPECT_EQ(test::UnnamedControls(&Form()), std::vector<std::string>());
}

TEST_F(AccessibilityTest, IconButtonsAreNamedByTheirHints)
{
    // An icon says nothing to a screen reader; its hint says what it does.
    for (QToolButton* button : Form().findChildren<QToolButton*>()) {
        if (qobject_cast<QTabBar*>(button->parentWidget()))
            continue; // the tab bar's own scroll arrows, named by Qt
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        // The hint may end with the keys that do the same, "(F, 0)"; the name
        // is the hint's text without them.
        const QString name = AccessibleText(button, QAccessible::Name);
        const QString tip = button->toolTip();
        EXPECT_TRUE(tip == name || (tip.startsWith(name + QLatin1String(" (")) && tip.endsWith(QLatin1Char(')'))))
            << button->objectName().toStdString() << ": " << name.toStdString() << " / " << tip.toStdString();
    }
}

TEST_F(AccessibilityTest, ThePictureAndPageViewsAreDescribed)
{
    TMainForm& form = Form();
    for (QWidget* view :
        std::vector<QWidget*> { Controls(form).PicView, Controls(form).SelectedView, Controls(form).IconView })
        EXPECT_FALSE(AccessibleText(view, QAccessible::Description).isEmpty()) << view->objectName().toStdString();
}

} // namespace
} // namespace tavo
