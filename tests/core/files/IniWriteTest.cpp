/*
 * Tests how settings are written into ini text and to disk. The IniFileWrite tests edit a parsed
 * text with SetString and compare the whole result, then check that WriteString also saves it. The
 * SettingsSave tests work one level higher: SaveSettings takes a path, the texts the dialog opened
 * with and the texts typed, writes the keys whose text differs and returns the resulting
 * ViewerSettings, and ReadSettings reads the file back. The failure tests expect an AppError and
 * then compare the file's bytes and the folder's names, so a leftover temporary file would show
 * too.
 */
#include "core/base/AppError.h"
#include "core/files/IniFile.h"
#include "core/settings/SettingsSave.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;

// The search goes on one byte after each match, so overlapping matches count too: "aa" stands
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Expects body to throw AppError with exactly this text.
template <class Body> void ExpectAppError(Body body, const std::string& text)
{
    try {
        // An exception of another type is not caught here and fails the test by itself. A body
        // that returns normally reaches ADD_FAILURE, which records the failure without throwing.
        body();
        ADD_FAILURE() << "no error; expected: " << text;
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), text);
    }
}

TEST(IniFileWrite, PlacesValuesAsThePrivateProfileFunctionsDo)
{
    struct Case {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        // The whole text expected afterwards, so a change to any other line fails the case as
        // well.
        const char* after;
    };
    // A replaced line is written anew as key=value but keeps the key's spelling from the file:
    // "Pics_In_Row = 3 " becomes "Pics_In_Row=5", without the blanks, and PICS_IN_ROW stays in
    // capitals. A key that is missing from its section goes after the section's last line that is
    // not blank, and a missing section goes to the end of the text.
    const Case cases[] = {
        { "empty file", "", "General", "Default_Path", "/p", "[General]\nDefault_Path=/p\n" },
        { "value replaced in its own line, all else untouched",
            "; kept\n[Other]\nPics_In_Row=1\n\n[SmallIcon]\nPics_In_Row = 3 \nPicsize_W=260\n", "SmallIcon",
            "Pics_In_Row", "5", "; kept\n[Other]\nPics_In_Row=1\n\n[SmallIcon]\nPics_In_Row=5\nPicsize_W=260\n" },
        { "names in other letter cases", "[smallicon]\nPICS_IN_ROW=3\n", "SmallIcon", "Pics_In_Row", "4",
            "[smallicon]\nPICS_IN_ROW=4\n" },
        { "only the first entry of a key", "[S]\nk=1\nk=2\n", "S", "K", "3", "[S]\nk=3\nk=2\n" },
        { "quoted value", "[S]\nk=\"old\"\n", "S", "k", "new", "[S]\nk=new\n" },
        { "new key after the section's last line, before blanks and the next section",
            "[General]\nDefault_Path=/a\n; note\n\n[SmallIcon]\nPicsize_W=1\n", "General", "Extra", "x",
            "[General]\nDefault_Path=/a\n; note\nExtra=x\n\n[SmallIcon]\nPicsize_W=1\n" },
        { "new key into the last section", "[General]\n[SmallIcon]\nPicsize_W=1", "SmallIcon", "Picsize_H", "2",
            "[General]\n[SmallIcon]\nPicsize_W=1\nPicsize_H=2\n" },
        { "new key into the first section of its name", "[S]\na=1\n[T]\n[S]\nk=old\n", "S", "k", "new",
            "[S]\na=1\nk=new\n[T]\n[S]\nk=old\n" },
        { "a commented key is no key", "[S]\n;k=1\n", "S", "k", "2", "[S]\n;k=1\nk=2\n" },
        { "new section at the end, file without a last line break", "[A]\nk=v", "SmallIcon", "Pics_In_Row", "5",
            "[A]\nk=v\n[SmallIcon]\nPics_In_Row=5\n" },
        { "CR LF lines stay CR LF", "[A]\r\nk=v\r\n", "A", "k", "w", "[A]\r\nk=w\r\n" },
        { "new CR LF lines in a CR LF file", "[A]\r\nk=v\r\n", "B", "n", "1", "[A]\r\nk=v\r\n[B]\r\nn=1\r\n" },
        { "empty value", "[A]\nk=v\n", "A", "k", "", "[A]\nk=\n" },
    };
    for (const Case& c : cases) {
        IniFile file = IniFile::Parse(c.before);
        file.SetString(c.section, c.key, c.value);
        EXPECT_EQ(file.Text(), c.after) << c.what;
        // Reading the written text back shows that writer and reader pick the same entry. With two
        // [S] sections the new k stands in the first, so the answer must be "new" and not the
        // "old" of the second.
        EXPECT_EQ(IniFile::Parse(file.Text()).ReadString(c.section, c.key), c.value) << c.what;
    }
}

