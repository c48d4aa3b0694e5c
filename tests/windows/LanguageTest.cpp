/*
 * Checks that what the user reads follows the locale in the environment: window texts, error
 * messages and the line printed when a window's place cannot be kept. Each test first sets the
 * locale for a scope, then reads the language with LanguageOfEnvironment and puts a Translations
 * object in force, and builds its windows after that, so the order of these steps matters. The
 * first test gathers the texts of the main window and both dialogs into maps keyed by place and
 * compares the maps between locales. The other two provoke failures and compare the wording
 * exactly, with awkward names and paths carried inside it.
 */
#include "controls/ErrorGuard.h"
#include "controls/StringGrid.h"
#include "core/base/FileText.h"
#include "core/base/Translation.h"
#include "core/selection/SelectionList.h"
#include "core/settings/SettingsFile.h"
#include "support/DamagedFiles.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "windows/CopyFormUnit.h"
#include "windows/IniFormUnit.h"
#include "windows/MainFormUnit.h"
#include "windows/WindowPlaceKeeper.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jerror.h>
#include <map>

namespace tavo {
namespace {

using test::Controls;
using test::TempFolder;

// Sets one environment variable (or unsets it, for nullptr) for its life.
class ScopedVariable {
public:
    // The old value and whether there was one are read in the initialiser list, before the body
    // changes the variable. Both are needed, because qgetenv gives an empty array for an unset
    // variable and for one set to nothing. The name is kept as a pointer, so it must outlive the
    // object; the callers pass string literals.
    ScopedVariable(const char* name, const char* value)
        : name_(name)
        , before_(qgetenv(name))
        , had_(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was not set before is removed again instead of being left behind empty.
        if (had_)
            qputenv(name_, before_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray before_;
    bool had_;
};

// The locale a user starts the program in, with no LANGUAGE list of their own.
class ScopedLocale {
public:
    // LC_ALL outranks LANG and the separate LC_ variables, so one value decides the locale.
    // LANGUAGE is removed because by gettext's convention a list there goes before LC_ALL, and a
    // developer's own setting could change the result.
    explicit ScopedLocale(const char* locale)
        : all_("LC_ALL", locale)
        , languages_("LANGUAGE", nullptr)
    {
    }

private:
    ScopedVariable all_;
    ScopedVariable languages_;
};

// Every text a widget shows or tells assistive tools, by where it stands.
void AddShownTexts(QWidget& root, const QString& window, std::map<QString, QString>& texts)
{
    // findChildren leaves out the widget it is called on, so root is added by hand; otherwise the
    // window's own title would be missing.
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // Builds keys such as "main/TabSet1.tab2" from window, object name and kind of text. Empty
        // texts are left out, so a text lost in one language shows up as a smaller map. A second
        // text under the same key replaces the first, so widgets need names of their own to be
        // told apart.
        const auto add = [&](const QString& what, const QString& text) {
            if (!text.isEmpty())
                texts[window + QLatin1Char('/') + widget->objectName() + QLatin1Char('.') + what] = text;
        };
        // A child widget's window title is not shown anywhere, so titles are taken from real
        // windows; a group box adds its caption under the same word below.
        if (widget->isWindow())
            add(QStringLiteral("title"), widget->windowTitle());
        add(QStringLiteral("hint"), widget->toolTip());
        add(QStringLiteral("name"), widget->accessibleName());
        add(QStringLiteral("description"), widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(QStringLiteral("text"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(QStringLiteral("text"), button->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(QStringLiteral("title"), box->title());
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(QStringLiteral("tab%1").arg(i), tabs->tabText(i));
        }
        // Row 0 of a grid holds its column captions; the rows under it are data and not a matter
        // of language.
        if (auto* grid = qobject_cast<StringGrid*>(widget)) {
            for (int col = 0; col < grid->ColCount(); ++col)
                add(QStringLiteral("header%1").arg(col), grid->Cell(col, 0));
        }
    }
}

// The main window and both dialogs as a user starting in `locale` meets them.
std::map<QString, QString> TextsIn(const char* locale, const std::string& folder)
{
    // The variables must be set before LanguageOfEnvironment reads them, and the translations must
    // be in force before the first widget is built. Being declared first, both also outlast the
    // windows below.
    const ScopedLocale scoped(locale);
    const Translations translations(LanguageOfEnvironment());
    std::map<QString, QString> texts;
    std::unique_ptr<TMainForm> form = TMainForm::Create(folder);
    // The main window is read before the dialogs exist. They are its children, so once built they
    // would be found by findChildren too and their texts would be filed under "main" as well.
    AddShownTexts(*form, QStringLiteral("main"), texts);
    TINIForm settings(form->Settings(), form.get());
    AddShownTexts(settings, QStringLiteral("settings"), texts);
    // Both dialogs live on the stack with the form as parent. Declared after it, they are
    // destroyed before it, so the form does not try to delete them.
    TCopyForm copy(form->SelectedPictures().Rows(), form.get());
    AddShownTexts(copy, QStringLiteral("copy"), texts);
    // Qt's own buttons, as its dialogs show them.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    texts[QStringLiteral("qt/ok")] = buttons.button(QDialogButtonBox::Ok)->text();
    texts[QStringLiteral("qt/cancel")] = buttons.button(QDialogButtonBox::Cancel)->text();
    return texts;
}

// Matches a character from U+3000 to U+9FFF, which takes in Chinese punctuation such as 「 and the
// common ideographs, or a full-width form such as ： (U+FF1A). The expression is built once and
// shared by the calls.
const QRegularExpression& Cjk()
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return cjk;
}

// English words left in a Chinese text, leaving out the names it may hold,
// the original's own Latin captions and the units of sizes.
bool HasEnglishWords(QString text)
{
    // Takes a copy of the text because the permitted words are cut out of it first. "TAVO Photo
    // Viewer" leaves just blanks. The second pattern asks for two letters in a row, so the key in
    // "(F, 0)" passes while "FileDescript" is caught.
    text.remove(QRegularExpression(QStringLiteral("TAVO|Photo|Viewer|Fit|[0-9.]+(Mb|kb)")));
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

// Builds the windows once per locale and uses the C locale's map as the measure for the other
// three.
TEST(LanguageTest, EveryWidgetSpeaksTheLanguageOfTheLocale)
{
    TempFolder folder;
    test::WriteJpeg(folder.Path() + "/a.jpg", 8, 8);
    // Anything printed while the windows are built is captured and dropped, to keep it out of the
    // test's output.
    testing::internal::CaptureStderr();
    const std::map<QString, QString> source = TextsIn("C.UTF-8", folder.Path());
    const std::map<QString, QString> chinese = TextsIn("zh_TW.UTF-8", folder.Path());
    const std::map<QString, QString> english = TextsIn("en_US.UTF-8", folder.Path());
    const std::map<QString, QString> french = TextsIn("fr_FR.UTF-8", folder.Path());
    testing::internal::GetCapturedStderr();

    // The C locale: today's texts, as written.
    EXPECT_EQ(
        source.at("main/MainForm.title"), QStringLiteral("TAVO Photo Viewer  數碼照片瀏覽器 - 發放日期： 2003/10/13"));
    EXPECT_EQ(source.at("main/FileDescript.text"), QStringLiteral("FileDescript"));
    EXPECT_EQ(source.at("main/TabSet1.tab2"), QStringLiteral("已選取照片"));
    EXPECT_EQ(source.at("main/SelectedTotalFiles.text"), QStringLiteral("現選取了 0 個檔案"));
    EXPECT_EQ(source.at("qt/ok"), QStringLiteral("OK"));

    // Equal sizes, with each key also found in source, mean that the key sets are the same. The
    // loop over source below depends on that, since at() throws for a key that is absent.
    for (const auto* language : { &chinese, &english, &french }) {
        // The same texts in every language, none left empty.
        ASSERT_EQ(language->size(), source.size());
        for (const auto& [where, text] : *language)
            EXPECT_TRUE(source.count(where)) << where.toStdString();
    }
    for (const auto& [where, text] : source) {
        const QString inChinese = chinese.at(where);
        // Chinese texts stay as they are; English ones are translated.
        if (text.contains(Cjk())) {
            // A text holding any Chinese character in the source must come out identical in
            // Chinese, which guards the original wording against a stray catalogue entry.
            EXPECT_EQ(inChinese, text) << where.toStdString();
        }
        // Applied to the texts that were Chinese already as well, so a mixed caption with an
        // English word in it fails too.
        EXPECT_FALSE(HasEnglishWords(inChinese)) << where.toStdString() << ": " << inChinese.toStdString();
        for (const auto* other : { &english, &french }) {
            // The opposite check for English and French: no Chinese character may remain, and a
            // text of blanks counts as missing.
            EXPECT_FALSE(other->at(where).contains(Cjk()))
                << where.toStdString() << ": " << other->at(where).toStdString();
            EXPECT_FALSE(other->at(where).trimmed().isEmpty()) << where.toStdString();
        }
    }
    EXPECT_EQ(english.at("main/TabSet1.tab0"), QStringLiteral("Thumbnails"));
    // A locale that is neither Chinese nor English is expected to get the English texts
    // throughout, Qt's own buttons included.
    EXPECT_EQ(french, english);
}

// The messages a user meets, each in the language of the locale, with the
// name or path it carries shown exactly, markers, quotes, markup, line breaks
// and bytes that are not UTF-8 included.
TEST(LanguageTest, MessagesSpeakTheLanguageAndKeepTheirNames)
{
    // The form browses pictures, while other holds the settings file and the unreachable paths, so
    // these do not turn up among the files being viewed.
    TempFolder pictures;
    TempFolder other;
    // Each piece would betray a different slip: %1 and %2 a second round of argument substitution,
    // the quotes wrong quoting, the tag and entity a text shown as markup. It becomes part of file
    // names, so it must not contain a slash.
    const std::string odd = " %1 %2 'q' \"d\" <b>x&amp;";
    const std::string missing = other.Path() + "/gone" + odd + "\n\xff";
    // The folder part runs through "plain", which is a file, so no settings file can be created
    // there.
    const std::string blocked = other.WriteFile("plain", "x") + "/in" + odd + "\n\xff/TAVOPhoto.ini";
    // Starts with digits on purpose: a conversion that stops at the first bad character would
    // accept it as 12.
    const std::string typed = "12" + odd;
    // FF DA is the JPEG marker that starts the picture data. The length expected in the message is
    // read back from the file that was written, and the error number comes from libjpeg's own
    // header, so neither has to be kept up to date by hand.
    const std::string cutJpeg = test::CutJpeg(pictures, "cut" + odd + ".jpg", "\xFF\xDA", 0);
    const std::string endsAfter = std::to_string(test::ReadFile(cutJpeg).size());
    const std::string noScan = std::to_string(JERR_SOF_NO_SOS);
    pictures.WriteFile("text" + odd + ".bmp", "just some text, not a picture");
    // 200000 by 200000 makes 40,000,000,000 pixels, far beyond the memory of an ordinary computer.
    test::HugeBmp(pictures, "huge" + odd + ".bmp", 200000, 200000);
    const std::string notes = pictures.WriteFile("notes" + odd + ".tavo", "plain words\n");
    ScopedSettingsFile settingsFile(other.Path() + "/TAVOPhoto.ini");

    // Empty until the locale loop fills it. The cases capture it by reference, so one table serves
    // the new form of each turn, and show may run only while a form exists.
    std::unique_ptr<TMainForm> form;
    const struct {
        const char* what;
        std::function<void()> show;
        std::string english;
        std::string chinese;
    } cases[] = {
        { "missing copy folder",
            [&] {
                TCopyForm dialog(form->SelectedPictures().Rows(), form.get());
                // DecodeFileBytes turns the path's raw bytes into text for the edit field, the
                // byte \xff among them.
                dialog.DirTXT->setText(DecodeFileBytes(missing));
                dialog.CopyBtn->click();
            },
            "The folder " + missing + " does not exist.", "資料夾 " + missing + " 不存在。" },
        { "not a whole number",
            [&] {
                TINIForm dialog(form->Settings(), form.get());
                dialog.PicWidth->setText(QString::fromStdString(typed));
                dialog.SaveBtn->click();
            },
            "'" + typed + "' is not a valid integer value.", "「" + typed + "」不是有效的整數值。" },
        { "unwritable settings",
            [&] {
                // Redirects the settings for this case alone; the outer settings file is back in
                // force when the lambda ends.
                const ScopedSettingsFile elsewhere(blocked);
                TINIForm dialog(form->Settings(), form.get());
                dialog.PicCol->setText(QStringLiteral("6"));
                dialog.SaveBtn->click();
            },
            "Unable to write to " + blocked + ".", "無法寫入 " + blocked + "。" },
        { "damaged JPEG",
            [&] {
                Guarded([&] { form->ViewFolderPicture("cut" + odd + ".jpg"); });
                // The count of messages is taken right after show returns, so the case waits here
                // for the pictures to finish. A failed ASSERT leaves just the lambda, and the loop
                // then goes on to check the messages.
                ASSERT_TRUE(test::WaitForPictures(*form));
            },
            "This JPEG file ends early, after " + endsAfter + " bytes, before its picture data. JPEG error #" + noScan
                + ".",
            "這個 JPEG 檔案只有 " + endsAfter + " 位元組就結束了，還沒有照片資料。JPEG 錯誤 #" + noScan + "。" },
        { "damaged BMP",
            [&] {
                Guarded([&] { form->ViewFolderPicture("text" + odd + ".bmp"); });
                ASSERT_TRUE(test::WaitForPictures(*form));
            },
            "Bitmap image is not valid.", "點陣圖影像無效。" },
        { "picture too large",
            [&] {
                Guarded([&] { form->ViewFolderPicture("huge" + odd + ".bmp"); });
                ASSERT_TRUE(test::WaitForPictures(*form));
            },
            "The picture is too large to open: 200000 x 200000 pixels need more memory than this computer has.",
            "照片太大，無法開啟：200000 x 200000 像素所需的記憶體超過這部電腦所有。" },
        { "no associated program",
            [&] {
                // The path is written straight into the label, which is where the button is
                // expected to find the file to open, so no picture has to be shown first.
                Controls(form).FileDescript->setText(DecodeFileBytes(notes));
                Controls(form).PVOpenAppBtn->click();
            },
            "There is no application associated with the given filename extension.",
            "沒有與這個副檔名關聯的應用程式。" },
    };
    // Runs the whole table once per locale with a fresh recorder and form. The form comes after
    // the translations, so that it is built in the right language.
    for (const char* locale : { "C.UTF-8", "en_US.UTF-8", "zh_TW.UTF-8" }) {
        const ScopedLocale scoped(locale);
        const Language language = LanguageOfEnvironment();
        const Translations translations(language);
        test::MessageRecorder messages;
        form = TMainForm::Create(pictures.Path());
        // Opening the folder must itself be silent, or a message from the start could be taken for
        // that of the first case.
        ASSERT_TRUE(messages.messages.empty()) << locale;
        for (const auto& c : cases) {
            messages.messages.clear();
            c.show();
            ASSERT_EQ(messages.messages.size(), 1u) << locale << ": " << c.what;
            // Chinese wording is expected when the language is TraditionalChinese and English
            // otherwise. The C locale shares the English column here, although its window texts
            // are largely Chinese.
            const std::string& expected = language == Language::TraditionalChinese ? c.chinese : c.english;
            // The expected text passes through fromUtf8, which turns the stray byte \xff into the
            // replacement character U+FFFD; the message must show the same.
            EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(expected)) << locale << ": " << c.what;
        }
        // Destroys the form while this turn's translations and recorder are still alive.
        form.reset();
    }
}

// The one line a place that could not be kept leaves on standard error.
TEST(LanguageTest, ThePlaceNotKeptSpeaksTheLanguage)
{
    TempFolder folder;
    // Under a plain file: no one, root neither, writes there.
    const std::string blocked = folder.WriteFile("plain", "x") + "/in\n\xff/TAVOPhoto.ini";
    QWidget window;
    QSplitter splitter(&window);
    // One keeper, made before any locale is set, serves both turns, so the language must be looked
    // up when Keep runs and not when the keeper is made.
    const WindowPlaceKeeper keeper(blocked);
    for (const char* locale : { "C.UTF-8", "zh_TW.UTF-8" }) {
        const ScopedLocale scoped(locale);
        const Language language = LanguageOfEnvironment();
        const Translations translations(language);
        testing::internal::CaptureStderr();
        keeper.Keep(window, splitter);
        const std::string printed = testing::internal::GetCapturedStderr();
        // Compares everything printed, so a second line would fail as well. The path is expected
        // byte for byte, its line break and \xff included, and without the full stop that closes
        // the message box's text.
        EXPECT_EQ(printed,
            language == Language::TraditionalChinese
                ? "TAVOPhoto: 無法保存視窗的位置：無法寫入 " + blocked + "\n"
                : "TAVOPhoto: the window's place is not kept: Unable to write to " + blocked + "\n")
            << locale;
    }
}

} // namespace
} // namespace tavo
