/*
 * Follows a command line from its raw arguments to what the program does with them.
 * ParseCommandLine sorts the arguments into an action, a path and ignored extras;
 * AnswerWithoutWindow then prints help, version or errors and returns an exit status, or -1 when
 * the window should start. The path is still the argument as typed at that point: PathFromArgument
 * decodes file URIs, and ResolveStartPath turns an argument into a folder and an optional picture
 * name or throws AppError. Paths are handled as bytes throughout, so names that are not UTF-8 have
 * to come out unchanged.
 */
#include "core/start/CommandLine.h"
#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/start/StartPlace.h"

#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsOptionsAndPathsAsBytes)
{
    struct Case {
        std::vector<std::string> arguments; // after the program's name
        Action action;
        std::string path;
        std::vector<std::string> ignored;
    };
    // The first path wins and later ones go to ignored in their order. After "--" even "--help" is
    // a path, while without it a help option overrides a path given before it. Help, version and
    // bad usage leave the path empty, and a file URI is not decoded at this stage.
    const Case cases[] = {
        { {}, Action::Start, "", {} },
        { { "/photos" }, Action::Start, "/photos", {} },
        { { "my photos/a 'b' \"c\".jpg" }, Action::Start, "my photos/a 'b' \"c\".jpg", {} },
        { { "/p/\xB7\xD3\xA4\xF9\xff" }, Action::Start, "/p/\xB7\xD3\xA4\xF9\xff", {} },
        { { "--", "-draft" }, Action::Start, "-draft", {} },
        { { "--", "--help" }, Action::Start, "--help", {} },
        { { "file:///a%20b/%FF.jpg" }, Action::Start, "file:///a%20b/%FF.jpg", {} },
        { { "/a", "/b\xfe", "/c" }, Action::Start, "/a", { "/b\xfe", "/c" } },
        { { "-h" }, Action::Help, "", {} },
        { { "--help" }, Action::Help, "", {} },
        { { "/a", "--help" }, Action::Help, "", {} },
        { { "-v" }, Action::Version, "", {} },
        { { "--version" }, Action::Version, "", {} },
        { { "--frobnicate" }, Action::BadUsage, "", {} },
        { { "-x", "/a" }, Action::BadUsage, "", {} },
        // Qt's own options are not ours: the paths would be read as them.
        { { "-platform", "xcb" }, Action::BadUsage, "", {} },
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments { "TAVOPhoto" };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine command = ParseCommandLine(arguments);
        // The first case has no arguments, and front() on an empty vector is undefined.
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(command.action, c.action) << label;
        EXPECT_EQ(command.path, c.path) << label;
        EXPECT_EQ(command.ignored, c.ignored) << label;
        // The error text is filled exactly when the action is BadUsage, so either one can be
        // tested for the other.
        EXPECT_EQ(command.action == Action::BadUsage, !command.error.empty()) << label;
    }
}

TEST(CommandLine, FileUrisBecomeTheirPathsByteForByte)
{
    // An escape is decoded only when two hexadecimal digits follow the percent sign, so "%2" at
    // the end and "%zz" stay as typed. A fragment such as "#top" is dropped. An argument that does
    // not begin with the file scheme is a plain path, and its "%20" remains three characters.
    const std::pair<std::string, std::string> cases[] = {
        { "file:///home/u/a%20b.jpg", "/home/u/a b.jpg" },
        { "file://localhost/home/u/x.jpg", "/home/u/x.jpg" },
        { "FILE:///x", "/x" },
        { "file:/x/y", "/x/y" },
        // Big5 bytes and a lone 0xFF: kept as the bytes, not made UTF-8.
        { "file:///p/%B7%D3%A4%F9%ff.jpg", "/p/\xB7\xD3\xA4\xF9\xff.jpg" },
        { "file:///p/%E7%85%A7.jpg", "/p/\xE7\x85\xA7.jpg" },
        { "file:///100%.jpg", "/100%.jpg" },
        { "file:///a%2", "/a%2" },
        { "file:///a%zz", "/a%zz" },
        { "file:///a.jpg#top", "/a.jpg" },
        { "/plain/a%20b", "/plain/a%20b" },
        { "relative/file:x", "relative/file:x" },
    };
    for (const auto& [argument, path] : cases)
        EXPECT_EQ(PathFromArgument(argument), path) << argument;
    EXPECT_EQ(PathFromArgument("file://LocalHost/x"), "/x");
    // Found by fuzzing: a host that only starts with "localhost" was taken
    // for this machine.
    for (const char* other :
        { "file://server/share/a.jpg", "file://localhost.example.org/home/u/a.jpg", "file://localhostile/a.jpg" })
        EXPECT_THROW(PathFromArgument(other), AppError) << other;
}

