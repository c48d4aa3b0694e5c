/*
 * Checks how settings get from text on disk to the values the program uses, one layer at a time.
 * ParseWholeNumber judges a single number, IniFile finds the text of a key, ReadSettings turns
 * those texts into settings with defaults, and SettingsFileIn chooses which file is read. The last
 * test joins the file's place to its reading. It also changes an environment variable and folder
 * modes, which have to be put back before it ends.
 */
#include "core/settings/SettingsFile.h"

#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavo {
namespace {

TEST(WholeNumber, AcceptsWhatTheSettingsWrite)
{
    // Spaces may lead but not follow, and a sign comes before a hexadecimal prefix, which is $, x
    // or 0x in either case: -$10 is -16. A prefix or sign without digits is no number. The range
    // is that of 32 signed bits, so $80000000, which is 2147483648, is refused and not wrapped to
    // a negative. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit
    // an int.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        { "0", 0 },
        { "-2", -2 },
        { "+7", 7 },
        { " 300", 300 },
        { "   42", 42 },
        { "300px", std::nullopt },
        { "300 ", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { " ", std::nullopt },
        { "-", std::nullopt },
        { "$4", 4 },
        { "0x4", 4 },
        { "0X1f", 31 },
        { "x4", 4 },
        { "X4", 4 },
        { "$", std::nullopt },
        { "0x", std::nullopt },
        { "-$10", -16 },
        { "$7FFFFFFF", 2147483647 },
        { "$80000000", std::nullopt },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "-2147483648", -2147483647 - 1 },
        { "-2147483649", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "12a", std::nullopt },
        { "1.5", std::nullopt },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseWholeNumber(text), value) << '"' << text << '"';
}

