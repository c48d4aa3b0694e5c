/*
 * Clicks 750 checkboxes from one script run in the thumbnail page and checks that the window's
 * selection list ends up equal to the boxes left ticked. The pictures and the ini file naming
 * their folder are made before the form, so the form comes up on that folder. The test then polls
 * until the page has all its boxes, fires the clicks, and polls again until the list matches.
 */
#include "windows/MainFormUnit.h"

#include "core/settings/SettingsFile.h"
#include "support/MainFormControls.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QStringList>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::WaitFor;

// The selection list as names, in its order.
QStringList Listed(const TMainForm& form)
{
    QStringList names;
    // Row 0 holds the headings, and a blank name cell is skipped so that a row without an entry
    // doesn't count.
    for (int row = 1; row < Controls(form).SelectedGrid->RowCount(); ++row) {
        if (!Controls(form).SelectedGrid->Cell(0, row).isEmpty())
            names << Controls(form).SelectedGrid->Cell(0, row);
    }
    return names;
}

TEST(PageCommandFloodTest, TheListEqualsTheTickedBoxesAfterTicksAsFastAsThePageRaisesThem)
{
    constexpr int Count = 500;
    test::MessageRecorder messages;
    test::TempFolder temp;
    const std::string folder = temp.MakeFolder("photos");
    // Names run from p1000.jpg to p1499.jpg, all equally long, so sorting by text keeps the order
    // of the numbers.
    for (int i = 0; i < Count; ++i)
        test::WriteJpeg(folder + "/p" + std::to_string(1000 + i) + ".jpg", 8, 6);
    temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder + "\n");
    ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
    std::unique_ptr<TMainForm> form = TMainForm::Create();
    form->resize(1000, 700);
    form->show();
    QWebEnginePage* page = Controls(form).IconView->Page();
    ASSERT_TRUE(
        WaitFor([&] { return RunJs(page, "document.TestForm ? document.TestForm.ChkBox.length : 0").toInt() == Count; },
            60000));

    // Every box ticked, then every other one unticked again.
    RunJs(page,
        QStringLiteral("var boxes = document.TestForm.ChkBox;"
                       "for (var i = 0; i < %1; ++i) boxes[i].click();"
                       "for (var i = 0; i < %1; i += 2) boxes[i].click();")
            .arg(Count));
    // The second pass unticks 0, 2, ... 498, which leaves p1001.jpg, p1003.jpg, ... p1499.jpg: 250
    // names.
    QStringList ticked;
    for (int i = 1; i < Count; i += 2)
        ticked << QStringLiteral("p%1.jpg").arg(1000 + i);
    // The comparison covers order as well as content.
    EXPECT_TRUE(WaitFor([&] { return Listed(*form) == ticked; }, 120000)) << Listed(*form).size() << " rows listed";
    EXPECT_EQ(RunJs(page, "Array.from(document.TestForm.ChkBox).filter(b => b.checked).length").toInt(), Count / 2);
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace tavo
