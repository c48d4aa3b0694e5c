/*
 * Pins down how a window's rectangle, maximised flag and left panel width travel between memory
 * and an INI file, and how a rectangle is fitted into an area. ReadWindowPlace takes parsed INI
 * text and fallback values, and its result is later handed to SaveWindowPlace as the record of
 * what was read. The save weighs that record against the place at closing, so the read has to come
 * first. The save tests compare whole files in a temporary folder.
 */
#include "core/settings/WindowPlace.h"

#include "core/base/AppError.h"
#include "core/files/IniFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavo {
namespace {

using test::ReadFile;

// These numbers also stand as literal text in the expected files of the save tests, so a change
// here is needed there too.
const WindowPlace Defaults { QRect(210, 107, 767, 576), true, 147 };

TEST(WindowPlace, ReadsEachSoundValueAndLeavesEveryOtherItsDefault)
{
    struct Case {
        const char* section;
        WindowPlace place;
    };
    // A missing value falls back alone: the third case takes Top $10 as hexadecimal 16 and Width
    // 0x20 as 32, while the absent Height stays 576. The largest number accepted is 16777215;
    // 16777216 already gives the default. Zero is a sound Left but not a sound Width, Height or
    // Splitter.
    const Case cases[] = {
        { "", Defaults },
        { "[Window]\nLeft=30\nTop=40\nWidth=500\nHeight=400\nMaximized=0\nSplitter=200\n",
            { QRect(30, 40, 500, 400), false, 200 } },
        // Names in any letter case, numbers as the settings write them.
        { "[window]\nleft= 0\nTOP=$10\nwidth=0x20\nMaximized=1\n", { QRect(0, 16, 32, 576), true, 147 } },
        { "[Window]\nLeft=-5\nTop=-1\nWidth=-500\nHeight=-2147483648\nMaximized=-1\nSplitter=-200\n", Defaults },
        { "[Window]\nLeft=16777216\nTop=99999999999\nWidth=2147483647\nHeight=16777216\nMaximized=2\n"
          "Splitter=16777216\n",
            Defaults },
        { "[Window]\nLeft=16777215\nWidth=16777215\nSplitter=16777215\n",
            { QRect(16777215, 107, 16777215, 576), true, 16777215 } },
        { "[Window]\nLeft=abc\nTop=12px\nWidth=\nHeight=1.5\nMaximized=yes\nSplitter=0\n", Defaults },
        { "[Window]\nWidth=0\nHeight=0\n", Defaults },
        // Another section's keys are not the window's.
        { "[General]\nLeft=1\nWidth=2\n", Defaults },
    };
    for (const Case& c : cases) {
        const StoredWindowPlace stored = ReadWindowPlace(IniFile::Parse(c.section), Defaults);
        EXPECT_EQ(stored.place.restored, c.place.restored) << c.section;
        EXPECT_EQ(stored.place.maximised, c.place.maximised) << c.section;
        EXPECT_EQ(stored.place.leftPanel, c.place.leftPanel) << c.section;
    }
}

TEST(WindowPlace, ASaveAddsItsOwnSectionAndLeavesTheRestByteForByte)
{
    test::TempFolder temp;
    const std::string settings = "; mine\n[General]\nDefault_Path=/a b\n[SmallIcon]\nPics_In_Row=$4\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", settings);
    const StoredWindowPlace stored = ReadWindowPlace(IniFile::Load(path), Defaults);
    EXPECT_EQ(stored.place, Defaults);

    // Nothing moved, but nothing was remembered either: every key is written.
    SaveWindowPlace(path, stored, Defaults);
    const std::string saved = ReadFile(path);
    EXPECT_EQ(saved.substr(0, settings.size()), settings);
    EXPECT_EQ(saved.substr(settings.size()),
        "[Window]\nLeft=210\nTop=107\nWidth=767\nHeight=576\nMaximized=1\nSplitter=147\n");

    // Read back, it is the same place, and saving it again leaves the file
    // alone: a read-only file raises nothing.
    const StoredWindowPlace again = ReadWindowPlace(IniFile::Load(path), { QRect(1, 1, 1, 1), false, 1 });
    // The fallbacks passed just above differ from Defaults in all six values, so this holds only
    // if the file supplied them.
    EXPECT_EQ(again.place, Defaults);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // In the failed-save test the same file mode makes a save with something to write throw, so
    // silence here means no write was tried.
    EXPECT_NO_THROW(SaveWindowPlace(path, again, Defaults));
    EXPECT_EQ(ReadFile(path), saved);
}