TEST(IniFileWrite, RefusesALineBreakThatWouldSplitTheLine)
{
    // Either character alone must be refused. Written as it is, "a\nb" would leave the line "k=a"
    // and a stray line "b" after it.
    for (const char* value : { "a\nb", "a\rb" }) {
        IniFile file = IniFile::Parse("[A]\nk=v\n");
        EXPECT_THROW(file.SetString("A", "k", value), AppError);
        // The refusal has to come before the text is changed, so that a caller who catches the
        // error still holds the old content.
        EXPECT_EQ(file.Text(), "[A]\nk=v\n");
    }
}

// Found by fuzzing: names were compared only up to a NUL byte, so writing
// one key of a damaged file changed another.
TEST(IniFileWrite, NamesThatDifferAfterANulByteAreDifferentNames)
{
    // The length is passed because a string made from the bare literal would end at the NUL, and
    // both names would be just "K".
    const std::string first("K\0x", 3);
    const std::string second("K\0y", 3);
    IniFile file = IniFile::Parse("[S]\n" + first + "=1\n" + second + "=2\n[T\0a]\nk=3\n");
    EXPECT_EQ(file.ReadString("S", second), "2");
    EXPECT_EQ(file.ReadString(std::string("T\0b", 3), "k"), "");
    file.SetString("S", second, "4");
    EXPECT_EQ(file.ReadString("S", first), "1");
    EXPECT_EQ(file.ReadString("S", second), "4");
    EXPECT_EQ(file.Text(), "[S]\n" + first + "=1\n" + second + "=4\n[T\0a]\nk=3\n");
}

TEST(IniFileWrite, WriteStringSavesEachValueToTheFile)
{
    test::TempFolder temp;
    const std::string path = temp.WriteFile("TAVOPhoto.ini", "; mine\n[SmallIcon]\npicsize_w=260\n");
    // A file created with mode 0666 under the common umask 022 ends up as 0644, so finding 0640 at
    // the end shows that the mode was carried over.
    chmod(path.c_str(), 0640);
    IniFile file = IniFile::Load(path);
    file.WriteString("SmallIcon", "Picsize_W", "300");
    // The file is read after each WriteString, since every call has to save by itself without a
    // separate step. The key keeps the lower case it had in the file.
    EXPECT_EQ(ReadFile(path), "; mine\n[SmallIcon]\npicsize_w=300\n");
    file.WriteString("General", "Default_Path", "/photos");
    EXPECT_EQ(ReadFile(path), "; mine\n[SmallIcon]\npicsize_w=300\n[General]\nDefault_Path=/photos\n");
    // A fresh load sees what is on disk and not the object's memory, and it finds the names in
    // other letter cases.
    EXPECT_EQ(IniFile::Load(path).ReadString("general", "default_path"), "/photos");

    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the new file keeps the old one's permissions";
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string> { "TAVOPhoto.ini" }));
}

// What the dialog shows over a file without settings.
const SettingsTexts Defaults { "/", "3", "260", "192" };

