/*
 * Checks how the program picks its language and what its texts then look like. LanguageOf turns
 * locale variables into a Language, a Translations object installs that language's texts for as
 * long as it lives, and FillIn puts names and paths into the translated text. The tests follow
 * this chain from the environment to finished messages and page lines, including translation files
 * that are missing or damaged. The last test reads the translation sources themselves and checks
 * each entry.
 */
#include "core/base/Translation.h"
#include "core/base/Big5.h"
#include "core/base/ReportText.h"
#include "core/page/FolderPage.h"
#include "core/page/PageEscape.h"
#include "core/page/ThumbnailPage.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace tavo {
namespace {

using test::TempFolder;

// With no variable set the result is the same as for the C locale: the source texts. Any other
// locale without a translation gets English, so fr_FR does, while zh_CN and zh_HK get the
// Traditional Chinese texts.
TEST(TranslationTest, TheLocaleChoosesTheLanguage)
{
    const struct {
        std::map<std::string, std::string> environment;
        Language language;
    } cases[] = {
        { { { "LANG", "zh_TW.UTF-8" } }, Language::TraditionalChinese },
        { { { "LANG", "zh_CN.UTF-8" } }, Language::TraditionalChinese },
        { { { "LANG", "zh_HK" } }, Language::TraditionalChinese },
        { { { "LANG", "en_US.UTF-8" } }, Language::English },
        { { { "LANG", "fr_FR.UTF-8" } }, Language::English },
        { { { "LANG", "de_DE@euro" } }, Language::English },
        { { { "LANG", "C" } }, Language::Source },
        { { { "LANG", "C.UTF-8" } }, Language::Source },
        { { { "LANG", "POSIX" } }, Language::Source },
        { {}, Language::Source },
        // LC_ALL before LC_MESSAGES before LANG.
        { { { "LC_ALL", "C.UTF-8" }, { "LANG", "zh_TW.UTF-8" } }, Language::Source },
        { { { "LC_ALL", "en_GB.UTF-8" }, { "LC_MESSAGES", "zh_TW.UTF-8" } }, Language::English },
        { { { "LC_MESSAGES", "zh_TW.UTF-8" }, { "LANG", "en_US.UTF-8" } }, Language::TraditionalChinese },
        // LANGUAGE's first language we have, but never over the C locale.
        { { { "LANGUAGE", "fr:zh_TW:en" }, { "LANG", "en_US.UTF-8" } }, Language::TraditionalChinese },
        { { { "LANGUAGE", "en" }, { "LANG", "zh_TW.UTF-8" } }, Language::English },
        { { { "LANGUAGE", "fr:de" }, { "LANG", "zh_TW.UTF-8" } }, Language::English },
        { { { "LANGUAGE", "zh_TW" }, { "LANG", "C" } }, Language::Source },
    };
    // If LANGUAGE is set but names nothing available, the result is English and LANG is not
    // consulted for a better match: "fr:de" over zh_TW gives English.
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        // The lookup is passed in as a function, so the cases run without changing the environment
        // of the test process. An unset variable reads as an empty string.
        const Language language = LanguageOf([&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        EXPECT_EQ(language, c.language) << shown;
    }
}

// The text is gone through once, and what was filled in is not searched for markers again. In the
// first case the path's own "%2 %1" survives; filling in one argument after the other would have
// replaced it.
TEST(TranslationTest, ArgumentsAreFilledInOnceAndByteForByte)
{
    const struct {
        const char* text;
        std::initializer_list<std::string> arguments;
        std::string filled;
    } cases[] = {
        { "Unable to write to %1", { "/a/%2 %1 b" }, "Unable to write to /a/%2 %1 b" },
        { "%2 then %1", { "one", "two" }, "two then one" },
        { "'%1': %2", { "<b>\"q\" 'x'</b>", "%1" }, "'<b>\"q\" 'x'</b>': %1" },
        { "%1.", { std::string("line\nbreak \xff\xfe", 13) }, std::string("line\nbreak \xff\xfe.", 14) },
        // A marker with no argument, and a lone '%', stay as written.
        { "100% of %3 and %1", { "x" }, "100% of %3 and x" },
        { "%", {}, "%" },
    };
    // The arguments are bytes and need not be UTF-8. The case with \xff\xfe gives its lengths: 13
    // bytes go in, and the full stop makes 14.
    for (const auto& c : cases)
        EXPECT_EQ(FillIn(QString::fromUtf8(c.text), c.arguments), c.filled) << c.text;
}

// The language's own texts for the core's messages, each with its name or
// path kept exact, and the page's heading in CP950.
TEST(TranslationTest, CoreMessagesSpeakTheUsersLanguage)
{
    TempFolder temp;
    // The folder does not exist, so listing it fails. Its name holds what could go wrong on the
    // way into a message or a page: a marker, both kinds of quotes, a tag, a line break and a byte
    // that is not UTF-8.
    const std::string gone = temp.Path() + "/gone %1 'q' \"d\" <b>\n\xff";
    const struct {
        Language language;
        std::string unlistable;
        std::string heading;
        QString report;
    } cases[] = {
        { Language::Source, "Unable to open '" + gone + "' directory.\n", "現在瀏覽目錄：",
            QStringLiteral("Unknown error.") },
        { Language::English, "Unable to open '" + gone + "' directory.\n",
            "Now viewing folder: ", QStringLiteral("Unknown error.") },
        { Language::TraditionalChinese, "無法開啟「" + gone + "」目錄。\n", "現在瀏覽目錄：",
            QStringLiteral("不明的錯誤。") },
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop, so each language is removed before the next is
        // installed. For Source there is nothing to install, hence the false expected below.
        const Translations translations(c.language);
        EXPECT_EQ(translations.ProgramInstalled(), c.language != Language::Source);
        PageLines lines;
        // The returned text is the error message. The page is written all the same, and its
        // heading still names the folder.
        EXPECT_EQ(WriteFolderPage(lines, gone, ViewerSettings()), c.unlistable);
        const std::string heading = "<p ID='HeadLine'>" + ToBig5(c.heading);
        // rfind with position 0 looks only at the start of the line, so this is a test for the
        // prefix.
        const auto headLine = std::find_if(
            lines.begin(), lines.end(), [](std::string_view line) { return line.rfind("<p ID='HeadLine'>", 0) == 0; });
        ASSERT_NE(headLine, lines.end());
        // The message above holds the name byte for byte, but in the page it is escaped for HTML
        // and converted along with the heading.
        EXPECT_EQ(*headLine, ToBig5("<p ID='HeadLine'>" + c.heading + HtmlText(gone) + "</p></font></b>"));
        PageLines empty;
        WriteEmptyPage(empty);
        // A page without a folder has the same heading with nothing after it, expected as the
        // eighth line.
        EXPECT_EQ(*std::next(empty.begin(), 7), heading + "</p></font></b>");
        // The text goes in without a full stop and comes out with one, which in Chinese is the
        // full-width "。".
        EXPECT_EQ(ReportText(QCoreApplication::translate("ErrorGuard", "Unknown error")), c.report);
    }
}

TEST(TranslationTest, AMissingOrDamagedTranslationLeavesTheSourceTexts)
{
    TempFolder temp;
    // The genuine file comes from the program's resources. A third of it makes a file that begins
    // correctly and then breaks off, which is harder to recognise than garbage.
    QFile real(QStringLiteral(":/i18n/TAVOPhoto_en.qm"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray bytes = real.readAll();
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        { "garbage", "not a translation at all" },
        { "empty", "" },
        { "cut short", bytes.left(bytes.size() / 3).toStdString() },
    };
    for (const auto& c : cases) {
        const std::string folder = temp.MakeFolder(c.what);
        temp.WriteFile(std::string(c.what) + "/TAVOPhoto_en.qm", c.content);
        // The second argument is the folder to take the translation from, so each case sees only
        // its own damaged file.
        const Translations translations(Language::English, QString::fromStdString(folder));
        // The source text here is Chinese and its English is "Size", so a translation that took
        // effect would show. When none is found, translate() returns the source text.
        EXPECT_EQ(QCoreApplication::translate("SelectionList", "大小"), QStringLiteral("大小")) << c.what;
        EXPECT_EQ(
            FillIn(QCoreApplication::translate("IniFile", "Unable to write to %1"), { "/x" }), "Unable to write to /x")
            << c.what;
    }
    const Translations missing(Language::English, QString::fromStdString(temp.Path() + "/none"));
    EXPECT_FALSE(missing.ProgramInstalled());
    EXPECT_EQ(QCoreApplication::translate("SelectionList", "大小"), QStringLiteral("大小"));
    // Removed with its owner: the next texts are the source ones again.
    {
        const Translations english(Language::English);
        // The counterpart to the checks above: with the genuine file this text does change, so
        // those did not pass merely because it has no translation.
        EXPECT_EQ(QCoreApplication::translate("SelectionList", "大小"), QStringLiteral("Size"));
    }
    EXPECT_EQ(QCoreApplication::translate("SelectionList", "大小"), QStringLiteral("大小"));
}

// Every text of the sources is translated in both files: English without a
// Chinese character, Chinese without an English message left.
TEST(TranslationTest, EveryTextIsTranslatedInBothLanguages)
{
    // Captures the plural mark (1), the source (2), the type attribute (3) and the translation
    // (4). The lazy groups stop at the nearest closing tag, and the dot has to match line breaks
    // because texts may span several lines.
    const QRegularExpression message(
        QStringLiteral("<message( numerus=\"yes\")?>\\s*<source>(.*?)</source>\\s*"
                       "(?:<comment>.*?</comment>\\s*)?<translation( type=\"[a-z]+\")?>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Besides the characters themselves, the ranges take in Chinese punctuation from U+3000 on and
    // the full-width forms, so a stray "：" in an English text is found too.
    const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    // What may stay in Latin letters in Chinese: names, the original's own
    // captions, and what is typed on the command line.
    const QRegularExpression names(QStringLiteral("TAVO|Photo|Viewer|JPEG|CP950|Windows|JavaScript|C\\+\\+|"
                                                  "DriveCombox1Change|Fit|numerusform|&[a-z]+;|%n|\\(&[YN]\\)|"
                                                  "--help|--version|PATH|file://|URI|\\.jpg|\\.bmp|xvfb-run|"
                                                  "WAYLAND_DISPLAY|DISPLAY|QT_QPA_PLATFORM"));
    for (const char* language : { "zh_TW", "en" }) {
        QFile file(QStringLiteral(TAVO_SOURCE_DIR "/translations/TAVOPhoto_%1.ts").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QString ts = QString::fromUtf8(file.readAll());
        int count = 0;
        for (auto match = message.globalMatch(ts); match.hasNext();) {
            const auto found = match.next();
            ++count;
            const QString source = found.captured(2);
            const QString translation = found.captured(4);
            // A finished entry carries no type attribute, so any value at all, such as
            // "unfinished", fails here.
            EXPECT_TRUE(found.captured(3).isEmpty()) << language << ": unfinished " << source.toStdString();
            EXPECT_FALSE(translation.trimmed().isEmpty()) << language << ": " << source.toStdString();
            if (QLatin1String(language) == QLatin1String("en")) {
                EXPECT_FALSE(translation.contains(cjk)) << source.toStdString();
            } else if (!source.contains(cjk) && source != QStringLiteral("Fit") && source != QStringLiteral("1:1")
                && source != QStringLiteral("TAVO Photo Viewer") && source != QStringLiteral(".")) {
                // What is left without the permitted names may not hold two Latin letters in a
                // row. "無法寫入 JPEG" passes because JPEG is removed, "無法 open" does not, and a
                // single letter such as a shortcut key is accepted.
                QString rest = translation;
                rest.remove(names);
                EXPECT_TRUE(translation.contains(cjk)) << source.toStdString();
                EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
                    << translation.toStdString();
            }
        }
        // An entry whose layout the pattern does not match would be skipped silently. Comparing
        // with the plain number of "<message" tags makes sure that none escaped the checks.
        EXPECT_EQ(count, ts.count(QStringLiteral("<message"))) << language;
    }
}

} // namespace
} // namespace tavo
