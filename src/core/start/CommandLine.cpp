/*
 * Sorts the program's arguments into a CommandLine and answers what can be settled before a window
 * opens. ParseCommandLine prints nothing and only records an action, the path as given and further
 * paths; AnswerWithoutWindow takes that result, writes help, errors or warnings to the streams it
 * is given, and returns an exit status or -1 to go on. Turning a file URI into a path is a
 * separate step, PathFromArgument, which may throw.
 */
#include "core/start/CommandLine.h"

#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/Translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cctype>
#include <cstdlib>

#ifndef TAVO_VERSION
#error "TAVO_VERSION comes from the CMake project version"
#endif

namespace tavo {
namespace {

constexpr char UriScheme[] = "file:";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes in one pass, so a decoded '%' never starts another escape: "%2541" gives "%41". A '%'
// without two hex digits after it stays as it is.
std::string PercentDecoded(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound leaves room for both digits, so "%4" at the end of the text is copied
        // unchanged and nothing is read past it.
        const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int low = high < 0 ? -1 : HexValue(text[i + 2]);
        if (low < 0) {
            bytes += text[i];
            continue;
        }
        // For "%E7" this is 14 * 16 + 7 = 231, appended as one raw byte whatever encoding the name
        // uses.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

// Only the text is lowered, so prefix must be given in lower case: "FILE:" matches "file:", but an
// upper-case prefix would match nothing.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string UsageText(const TranslationFiles& texts)
{
    return texts
        .Translate("CommandLine",
            QT_TRANSLATE_NOOP("CommandLine",
                "Usage: TAVOPhoto [options] [PATH]\n"
                "TAVO Photo Viewer: browse a folder's pictures as thumbnails.\n"
                "\n"
                "Options:\n"
                "  -h, --help     Show this help and exit.\n"
                "  -v, --version  Show the version and exit.\n"
                "\n"
                "Arguments:\n"
                "  PATH           A folder to open, or a picture (.jpg, .bmp) to view in its\n"
                "                 folder; a file:// URI is taken as its path. Without PATH the\n"
                "                 program opens the start folder of its settings. Put -- before\n"
                "                 a PATH that starts with '-'.\n"))
        .toStdString();
}

// QCommandLineParser's error, which it can only translate with an application
// object, in Qt's own translation: its text is matched against the patterns
// Qt fills in, and the same name is put into the translated pattern.
std::string ParserError(const std::string& error, const TranslationFiles& texts)
{
    // Qt's texts, not ours: they stay out of the program's translations.
    static constexpr const char* patterns[] = {
        "Unknown option '%1'.",
        "Unknown options: %1.",
        "Unexpected value after '%1'.",
        "Missing value after '%1'.",
    };
    for (const char* pattern : patterns) {
        const std::string text = pattern;
        const std::size_t marker = text.find("%1");
        const std::string before = text.substr(0, marker);
        const std::string after = text.substr(marker + 2);
        // The size test comes first: it keeps the subtraction below from wrapping and the two
        // fixed parts from overlapping. For "Unknown option 'x'." they are "Unknown option '" and
        // "'.", which leaves x as the name.
        if (error.size() >= before.size() + after.size() && error.rfind(before, 0) == 0
            && error.compare(error.size() - after.size(), after.size(), after) == 0)
            return FillIn(texts.Translate("QCommandLineParser", pattern),
                { error.substr(before.size(), error.size() - before.size() - after.size()) });
    }
    // A text that fits none of the patterns is still shown, untranslated.
    return error;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::string PathFromArgument(const std::string& argument)
{
    if (!StartsWithNoCase(argument, UriScheme))
        return argument;
    // sizeof counts the closing null, hence the - 1: five characters are dropped.
    std::string rest = argument.substr(sizeof(UriScheme) - 1);
    if (rest.rfind("//", 0) == 0) {
        // The search starts after the two slashes. In "///a%20b" it finds index 2, so the host is
        // empty and the path "/a%20b"; in "//localhost/x" it finds 11, and the host is the 9
        // characters between.
        const std::size_t pathStart = rest.find('/', 2);
        const std::string host = rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
        // The whole host: "localhost.example.org" is another machine.
        if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost")))
            throw AppError(
                FillIn(QCoreApplication::translate("CommandLine", "只能開啟本機的資料夾或照片：%1"), { argument }));
        // A URI that ends after its host means the root folder.
        rest = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    }
    // A query or fragment is no part of a file's path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // Decoding must come after the cut: an escaped "%3F" or "%23" belongs to the name and becomes
    // '?' or '#' only now, when it can no longer end the path.
    return PercentDecoded(rest);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    QStringList texts;
    for (const std::string& argument : arguments)
        texts << DecodeFileBytes(argument);
    QCommandLineParser parser;
    // The descriptions stay empty because the help shown is UsageText, not the parser's own; an
    // option added here needs its line there.
    const QCommandLineOption help({ "h", "help" }, "");
    const QCommandLineOption version({ "v", "version" }, "");
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("PATH", "");

    CommandLine command;
    // parse() only reports a failure, where process() would print and exit by itself. It is asked
    // before the options are looked at, so an unknown option beside -h is bad usage, not help.
    if (!parser.parse(texts)) {
        command.action = CommandLine::Action::BadUsage;
        command.error = parser.errorText().toStdString();
        return command;
    }
    // Help is tested before version, so it wins when both are given.
    if (parser.isSet(help)) {
        command.action = CommandLine::Action::Help;
        return command;
    }
    if (parser.isSet(version)) {
        command.action = CommandLine::Action::Version;
        return command;
    }
    const QStringList paths = parser.positionalArguments();
    for (int i = 0; i < paths.size(); ++i) {
        if (i == 0)
            command.path = EncodeFileBytes(paths[i]);
        else
            command.ignored.push_back(EncodeFileBytes(paths[i]));
    }
    return command;
}

std::string VersionText()
{
    return std::string("TAVOPhoto ") + TAVO_VERSION;
}

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// Help, version and bad usage return from the switch, before the display is looked at, so they
// work on a machine without one. A start falls through to the two checks below it.
int AnswerWithoutWindow(const CommandLine& command, Language language, std::FILE* out, std::FILE* err)
{
    // Nothing to say on an ordinary start: its translations are read once, by
    // the application.
    if (command.action == CommandLine::Action::Start && HasDisplay() && command.ignored.empty())
        return -1;
    // There is no application object yet to install the translations in.
    const TranslationFiles texts(language);
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText(texts).c_str(), out);
        return 0;
    case CommandLine::Action::Version:
        std::fprintf(out, "%s\n", VersionText().c_str());
        return 0;
    case CommandLine::Action::BadUsage:
        // The usage goes to err with the reason, which keeps out free of anything but requested
        // answers.
        std::fprintf(err, "TAVOPhoto: %s\n\n%s", ParserError(command.error, texts).c_str(), UsageText(texts).c_str());
        return 2;
    case CommandLine::Action::Start:
        break;
    }
    // This returns before the ignored paths are named: without a window no path is opened at all.
    if (!HasDisplay()) {
        const QString text = texts.Translate("CommandLine",
            QT_TRANSLATE_NOOP("CommandLine",
                "no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); "
                "start it on a virtual display with: xvfb-run -a TAVOPhoto [PATH]"));
        std::fprintf(err, "TAVOPhoto: %s\n", text.toStdString().c_str());
        return 1;
    }
    if (!command.ignored.empty()) {
        std::string names;
        // Each name brings its own leading space, which is why the message has none before %1: b
        // and c give "ignored: 'b' 'c'".
        for (const std::string& name : command.ignored)
            names += " '" + name + "'";
        const QString text = texts.Translate(
            "CommandLine", QT_TRANSLATE_NOOP("CommandLine", "only the first path is opened; ignored:%1"));
        std::fprintf(err, "TAVOPhoto: %s\n", FillIn(text, { names }).c_str());
    }
    // Ignored paths are only a warning; the window still starts.
    return -1;
}

} // namespace tavo