TEST(IniFile, ReadsAsThePrivateProfileFunctionsDo)
{
    // Section and key names match in any case, spaces around names and values are dropped, and so
    // are the quotes around a value. Of a repeated key the first counts. Lines may end in CRLF or
    // a bare LF, as the last one does.
    const IniFile file = IniFile::Parse("; comment\r\n"
                                        "[smallicon]\r\n"
                                        "PICS_IN_ROW = 4 \r\n"
                                        "Picsize_W=\"300\"\r\n"
                                        "Empty=\r\n"
                                        "dup=first\r\n"
                                        "dup=second\r\n"
                                        "  [ General ]  \r\n"
                                        "Default_Path=/home/u/相片\r\n"
                                        "[SmallIcon]\r\n"
                                        "Picsize_H=100\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // A key with no value, a missing key and a missing section all read as the empty string, so a
    // caller cannot tell them apart.
    const Case cases[] = {
        { "SmallIcon", "Pics_In_Row", "4" },
        { "SMALLICON", "pics_in_row", "4" },
        { "SmallIcon", "Picsize_W", "300" },
        { "SmallIcon", "Empty", "" },
        { "SmallIcon", "Missing", "" },
        { "SmallIcon", "dup", "first" },
        { "general", "DEFAULT_PATH", "/home/u/相片" },
        { "Missing", "Default_Path", "" },
        // Only the first section of a name is read.
        { "SmallIcon", "Picsize_H", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.ReadString(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFile, CutsValuesAt2047BytesAndReadsAMissingFileAsEmpty)
{
    const std::string longValue(3000, 'v');
    const IniFile file = IniFile::Parse("[General]\nDefault_Path=" + longValue + "\n");
    // A value that is too long is cut without an error: the first 2047 of the 3000 bytes come
    // back.
    EXPECT_EQ(file.ReadString("General", "Default_Path"), longValue.substr(0, 2047));

    test::TempFolder temp;
    const std::string path = temp.Path() + "/TAVOPhoto.ini";
    EXPECT_EQ(IniFile::Load(path).ReadString("General", "Default_Path"), "");
    // The word struct is needed here because the function stat hides the type of the same name.
    struct stat info { };
    EXPECT_NE(stat(path.c_str(), &info), 0) << "reading must not create the file";
}

TEST(SettingsFile, TakesPositiveWholeNumbersElseTheDefaults)
{
    // Each key is judged by itself, so a bad Pics_In_Row does not cost a good Picsize_W. Zero and
    // negative numbers parse but still give the default. Without a path, defaultFolder is "/"
    // while defaultPath stays empty, which keeps an unset path apart from a chosen one.
    struct Case {
        const char* text;
        std::int32_t perRow, width, height;
        const char* defaultFolder;
        const char* defaultPath;
    };
    const Case cases[] = {
        { "", 3, 260, 192, "/", "" },
        { "[SmallIcon]\nPics_In_Row=0\nPicsize_W=300px\nPicsize_H=-5\n", 3, 260, 192, "/", "" },
        { "[SmallIcon]\nPics_In_Row=-2\nPicsize_W= 300\nPicsize_H=$C0\n", 3, 300, 192, "/", "" },
        { "[SmallIcon]\nPics_In_Row=letters\n", 3, 260, 192, "/", "" },
        { "[SmallIcon]\nPics_In_Row=$4\n", 4, 260, 192, "/", "" },
        { "[smallicon]\npics_in_row=0x4\n[GENERAL]\nDEFAULT_PATH=/photos\n", 4, 260, 192, "/photos", "/photos" },
        { "[General]\nDefault_Path=\n", 3, 260, 192, "/", "" },
    };
    for (const Case& c : cases) {
        const StoredSettings stored = ReadSettings(IniFile::Parse(c.text));
        EXPECT_EQ(stored.settings.ThumbsPerRow, c.perRow) << c.text;
        EXPECT_EQ(stored.settings.ThumbWidth, c.width) << c.text;
        EXPECT_EQ(stored.settings.ThumbHeight, c.height) << c.text;
        EXPECT_EQ(stored.settings.DefaultFolder, c.defaultFolder) << c.text;
        EXPECT_EQ(stored.DefaultPath, c.defaultPath) << c.text;
    }
}

TEST(SettingsFile, BesideTheProgramWhenThereOrWritableElseInTheUsersConfig)
{
    test::TempFolder temp;
    const std::string config = temp.MakeFolder("config");
    const std::string writable = temp.MakeFolder("writable");
    const std::string installed = temp.MakeFolder("installed");
    const std::string installedWithFile = temp.MakeFolder("installed-with-file");
    const std::string besideProgram
        = test::WriteWholeFile(installedWithFile + "/TAVOPhoto.ini", "[SmallIcon]\nPics_In_Row=7\n");
    // Root could write these folders; their mode bits say they are not to be.
    ASSERT_EQ(chmod(installed.c_str(), 0555), 0);
    // 0555 takes away every write bit, so the settings file had to be written into this folder
    // first.
    ASSERT_EQ(chmod(installedWithFile.c_str(), 0555), 0);

    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // setenv may invalidate the text getenv returned, so the value is copied before the change.
    // Afterwards the pointer only tells whether the variable was set at all.
    const std::string kept = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::pair<std::string, std::string> cases[] = {
        { writable, writable + "/TAVOPhoto.ini" },
        { installed, config + "/TAVOPhoto.ini" },
        // The settings an installer put beside the program are the ones read.
        { installedWithFile, besideProgram },
    };
    // A failed EXPECT lets the test run on to the lines that restore the environment and the
    // modes, where an ASSERT would return before them.
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(SettingsFileIn(folder), expected) << folder;
    // Unset and empty are different states, so a variable that was not there is removed and not
    // set to an empty string.
    if (previous)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    // Seven differs from the default of 3, so it can only have come from the file beside the
    // program.
    EXPECT_EQ(ReadSettings(IniFile::Load(SettingsFileIn(installedWithFile))).settings.ThumbsPerRow, 7);
    // Removing a file needs write permission on its folder, so the write bits go back before the
    // temporary folder goes out of scope.
    chmod(installed.c_str(), 0755);
    chmod(installedWithFile.c_str(), 0755);
}

} // namespace
} // namespace tavo