TEST(SettingsSave, WritesTheFourTextsAsTypedInTheirOrder)
{
    test::TempFolder temp;
    const std::string path = temp.Path() + "/TAVOPhoto.ini";
    // The file gets the texts as typed, while the returned settings hold the numbers read from
    // them. The blank before 300 is skipped, and $ marks a hexadecimal number: $20 is 2 * 16 = 32.
    const ViewerSettings saved = SaveSettings(path, Defaults, { "/home/u/相片", "2", " 300", "$20" });
    EXPECT_EQ(ReadFile(path),
        "[General]\nDefault_Path=/home/u/相片\n[SmallIcon]\nPics_In_Row=2\nPicsize_W= 300\nPicsize_H=$20\n");
    EXPECT_EQ(saved.DefaultFolder, "/home/u/相片");
    EXPECT_EQ(saved.ThumbsPerRow, 2);
    EXPECT_EQ(saved.ThumbWidth, 300);
    EXPECT_EQ(saved.ThumbHeight, 32);

    // What start-up reads back from the saved file.
    const StoredSettings read = ReadSettings(IniFile::Load(path));
    EXPECT_EQ(read.DefaultPath, "/home/u/相片");
    EXPECT_EQ(read.settings.ThumbsPerRow, 2);
    EXPECT_EQ(read.settings.ThumbWidth, 300);
    EXPECT_EQ(read.settings.ThumbHeight, 32);

    // An emptied path is written as empty.
    const ViewerSettings emptied
        = SaveSettings(path, { "/home/u/相片", "2", " 300", "$20" }, { "", "2", " 300", "$20" });
    // The opened texts equal those of the last save, so the path alone counts as changed and the
    // three number lines stay as they are.
    EXPECT_EQ(emptied.DefaultFolder, "");
    EXPECT_EQ(ReadFile(path), "[General]\nDefault_Path=\n[SmallIcon]\nPics_In_Row=2\nPicsize_W= 300\nPicsize_H=$20\n");
}

TEST(SettingsSave, KeepsOtherLinesAndOneEntryPerKeyOverRepeatedSaves)
{
    test::TempFolder temp;
    const std::string before = "; my settings\r\n"
                               "[SMALLICON]\r\n"
                               "pics_in_row=2\r\n"
                               "Extra=keep me\r\n"
                               "\r\n"
                               "[Window]\r\n"
                               "Left=10\r\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", before);
    const SettingsTexts first { "/a", "4", "100", "80" };
    // All four opened texts differ from the new ones, so all four keys are written.
    SaveSettings(path, { "/", "2", "260", "192" }, first);
    const std::string once = ReadFile(path);
    // One save shows each kind of placement: pics_in_row is replaced in its line, the two sizes
    // join the section before its blank line, and [General] is added at the end. New lines take
    // the CR LF of the file.
    EXPECT_EQ(once,
        "; my settings\r\n"
        "[SMALLICON]\r\n"
        "pics_in_row=4\r\n"
        "Extra=keep me\r\n"
        "Picsize_W=100\r\n"
        "Picsize_H=80\r\n"
        "\r\n"
        "[Window]\r\n"
        "Left=10\r\n"
        "[General]\r\n"
        "Default_Path=/a\r\n");
    // Defaults differs from these texts in all four fields, so the keys are written again, over
    // entries that hold the same values already.
    SaveSettings(path, Defaults, first);
    EXPECT_EQ(ReadFile(path), once) << "saving the same values again changes nothing";
    SaveSettings(path, first, { "/b", "5", "120", "90" });
    const std::string twice = ReadFile(path);
    // The keys are spelled as they stand in the file by now: pics_in_row from the user's own line,
    // the other three as SaveSettings added them.
    for (const char* key : { "Default_Path=", "pics_in_row=", "Picsize_W=", "Picsize_H=" })
        EXPECT_EQ(Occurrences(twice, key), 1u) << key;
    const StoredSettings read = ReadSettings(IniFile::Load(path));
    EXPECT_EQ(read.DefaultPath, "/b");
    EXPECT_EQ(read.settings.ThumbsPerRow, 5);
    EXPECT_EQ(read.settings.ThumbWidth, 120);
    EXPECT_EQ(read.settings.ThumbHeight, 90);
}