TEST(WindowPlace, ASaveWritesOnlyWhatChangedIntoTheFileAsItIsNow)
{
    test::TempFolder temp;
    const std::string path = temp.WriteFile("TAVOPhoto.ini",
        "[Window]\nLeft=30\nTop=40\nWidth=500\nHeight=400\nMaximized=0\nSplitter=200\n[General]\nDefault_Path=/a\n");
    const StoredWindowPlace stored = ReadWindowPlace(IniFile::Load(path), Defaults);

    // Another running copy closes first and saves its own.
    test::WriteWholeFile(path,
        "[Window]\nLeft=31\nTop=41\nWidth=500\nHeight=400\nMaximized=1\nSplitter=200\n[General]\nDefault_Path=/b\n");
    // Starting from the place that was read leaves two values changed. Left is still the 30 that
    // was read, so the other copy's 31 stays in the file, while Width went from 500 to 640 and is
    // written.
    WindowPlace now = stored.place;
    now.restored.setWidth(640);
    now.leftPanel = 180;
    SaveWindowPlace(path, stored, now);
    EXPECT_EQ(ReadFile(path),
        "[Window]\nLeft=31\nTop=41\nWidth=640\nHeight=400\nMaximized=1\nSplitter=180\n[General]\nDefault_Path=/b\n");

    // A value the file held badly is put right when the window closes.
    const std::string bad = temp.WriteFile("bad.ini", "[Window]\nWidth=huge\nHeight=-3\n");
    const StoredWindowPlace badStored = ReadWindowPlace(IniFile::Load(bad), Defaults);
    // The place passed equals the one read, so comparing the two alone would write nothing. Width
    // and Height are replaced where they stand, and the four absent keys are added after them.
    SaveWindowPlace(bad, badStored, badStored.place);
    EXPECT_EQ(ReadFile(bad), "[Window]\nWidth=767\nHeight=576\nLeft=210\nTop=107\nMaximized=1\nSplitter=147\n");
}

TEST(WindowPlace, AFailedSaveSaysSoAndLeavesTheFileAsItWas)
{
    test::TempFolder temp;
    const std::string before = "[General]\nDefault_Path=/a\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", before);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const StoredWindowPlace stored = ReadWindowPlace(IniFile::Load(path), Defaults);
    try {
        // The file has no [Window] section, so all six keys are due and the write cannot be
        // skipped.
        SaveWindowPlace(path, stored, Defaults);
        ADD_FAILURE() << "a read-only file was written";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(ReadFile(path), before);
}

TEST(WindowPlace, FitsARectangleIntoAnArea)
{
    struct Case {
        QRect rect;
        QRect area;
        QRect fitted;
    };
    // An oversized side is cut to the area's, and the rectangle moves just far enough to lie
    // inside. In the fourth case x becomes 800 - 500 = 300 and y 600 - 400 = 200; with the origin
    // at 1920 the limit for x is 1920 + 1280 - 500 = 2700.
    const Case cases[] = {
        { QRect(30, 40, 500, 400), QRect(0, 0, 800, 600), QRect(30, 40, 500, 400) },
        { QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600) },
        { QRect(30, 40, 5000, 4000), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600) },
        { QRect(700, 550, 500, 400), QRect(0, 0, 800, 600), QRect(300, 200, 500, 400) },
        { QRect(16777215, 107, 767, 576), QRect(0, 0, 1280, 800), QRect(513, 107, 767, 576) },
        // A panel at the top and a screen right of the first: the area's origin counts.
        { QRect(0, 0, 500, 400), QRect(1920, 32, 1280, 992), QRect(1920, 32, 500, 400) },
        { QRect(3000, 900, 500, 400), QRect(1920, 32, 1280, 992), QRect(2700, 624, 500, 400) },
        { QRect(10, 10, 2000, 300), QRect(1920, 32, 1280, 992), QRect(1920, 32, 1280, 300) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitIntoArea(c.rect, c.area), c.fitted)
            << c.rect.x() << ',' << c.rect.y() << ' ' << c.rect.width() << 'x' << c.rect.height();
    }
}

} // namespace
} // namespace tavo