// A file the answers are written to, read back whole.
struct Stream {
    Stream()
        : file(std::tmpfile())
    {
    }
    // Closing a file made by tmpfile also deletes it, so nothing has to be cleaned up.
    ~Stream() { std::fclose(file); }
    std::string Text() const
    {
        // C requires a flush or a repositioning between writing a stream and reading it, and the
        // reading has to begin at the first byte.
        std::fflush(file);
        std::rewind(file);
        std::string text;
        // An int keeps EOF apart from the byte 0xFF, which some of the expected answers contain.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    std::FILE* file;
};

// Runs parsing and answering as one step, with temporary files in place of the standard streams.
// Both out and err are replaced on each call, so a text left from an earlier call cannot satisfy a
// later check.
int Answer(std::vector<std::string> arguments, Language language, std::string& out, std::string& err)
{
    Stream o, e;
    arguments.insert(arguments.begin(), "TAVOPhoto");
    const int status = AnswerWithoutWindow(ParseCommandLine(arguments), language, o.file, e.file);
    out = o.Text();
    err = e.Text();
    return status;
}

TEST(CommandLine, AnswersWithoutAWindow)
{
    std::string out, err;
    EXPECT_EQ(Answer({ "--version" }, Language::Source, out, err), 0);
    EXPECT_EQ(out, "TAVOPhoto " + std::string(TAVO_TEST_VERSION) + "\n");
    EXPECT_EQ(Answer({ "-h" }, Language::Source, out, err), 0);
    EXPECT_NE(out.find("Usage: TAVOPhoto [options] [PATH]"), std::string::npos);
    EXPECT_EQ(err, "");
    EXPECT_EQ(Answer({ "--bogus" }, Language::Source, out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("bogus"), std::string::npos);
    EXPECT_NE(err.find("Usage: TAVOPhoto"), std::string::npos);
    // The test runs with a platform set: the window would start.
    ASSERT_TRUE(HasDisplay());
    EXPECT_EQ(Answer({ "/a", "/b c", "/d" }, Language::Source, out, err), -1);
    EXPECT_EQ(err, "TAVOPhoto: only the first path is opened; ignored: '/b c' '/d'\n");
}

// The answers come before the application object, so nothing is installed
// in it: the language is the one given, with Qt's own parser errors in Qt's
// translation, and names kept exact whatever they hold.
TEST(CommandLine, AnswersInTheLanguageGiven)
{
    const std::string usage = "Usage: TAVOPhoto [options] [PATH]\n";
    const std::string chineseUsage = "用法：TAVOPhoto [選項] [PATH]\n";
    // The "%1" inside names shows whether a name put into a message is itself taken for a
    // placeholder, and "\xff" whether it survives without a conversion to UTF-8. "-xy" is read as
    // two short options, so the message lists x and y.
    const struct {
        Language language;
        std::vector<std::string> arguments;
        int status;
        std::string out; // its start
        std::string err; // its start
    } cases[] = {
        { Language::Source, { "-h" }, 0, usage, "" },
        { Language::English, { "--help" }, 0, usage, "" },
        { Language::TraditionalChinese, { "--help" }, 0, chineseUsage, "" },
        { Language::Source, { "--b%1o'g" }, 2, "", "TAVOPhoto: Unknown option 'b%1o'g'.\n\n" + usage },
        { Language::English, { "--b%1o'g" }, 2, "", "TAVOPhoto: Unknown option 'b%1o'g'.\n\n" + usage },
        { Language::TraditionalChinese, { "--b%1o'g" }, 2, "", "TAVOPhoto: 未知選項「b%1o'g」。\n\n" + chineseUsage },
        { Language::TraditionalChinese, { "-xy" }, 2, "", "TAVOPhoto: 未知選項：x, y。\n\n" + chineseUsage },
        { Language::TraditionalChinese, { "--help=x" }, 2, "", "TAVOPhoto: 「--help」後發現非預期的值。\n\n" },
        { Language::English, { "/a", "/b 'c' %1", "/d\xff" }, -1, "",
            "TAVOPhoto: only the first path is opened; ignored: '/b 'c' %1' '/d\xff'\n" },
        { Language::TraditionalChinese, { "/a", "/b 'c' %1", "/d\xff" }, -1, "",
            "TAVOPhoto: 只會開啟第一個路徑，其餘略過： '/b 'c' %1' '/d\xff'\n" },
    };
    ASSERT_TRUE(HasDisplay());
    for (const auto& c : cases) {
        const std::string label = c.arguments.front() + " in " + std::to_string(int(c.language));
        std::string out, err;
        EXPECT_EQ(Answer(c.arguments, c.language, out, err), c.status) << label;
        EXPECT_EQ(out.substr(0, c.out.size()), c.out) << label;
        EXPECT_EQ(err.substr(0, c.err.size()), c.err) << label;
        // Comparing beginnings proves nothing when the expected text is empty, since any output
        // starts with an empty string. These two checks make sure that such a stream really stayed
        // silent.
        EXPECT_EQ(out.empty(), c.out.empty()) << label;
        EXPECT_EQ(err.empty(), c.err.empty()) << label;
    }
}

class StartPathTest : public ::testing::Test {
protected:
    // Gives the text of the error that the argument must raise. If none is raised, the test is
    // marked as failed and goes on with an empty string, because a fatal ASSERT cannot be used in
    // a function that returns a value.
    std::string Message(const std::string& argument)
    {
        try {
            ResolveStartPath(argument);
        } catch (const AppError& error) {
            return error.what();
        }
        ADD_FAILURE() << argument << " was accepted";
        return {};
    }

    test::TempFolder temp;
};

TEST_F(StartPathTest, AFolderOrAPictureInIt)
{
    const std::string odd = temp.MakeFolder("-odd 'name' \xB7\xD3\xff");
    test::WriteJpeg(odd + "/p 1.jpg", 4, 4);
    test::WriteJpeg(odd + "/Q.BMP", 4, 4);
    ASSERT_EQ(symlink(odd.c_str(), (temp.Path() + "/link").c_str()), 0);
    struct Case {
        std::string argument;
        std::string folder;
        std::string picture;
    };
    // A trailing slash is dropped from a folder, except for "/" itself, which would otherwise
    // become empty. In the URI "%B7%D3%FF" turns back into the three raw bytes of the folder's
    // name.
    const Case cases[] = {
        { odd, odd, "" },
        { odd + "/", odd, "" },
        { odd + "/p 1.jpg", odd, "p 1.jpg" },
        { odd + "/Q.BMP", odd, "Q.BMP" },
        // A link is opened as given, not as where it leads.
        { temp.Path() + "/link", temp.Path() + "/link", "" },
        { temp.Path() + "/link/p 1.jpg", temp.Path() + "/link", "p 1.jpg" },
        { "file://" + temp.Path() + "/-odd%20'name'%20%B7%D3%FF/p%201.jpg", odd, "p 1.jpg" },
        { "/", "/", "" },
    };
    for (const Case& c : cases) {
        const StartPlace place = ResolveStartPath(c.argument);
        EXPECT_EQ(place.folder, c.folder) << c.argument;
        EXPECT_EQ(place.picture, c.picture) << c.argument;
    }
}

TEST_F(StartPathTest, ARelativePathIsTakenFromTheCurrentFolder)
{
    const std::string folder = temp.MakeFolder("sub/inner");
    test::WriteJpeg(folder + "/a.jpg", 4, 4);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir((temp.Path() + "/sub").c_str()), 0);
    const StartPlace inner = ResolveStartPath("inner");
    const StartPlace picture = ResolveStartPath("./inner/../inner/a.jpg");
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked and before other tests run.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(inner.folder, folder);
    EXPECT_EQ(picture.folder, folder);
    EXPECT_EQ(picture.picture, "a.jpg");
}

TEST_F(StartPathTest, WhatCannotBeOpenedIsNamedInTheMessage)
{
    const std::string text = temp.WriteFile("notes.txt", "text");
    const std::string missing = temp.Path() + "/gone \xff";
    // The message quotes the argument as it was given: the raw 0xFF byte stays here, and the URI
    // further down keeps its "%20".
    EXPECT_EQ(Message(missing), "無法開啟「" + missing + "」：No such file or directory");
    EXPECT_EQ(Message(text), "無法開啟「" + text + "」：不是資料夾，也不是照片（.jpg、.bmp）");
    EXPECT_EQ(Message(text + "/a.jpg"), "無法開啟「" + text + "/a.jpg」：Not a directory");
    EXPECT_EQ(Message("file://elsewhere/a.jpg"), "只能開啟本機的資料夾或照片：file://elsewhere/a.jpg");
    EXPECT_EQ(Message("file:///nowhere%20here"), "無法開啟「file:///nowhere%20here」：No such file or directory");
    // Root is not held back by permission bits, so the folder would open and no error would come.
    if (geteuid() != 0) {
        const std::string closed = temp.MakeFolder("closed");
        ASSERT_EQ(chmod(closed.c_str(), 0), 0);
        EXPECT_EQ(Message(closed), "無法開啟「" + closed + "」：Permission denied");
        // Gives the owner access again, which anything that walks the temporary folder afterwards
        // needs.
        chmod(closed.c_str(), 0700);
    }
}

} // namespace
} // namespace tavo