TEST(SettingsSave, WritesOnlyTheKeysTheUserChanged)
{
    test::TempFolder temp;
    const std::string before
        = "[General]\nDefault_Path=/a\n[SmallIcon]\nPics_In_Row=$4\nPicsize_W=260\nPicsize_H=192\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", before);
    // The dialog shows 4 where the file says $4. What counts as changed is therefore decided
    // against these texts and not against the file, or the unusual spelling would be rewritten.
    const SettingsTexts opened { "/a", "4", "260", "192" };

    // Nothing changed: the file is not touched, not even its unusual "$4".
    const ViewerSettings same = SaveSettings(path, opened, opened);
    EXPECT_EQ(ReadFile(path), before);
    // With nothing to write, the settings still come back from the typed texts.
    EXPECT_EQ(same.ThumbsPerRow, 4);

    // Two running copies opened their dialogs on the same file; each saves
    // one change, and the second keeps the first's.
    SaveSettings(path, opened, { "/a", "4", "300", "192" });
    const ViewerSettings second = SaveSettings(path, opened, { "/a", "4", "260", "100" });
    // Width 300 comes from the first save and height 100 from the second. The second typed the 260
    // it had opened with, so that is no change and does not undo the 300.
    EXPECT_EQ(
        ReadFile(path), "[General]\nDefault_Path=/a\n[SmallIcon]\nPics_In_Row=$4\nPicsize_W=300\nPicsize_H=100\n");
    EXPECT_EQ(second.ThumbWidth, 260) << "the copy that saved keeps what its dialog showed";
    EXPECT_EQ(second.ThumbHeight, 100);
}

TEST(SettingsSave, ABadNumberWritesNothing)
{
    test::TempFolder temp;
    const std::string before = "[SmallIcon]\nPics_In_Row=2\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", before);
    struct Case {
        SettingsTexts texts;
        // The message quotes the text as typed and not the number read from it, as '-$1' shows.
        const char* message;
    };
    // The path "/x" differs from the default in each case, so a save that wrote the path before
    // checking the numbers would be caught. 2147483648 is one more than the largest 32-bit signed
    // integer.
    const Case cases[] = {
        { { "/x", "4", "12a", "90" }, "'12a' is not a valid integer value" },
        { { "/x", "4", "100", "" }, "'' is not a valid integer value" },
        { { "/x", "four", "100", "90" }, "'four' is not a valid integer value" },
        // Checked in the order width, height, per row.
        { { "/x", "p", "w", "h" }, "'w' is not a valid integer value" },
        { { "/x", "4", "100", "2147483648" }, "'2147483648' is not a valid integer value" },
        // Numbers start-up would not use: it would put its defaults in their place.
        { { "/x", "4", "0", "90" }, "'0' is not a valid thumbnail width: it must be at least 1" },
        { { "/x", "4", "100", "-5" }, "'-5' is not a valid thumbnail height: it must be at least 1" },
        { { "/x", "0", "100", "90" }, "'0' is not a valid number of pictures per row: it must be at least 1" },
        { { "/x", "-$1", "100", "90" }, "'-$1' is not a valid number of pictures per row: it must be at least 1" },
        { { "/x", "0", "0", "0" }, "'0' is not a valid thumbnail width: it must be at least 1" },
    };
    for (const Case& c : cases) {
        ExpectAppError([&] { SaveSettings(path, Defaults, c.texts); }, c.message);
        // All cases share one file, so it must still hold its first content after each of them.
        EXPECT_EQ(ReadFile(path), before) << c.message;
    }
    // Nor is a missing file created.
    const std::string missing = temp.Path() + "/new.ini";
    EXPECT_THROW(SaveSettings(missing, Defaults, { "/x", "x", "1", "1" }), AppError);
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string> { "TAVOPhoto.ini" }));
}

