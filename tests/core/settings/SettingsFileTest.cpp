/*
 * Checks how settings are found, read and saved, from the number parser up to the file on disk.
 * Text goes through IniFile::Parse or IniFile::Load into ReadSettings, which puts a default in
 * place of a number it will not take; SaveSettings gets the texts shown and the texts typed and
 * throws AppError when it refuses. SettingsFileIn and UserSettingsFile choose the path from folder
 * permissions, ownership and the environment. Tests of that choice therefore change
 * XDG_CONFIG_HOME or HOME for the whole process and must put them back before they end.
 */
#include "core/settings/SettingsFile.h"

#include "core/base/AppError.h"
#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"
#include "core/settings/SettingsSave.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

TEST(WholeNumber, AcceptsWhatTheSettingsWrite)
{
    // Spaces may lead but not follow, a sign may come first, and $, 0x or x starts a hexadecimal
    // number: -$10 is -16. Anything outside 32 bits is refused, not wrapped, so $80000000
    // (2147483648) gives no value. The lowest value is written as a subtraction because 2147483648
    // does not fit in a 32-bit int.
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
    // A missing key, a missing section and an empty value all read as an empty string. Picsize_H
    // is in the text, but under a second [SmallIcon], which is the same name as [smallicon]
    // because case is ignored.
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
    // The first 2047 of the 3000 bytes are kept; the value is shortened, not refused.
    EXPECT_EQ(file.ReadString("General", "Default_Path"), longValue.substr(0, 2047));

    test::TempFolder temp;
    const std::string path = temp.Path() + "/TAVOPhoto.ini";
    EXPECT_EQ(IniFile::Load(path).ReadString("General", "Default_Path"), "");
    struct stat info { };
    EXPECT_NE(stat(path.c_str(), &info), 0) << "reading must not create the file";
}

TEST(SettingsFile, TakesPositiveWholeNumbersElseTheDefaults)
{
    struct Case {
        const char* text;
        std::int32_t perRow, width, height;
        const char* defaultFolder;
        const char* defaultPath;
    };
    // Each setting falls back by itself. In the third row -2 is a number but not positive, so the
    // count is 3, while the width still becomes 300 and the height $C0, 12 * 16 = 192.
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
        // DefaultFolder is the folder to use, / when nothing is set; DefaultPath is the stored
        // text and stays empty.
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
    // Only after the settings file is written: a user other than root could not create it in a
    // folder of mode 0555.
    ASSERT_EQ(chmod(installedWithFile.c_str(), 0555), 0);

    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may overwrite or free the text that getenv points to.
    const std::string kept = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::pair<std::string, std::string> cases[] = {
        { writable, writable + "/TAVOPhoto.ini" },
        { installed, config + "/TAVOPhoto.ini" },
        // The settings an installer put beside the program are the ones read.
        { installedWithFile, besideProgram },
    };
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(SettingsFileIn(folder), expected) << folder;
    if (previous)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    // Seven can only come from the file beside the program, since the default is 3.
    EXPECT_EQ(ReadSettings(IniFile::Load(SettingsFileIn(installedWithFile))).settings.ThumbsPerRow, 7);
    chmod(installed.c_str(), 0755);
    // Write permission is given back so that a user other than root can delete the file inside.
    chmod(installedWithFile.c_str(), 0755);
}

// Sets environment variables for its life (unset: nullptr) and puts back
// what they were.
class ScopedEnvironment {
public:
    // Give each name once. Old values are put back in the order given, so a name listed twice
    // would end with its first new value and not the one from before.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // The flag tells a variable that was unset from one that was empty, and the old text
            // is copied before setenv can change it.
            kept_.push_back({ name, old != nullptr, old ? old : "" });
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (const Kept& kept : kept_) {
            if (kept.present)
                setenv(kept.name.c_str(), kept.value.c_str(), 1);
            else
                unsetenv(kept.name.c_str());
        }
    }

private:
    struct Kept {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Kept> kept_;
};

