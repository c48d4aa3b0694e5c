#pragma once

#include <QString>
#include <QTranslator>
#include <functional>
#include <initializer_list>
#include <string>

namespace tavo {

// The languages the program's texts come in. Source: the texts as written in
// the code and forms, for a user who chose no language (C, POSIX).
enum class Language { Source, TraditionalChinese, English };

// The language for the locale the environment names, as gettext reads it:
// LC_ALL, else LC_MESSAGES, else LANG; C or POSIX (or none) keeps the source
// texts, otherwise LANGUAGE's list is tried first. Any Chinese gives
// Traditional Chinese, any other language English.
Language LanguageOf(const std::function<std::string(const char*)>& variable);
Language LanguageOfEnvironment();

// `text` (a translated text, "%1" where an argument goes) with %1…%9 replaced
// by `arguments` in one pass: an argument's own '%' is never read as a marker,
// and its bytes (a file name's, not always UTF-8) are kept as they are.
std::string FillIn(const QString& text, std::initializer_list<std::string> arguments);

// The program's translation and Qt's own (for its dialogs and buttons), read
// from their files. A translation that is missing or damaged is left out: its
// texts stay the source ones, never empty ones.
class TranslationFiles {
public:
    // `folder` holds TAVOPhoto_<lang>.qm; Qt's qtbase_<lang>.qm come from
    // Qt's translations folder.
    explicit TranslationFiles(Language language, const QString& folder = QStringLiteral(":/i18n"));
    TranslationFiles(const TranslationFiles&) = delete;
    TranslationFiles& operator=(const TranslationFiles&) = delete;

    // The text as QCoreApplication::translate gives it with these installed,
    // for what is printed before there is an application object to install
    // them in (the command line's answers).
    QString Translate(const char* context, const char* source) const;

private:
    friend class Translations;
    QTranslator program_;
    QTranslator qt_;
    bool programLoaded_ = false;
    bool qtLoaded_ = false;
};

// The translation files of a language, installed in the application object
// while this lives.
class Translations {
public:
    explicit Translations(Language language, const QString& folder = QStringLiteral(":/i18n"));
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    bool ProgramInstalled() const { return programInstalled_; }

private:
    TranslationFiles files_;
    bool programInstalled_ = false;
    bool qtInstalled_ = false;
};

} // namespace tavo