TEST(SettingsSave, AFailedWriteLeavesTheOldFileByteForByte)
{
    test::TempFolder temp;
    const std::string before = "; comment\n[SmallIcon]\nPics_In_Row=2\n";
    const std::string path = temp.WriteFile("TAVOPhoto.ini", before);
    // The old text has 36 bytes and the limit below is 40, while this path alone has 47. The limit
    // ends with its block, before the test writes further files.
    const SettingsTexts texts { "/a/long/enough/path/that/the/new/text/is/longer", "4", "100", "80" };
    {
        // The new text does not fit: the write of the temporary file fails.
        test::FileSizeLimit limit(before.size() + 4);
        ExpectAppError([&] { SaveSettings(path, Defaults, texts); }, "Unable to write to " + path);
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string> { "TAVOPhoto.ini" }))
        << "no temporary file is left behind";

    // A folder in the file's place: the rename fails.
    const std::string folderInPlace = temp.MakeFolder("AsFolder.ini");
    // The file inside lets the checks below see that the folder and its content survived the
    // failed save.
    temp.WriteFile("AsFolder.ini/inside", "x");
    ExpectAppError([&] { SaveSettings(folderInPlace, Defaults, texts); }, "Unable to write to " + folderInPlace);
    EXPECT_EQ(FolderNames(folderInPlace), (std::set<std::string> { "inside" }));
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string> { "TAVOPhoto.ini", "AsFolder.ini" }));

    // A path under a regular file.
    const std::string underFile = path + "/TAVOPhoto.ini";
    // A regular file cannot serve as a folder, so neither the settings file nor a temporary file
    // next to it can be created.
    ExpectAppError([&] { SaveSettings(underFile, Defaults, texts); }, "Unable to write to " + underFile);
    EXPECT_EQ(ReadFile(path), before);
}

TEST(SettingsSave, AReadOnlyFileOrFolderStaysAsItWas)
{
    // Root could replace them; their mode bits say they are not to be written.
    test::TempFolder temp;
    const std::string before = "; mine\n[SmallIcon]\nPics_In_Row=2\n";
    temp.MakeFolder("file");
    temp.MakeFolder("folder");
    const std::string lockedFile = temp.WriteFile("file/TAVOPhoto.ini", before);
    ASSERT_EQ(chmod(lockedFile.c_str(), 0444), 0);
    const std::string inLockedFolder = temp.WriteFile("folder/TAVOPhoto.ini", before);
    const std::string lockedFolder = temp.Path() + "/folder";
    ASSERT_EQ(chmod(lockedFolder.c_str(), 0555), 0);
    const SettingsTexts texts { "/a", "4", "100", "80" };
    // The three cases are a read-only file in a writable folder, a file in a read-only folder and
    // a file that does not exist yet in that folder. The first needs a check of its own, because a
    // rename asks for write permission on the folder and not on the file it replaces.
    for (const std::string& path : { lockedFile, inLockedFolder, lockedFolder + "/new.ini" }) {
        ExpectAppError([&] { SaveSettings(path, Defaults, texts); }, "Unable to write to " + path);
    }
    EXPECT_EQ(ReadFile(lockedFile), before);
    EXPECT_EQ(ReadFile(inLockedFolder), before);
    struct stat info { };
    ASSERT_EQ(stat(lockedFile.c_str(), &info), 0);
    // The file must not have been made writable on the way either.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(FolderNames(temp.Path() + "/file"), (std::set<std::string> { "TAVOPhoto.ini" }));
    EXPECT_EQ(FolderNames(lockedFolder), (std::set<std::string> { "TAVOPhoto.ini" }));
    // An ordinary user cannot delete entries of a folder without write permission, so it is given
    // back before the temporary folder goes.
    chmod(lockedFolder.c_str(), 0755);
}

} // namespace
} // namespace tavo
