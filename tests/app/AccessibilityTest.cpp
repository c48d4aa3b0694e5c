#include "support/AccessibleNames.h"
#include "support/MainFormFixture.h"
#include "windows/MainFormUnit.h"

#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

using test::AccessibleText;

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
        EXPECT_EQ(AccessibleText(button, QAccessible::Name).toStdString(), button->toolTip().toStdString())
            << button->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, ThePictureAndPageViewsAreDescribed)
{
    TMainForm& form = Form();
    for (QWidget* view : std::vector<QWidget*> { form.PicView, form.SelectedView, form.IconView })
        EXPECT_FALSE(AccessibleText(view, QAccessible::Description).isEmpty()) << view->objectName().toStdString();
}

} // namespace
} // namespace tavo