// Gives 0 when the path cannot be read, so a missing folder fails a comparison with 0700 and needs
// no check of its own.
mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SettingsFile, AnInstalledProgramIsOneInABinaryFolderOrInSomeoneElsesFolder)
{
    struct Case {
        const char* folder;
        uid_t owner;
        uid_t user;
        bool installed;
    };
    // Two rules, either one enough: the folder is a system binary folder, or its owner is not the
    // user. Root running a build owned by user 1000 falls under the second, root in /usr/bin under
    // the first.
    const Case cases[] = {
        // Root's run of the installed program: root owns /usr/bin, and it is
        // still no place for one user's settings.
        { "/usr/bin", 0, 0, true },
        { "/usr/local/bin", 0, 0, true },
        { "/usr/bin", 0, 1000, true },
        { "/usr/games", 0, 0, true },
        // A build in a folder of the user's own, root's too.
        { "/home/u/tavo/build", 1000, 1000, false },
        { "/root/tavo/build", 0, 0, false },
        // Someone else's folder: a shared /opt, another user's build.
        { "/opt/tavo/bin", 0, 1000, true },
        { "/home/v/tavo/build", 1001, 1000, true },
        { "/home/u/tavo/build", 1000, 0, true },
        // A name that only begins like a binary folder is none.
        { "/usr/bin2", 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInstalledProgramFolder(c.folder, c.owner, c.user), c.installed)
            << c.folder << " owned by " << c.owner << " run by " << c.user;
}

TEST(SettingsFile, AnInstalledProgramNeverKeepsItsSettingsBesideItself)
{
    test::TempFolder temp;
    const std::string config = temp.MakeFolder("config");
    const ScopedEnvironment environment { { "XDG_CONFIG_HOME", config.c_str() } };
    const std::string user = config + "/TAVOPhoto.ini";
    // The system's binary folder, for root too, whatever stands in it.
    EXPECT_EQ(SettingsFileIn("/usr/bin"), user);
    EXPECT_EQ(UserSettingsFile(), user);

    // A folder root owns and anyone may enter, with a settings file in it:
    // beside the program for its owner, the user's own file for anyone else.
    const std::string program = temp.MakeFolder("program");
    test::WriteWholeFile(program + "/TAVOPhoto.ini", "[SmallIcon]\nPics_In_Row=7\n");
    // Opens the way for the child below: if user 65534 could not pass through this folder, the
    // settings file would be out of its sight and the answer would say nothing about ownership.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    EXPECT_EQ(SettingsFileIn(program), program + "/TAVOPhoto.ini");

    // Installed into a prefix of the user's own (or staged in a DESTDIR):
    // the desktop entry beside the binary folder says so.
    const std::string bin = temp.MakeFolder("prefix/bin");
    test::WriteWholeFile(bin + "/TAVOPhoto.ini", "[SmallIcon]\nPics_In_Row=7\n");
    EXPECT_EQ(SettingsFileIn(bin), bin + "/TAVOPhoto.ini");
    temp.MakeFolder("prefix/share/applications");
    temp.WriteFile("prefix/share/applications/io.github.tavophoto.TAVOPhoto.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(HasInstalledDesktopEntry(bin));
    EXPECT_EQ(SettingsFileIn(bin), user);

    if (geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root (CI runs as root)";

    // As nobody, in a child of its own: the answer comes back through a pipe.
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        // Groups go first and the user id last, as a process that has given up root may no longer
        // change its groups. Real, effective and saved ids are all set, so none keeps root's
        // rights.
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(2);
        // The child inherits XDG_CONFIG_HOME, so its own settings path is the same as the
        // parent's.
        const std::string path = SettingsFileIn(program);
        const bool written = write(answer[1], path.data(), path.size()) == ssize_t(path.size());
        // _exit keeps the child from running on into the rest of the test program; a failed gtest
        // check in here would not reach the parent.
        _exit(written ? 0 : 3);
    }
    // The parent must close its copy of the write end, or read would wait forever for an end of
    // file that comes only when every writer has closed.
    close(answer[1]);
    std::string path;
    char buffer[4096];
    for (ssize_t got; (got = read(answer[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, std::size_t(got));
    close(answer[0]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The printed status is the raw one: exit code 2 (the change of user failed) appears as 512,
    // and 3 (a short write) as 768.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(path, user);
}

TEST(SettingsFile, TheFirstSaveOfANewAccountMakesItsConfigurationFolder)
{
    test::TempFolder temp;
    const std::string home = temp.MakeFolder("home");
    // The texts are folder, count per row, width and height. All four typed ones differ from those
    // shown, so all are changes to save.
    const SettingsTexts shown { "/", "3", "260", "192" };
    const SettingsTexts typed { "/photos", "4", "300", "200" };
    {
        // No ~/.config yet.
        const ScopedEnvironment environment { { "HOME", home.c_str() }, { "XDG_CONFIG_HOME", nullptr } };
        const std::string path = UserSettingsFile();
        ASSERT_EQ(path, home + "/.config/TAVOPhoto.ini");
        {
            // Without HOME: the account's home, never a .config at the root.
            const ScopedEnvironment noHome { { "HOME", nullptr } };
            const passwd* account = getpwuid(geteuid());
            ASSERT_NE(account, nullptr);
            EXPECT_EQ(UserSettingsFile(), std::string(account->pw_dir) + "/.config/TAVOPhoto.ini");
        }
        SaveSettings(path, shown, typed);
        EXPECT_EQ(ModeOf(home + "/.config"), 0700u);
        const StoredSettings stored = ReadSettings(IniFile::Load(path));
        EXPECT_EQ(stored.DefaultPath, "/photos");
        EXPECT_EQ(stored.settings.ThumbsPerRow, 4);
    }
    {
        // A configuration folder a few levels down, none of them there: each
        // made 0700, as XDG asks.
        const std::string deep = temp.Path() + "/a/b/c";
        const ScopedEnvironment environment { { "XDG_CONFIG_HOME", deep.c_str() } };
        SaveSettings(UserSettingsFile(), shown, typed);
        // Each level is checked, since creating only the last with 0700 could leave the ones above
        // more open.
        for (const std::string& folder : { temp.Path() + "/a", temp.Path() + "/a/b", deep })
            EXPECT_EQ(ModeOf(folder), 0700u) << folder;
        EXPECT_EQ(ReadSettings(IniFile::Load(deep + "/TAVOPhoto.ini")).settings.ThumbWidth, 300);
    }
}

TEST(SettingsFile, AReadOnlyHomeIsReportedAndNothingIsMade)
{
    test::TempFolder temp;
    const std::string home = temp.MakeFolder("home");
    // Root could write it; its mode bits say it is not to be.
    ASSERT_EQ(chmod(home.c_str(), 0555), 0);
    const ScopedEnvironment environment { { "HOME", home.c_str() }, { "XDG_CONFIG_HOME", nullptr } };
    const std::string path = UserSettingsFile();
    // Caught by hand because the exact message is checked; ADD_FAILURE covers the case that
    // nothing is thrown.
    try {
        SaveSettings(path, { "/", "3", "260", "192" }, { "/photos", "3", "260", "192" });
        ADD_FAILURE() << "the save said nothing";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    // Not even an empty .config may be left.
    EXPECT_EQ(test::FolderNames(home), std::set<std::string>());
    chmod(home.c_str(), 0755);
}

// A settings file that is no regular file is read as missing without a wait
// (a FIFO would hold the open until someone writes into it), and so is one
// far too large for settings; neither is ever saved over.
TEST(SettingsFile, OnlyARegularFileOfSaneSizeIsRead)
{
    test::TempFolder temp;
    const std::string fifo = temp.Path() + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = temp.MakeFolder("folder.ini");
    const std::string large = temp.WriteFile("large.ini", "[SmallIcon]\nPics_In_Row=7\n");
    // Grows the file to 52428800 bytes with its valid setting still first, so a count of 3 shows
    // that nothing was read from it.
    ASSERT_EQ(truncate(large.c_str(), 50 << 20), 0);
    // The last line opens a comment, so the zero bytes that truncate appends belong to it. At
    // exactly the limit of 1048576 bytes the file is still read.
    const std::string limit = temp.WriteFile("limit.ini", "[SmallIcon]\nPics_In_Row=7\n;");
    ASSERT_EQ(truncate(limit.c_str(), IniFile::MaxFileBytes), 0);
    const std::string regular = temp.WriteFile("regular.ini", "[SmallIcon]\nPics_In_Row=7\n");
    struct Case {
        std::string path;
        std::int32_t perRow;
        std::string problem;
    };
    const Case cases[] = {
        { fifo, 3, fifo + " is not a regular file; it is read as missing" },
        { folder, 3, folder + " is not a regular file; it is read as missing" },
        { "/dev/zero", 3, "/dev/zero is not a regular file; it is read as missing" },
        { large, 3, large + " is larger than 1048576 bytes; it is read as missing" },
        { limit, 7, "" },
        { regular, 7, "" },
        { temp.Path() + "/missing.ini", 3, "" },
    };
    for (const Case& c : cases) {
        const IniFile file = IniFile::Load(c.path);
        EXPECT_EQ(ReadSettings(file).settings.ThumbsPerRow, c.perRow) << c.path;
        EXPECT_EQ(file.ReadProblem(), c.problem) << c.path;
    }
    for (const std::string& path : { fifo, folder, large }) {
        EXPECT_THROW(SaveSettings(path, { "/", "3", "260", "192" }, { "/x", "3", "260", "192" }), AppError) << path;
        struct stat info { };
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        // The large file is the only one that may be regular here; a save that had put a new file
        // in place of the FIFO or the folder would fail this.
        EXPECT_FALSE(S_ISREG(info.st_mode) && path != large) << path;
    }
    struct stat info { };
    ASSERT_EQ(stat(large.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 50 << 20);
}

// The reader and the save take the same numbers: at least 1, and a
// thumbnail no wider or higher than 2048.
TEST(SettingsFile, ThumbnailSizesAboveTheLimitAreNoSetting)
{
    struct Case {
        const char* width;
        std::int32_t read;
        const char* refusal; // empty: saved
    };
    const Case cases[] = {
        { "1", 1, "" },
        { "2048", 2048, "" },
        { "$800", 2048, "" },
        { "2049", 260, "'2049' is not a valid thumbnail width: it must be at most 2048" },
        { "99999", 260, "'99999' is not a valid thumbnail width: it must be at most 2048" },
        { "2147483647", 260, "'2147483647' is not a valid thumbnail width: it must be at most 2048" },
        { "0", 260, "'0' is not a valid thumbnail width: it must be at least 1" },
    };
    test::TempFolder temp;
    for (const Case& c : cases) {
        for (const char* key : { "Picsize_W", "Picsize_H" }) {
            const bool width = std::string(key) == "Picsize_W";
            const ViewerSettings read
                = ReadSettings(IniFile::Parse(std::string("[SmallIcon]\n") + key + "=" + c.width + "\n")).settings;
            // A refused size leaves the default: 260 for the width, 192 for the height. The table
            // lists 260 only in refused rows, so for the height it stands for refused: 2048
            // expects 2048, 2049 expects 192.
            EXPECT_EQ(width ? read.ThumbWidth : read.ThumbHeight, width || c.read != 260 ? c.read : 192)
                << key << "=" << c.width;

            const std::string path = temp.Path() + "/TAVOPhoto.ini";
            SettingsTexts typed { "/", "3", "260", "192" };
            (width ? typed.PicWidth : typed.PicHeight) = c.width;
            std::string refusal;
            try {
                const ViewerSettings saved = SaveSettings(path, { "/", "3", "", "" }, typed);
                EXPECT_EQ(width ? saved.ThumbWidth : saved.ThumbHeight, c.read) << key << "=" << c.width;
            } catch (const AppError& error) {
                refusal = error.what();
            }
            // The table words the refusal for the width; for the height the five letters of width
            // are exchanged, and an empty refusal stays empty.
            std::string expected = c.refusal;
            if (!width && !expected.empty())
                expected.replace(expected.find("width"), 5, "height");
            EXPECT_EQ(refusal, expected) << key << "=" << c.width;
        }
    }
    // The count has no such limit.
    EXPECT_EQ(ReadSettings(IniFile::Parse("[SmallIcon]\nPics_In_Row=5000\n")).settings.ThumbsPerRow, 5000);
}

} // namespace
} // namespace tavo
