/*
 * Runs a real DriveComboBox through its own calls and through simulated user input, and compares
 * the volumes it holds, the items it lists and the volume it shows. Change signals are counted by
 * a QSignalSpy attached after the starting volume is set, so that first selection never enters the
 * counts. The tables of cases and steps run in order on one box: each row starts from the state
 * the row before it left, so rows cannot be moved or removed on their own.
 */
#include "controls/DriveComboBox.h"

#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/files/FolderEntries.h"
#include "core/files/Volumes.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavo {
namespace {

// The mount point is read from the item's user data as raw bytes, since the item text is only its
// display form and need not lead back to the path. Each text is checked against its own bytes on
// the way.
std::vector<std::string> ListedMountPoints(const DriveComboBox& box)
{
    std::vector<std::string> listed;
    for (int index = 0; index < box.count(); ++index) {
        listed.push_back(box.itemData(index, Qt::UserRole).toByteArray().toStdString());
        EXPECT_EQ(DisplayText(listed.back()), box.itemText(index));
    }
    return listed;
}

TEST(DriveComboBox, StartsOnTheVolumeOfTheCurrentFolder)
{
    DriveComboBox box;
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(ListUserVolumes(), box.Volumes());
    EXPECT_EQ(box.Volumes(), ListedMountPoints(box));
    EXPECT_EQ(VolumeOf(NormalFolderPath("."), box.Volumes()), box.Drive());
    EXPECT_EQ(DisplayText(box.Drive()), box.currentText());
}

TEST(DriveComboBox, SetVolumesKeepsTheShownVolumeWhenListedAndRaisesNothing)
{
    // 0xff never occurs in UTF-8, so this path survives only where it is kept as bytes. The space
    // ends the hex escape.
    const std::string odd = "/media/\xff disk";
    DriveComboBox box;
    box.SetVolumes({ "/", "/mnt/a", "/mnt/b" });
    box.SetDrive("/mnt/b");
    QSignalSpy changes(&box, &DriveComboBox::Change);

    struct Case {
        std::vector<std::string> volumes;
        std::string shown;
    };
    // Row 1 still lists /mnt/b and keeps it. Row 2 drops it, so the first entry is shown instead;
    // row 3 does the same to the odd path. Row 4 keeps /mnt/a although "/" now stands first.
    const std::vector<Case> cases = {
        { { "/", "/mnt/b", odd }, "/mnt/b" },
        { { odd, "/" }, odd },
        { { "/mnt/a", "/" }, "/mnt/a" },
        { { "/", "/mnt/a" }, "/mnt/a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        box.SetVolumes(c.volumes);
        EXPECT_EQ(c.volumes, box.Volumes());
        EXPECT_EQ(c.volumes, ListedMountPoints(box));
        EXPECT_EQ(c.shown, box.Drive());
    }
    // Two of the rows moved the box to another volume, and even those stay silent.
    EXPECT_EQ(0, changes.count());
}

TEST(DriveComboBox, SetDriveRaisesChangeOnceAndRefusesAnUnknownVolume)
{
    const std::string odd = "/media/\xff disk";
    DriveComboBox box;
    box.SetVolumes({ "/", "/mnt/a", odd });
    box.SetDrive("/");
    QSignalSpy changes(&box, &DriveComboBox::Change);

    struct Step {
        std::string drive;
        std::string shown;
        int changes;
    };
    // The last number is a running total, so a repeated drive leaves it as it was.
    const std::vector<Step> steps = {
        { "/mnt/a", "/mnt/a", 1 },
        { "/mnt/a", "/mnt/a", 1 },
        { odd, odd, 2 },
        { "/", "/", 3 },
        { "/", "/", 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.drive);
        box.SetDrive(step.drive);
        EXPECT_EQ(step.shown, box.Drive());
        EXPECT_EQ(DisplayText(step.shown), box.currentText());
        EXPECT_EQ(step.changes, changes.count());
    }

    // "/mnt" is the beginning of a listed path but no entry itself, so a match by prefix would
    // fail here. The volume and the count stay as the last step left them.
    for (const std::string& unknown : { std::string("/mnt/none"), std::string("/mnt"), std::string() }) {
        SCOPED_TRACE(unknown);
        EXPECT_THROW(box.SetDrive(unknown), AppError);
        EXPECT_EQ("/", box.Drive());
        EXPECT_EQ(3, changes.count());
    }
}

TEST(DriveComboBox, AUserPickRaisesChangeOnceAndPickingTheShownVolumeNothing)
{
    DriveComboBox box;
    box.SetVolumes({ "/", "/mnt/a", "/mnt/b" });
    box.SetDrive("/");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changes(&box, &DriveComboBox::Change);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::string shown;
        int changes;
    };
    // Emitting activated stands in for a pick from the list and does not move the index by itself.
    // The arrow key up after activated(2) reaches /mnt/a only if the box really moved to index 2.
    const std::vector<Step> steps = {
        { "arrow key down", [&] { QTest::keyClick(&box, Qt::Key_Down); }, "/mnt/a", 1 },
        { "the shown item picked", [&] { emit box.activated(box.currentIndex()); }, "/mnt/a", 1 },
        { "another item picked", [&] { emit box.activated(2); }, "/mnt/b", 2 },
        { "arrow key up", [&] { QTest::keyClick(&box, Qt::Key_Up); }, "/mnt/a", 3 },
        { "the program's setCurrentIndex", [&] { box.setCurrentIndex(0); }, "/", 4 },
        { "the same index again", [&] { box.setCurrentIndex(0); }, "/", 4 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.shown, box.Drive());
        EXPECT_EQ(step.changes, changes.count());
    }
}

} // namespace
} // namespace tavo
