/*
 * Chooses a language from the environment, loads the matching translation files and makes them
 * available to the program. LanguageOf reads variables through a callback, which
 * LanguageOfEnvironment binds to getenv. TranslationFiles loads the files and can answer lookups
 * by itself, while Translations installs the loaded ones in the application and removes them
 * again. FillIn puts arguments into a text once it is translated.
 */
#include "core/base/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tavo {
namespace {

// "zh_TW.UTF-8" → "zh", "en@euro" → "en".
std::string LanguageCode(const std::string& locale)
{
    // With no separator find_first_of gives npos, and substr then keeps the whole string.
    return locale.substr(0, locale.find_first_of("_.@"));
}

std::optional<Language> Translated(const std::string& code)
{
    if (code == "zh")
        return Language::TraditionalChinese;
    if (code == "en")
        return Language::English;
    return std::nullopt;
}

QString FileSuffix(Language language)
{
    return language == Language::TraditionalChinese ? QStringLiteral("zh_TW") : QStringLiteral("en");
}

} // namespace

Language LanguageOf(const std::function<std::string(const char*)>& variable)
{
    std::string locale;
    // The first variable that is not empty decides, so an empty LC_ALL counts as unset.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        locale = variable(name);
        if (!locale.empty())
            break;
    }
    const std::string code = LanguageCode(locale);
    if (code.empty() || code == "C" || code == "POSIX")
        return Language::Source;
    // LANGUAGE lists the user's languages by preference and overrides the
    // locale's: the first one we have wins, and English stands in for the
    // ones we have not.
    const std::string preferred = variable("LANGUAGE");
    for (std::size_t start = 0; start < preferred.size();) {
        // The last entry has no colon after it, so its end is the string's size. For "de:zh_TW",
        // "de" finds nothing and "zh" gives Traditional Chinese.
        const std::size_t end = std::min(preferred.find(':', start), preferred.size());
        if (const auto language = Translated(LanguageCode(preferred.substr(start, end - start))))
            return *language;
        start = end + 1;
    }
    // A list without a match still overrides the locale: LANGUAGE "de" with LANG "zh_TW.UTF-8"
    // gives English.
    return preferred.empty() ? Translated(code).value_or(Language::English) : Language::English;
}

Language LanguageOfEnvironment()
{
    return LanguageOf([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

std::string FillIn(const QString& text, std::initializer_list<std::string> arguments)
{
    const std::string pattern = text.toStdString();
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // An index equal to the argument count means no marker. With one argument "%1" gives index
        // 0, while "%2" gives 1 and stays in the text as written. Only one digit is read, so "%10"
        // is the first argument followed by "0".
        const std::size_t index = next >= '1' && next <= '9' ? std::size_t(next - '1') : arguments.size();
        if (pattern[i] == '%' && index < arguments.size()) {
            filled += arguments.begin()[index];
            ++i;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

TranslationFiles::TranslationFiles(Language language, const QString& folder)
{
    if (language == Language::Source)
        return;
    const QString suffix = FileSuffix(language);
    programLoaded_ = program_.load(QStringLiteral("TAVOPhoto_") + suffix, folder);
    qtLoaded_ = qt_.load(QStringLiteral("qtbase_") + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString TranslationFiles::Translate(const char* context, const char* source) const
{
    // The last installed is asked first, as QCoreApplication does.
    QString text = qtLoaded_ ? qt_.translate(context, source) : QString();
    // A null string means not found, so the program's file is asked only when Qt's has no such
    // text.
    if (text.isNull() && programLoaded_)
        text = program_.translate(context, source);
    return text.isNull() ? QString::fromUtf8(source) : text;
}

Translations::Translations(Language language, const QString& folder)
    : files_(language, folder)
{
    // Qt's translator goes in second because the last one installed is searched first; Translate
    // keeps to the same order.
    if (files_.programLoaded_)
        programInstalled_ = QCoreApplication::installTranslator(&files_.program_);
    if (files_.qtLoaded_)
        qtInstalled_ = QCoreApplication::installTranslator(&files_.qt_);
}

Translations::~Translations()
{
    // Runs before files_ is destroyed, so the application never holds a pointer to a dead
    // translator.
    if (qtInstalled_)
        QCoreApplication::removeTranslator(&files_.qt_);
    if (programInstalled_)
        QCoreApplication::removeTranslator(&files_.program_);
}

} // namespace tavo
