/*
 * Turns the settings dialog's typed texts into checked values and writes them to the settings
 * file. SaveSettings converts the three numbers first, and a text that start-up would not take
 * throws there, before the file is touched. Only then does it pair each key's shown and typed
 * text, through the Keys table, into one list that IniFile::SaveChanges writes in a single call.
 */
#include "core/settings/SettingsSave.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"

#include <QCoreApplication>
#include <string>
#include <vector>

namespace tavo {
namespace {

// A whole number start-up would take from the file: the rule of
// SettingNumberOr, which reads it.
std::int32_t SettingNumberOf(const std::string& text, const char* what, std::int32_t largest = kNoLargestSetting)
{
    const auto number = ParseWholeNumber(text);
    if (!number)
        throw AppError(
            FillIn(QCoreApplication::translate("SettingsSave", "'%1' is not a valid integer value"), { text }));
    const SettingNumberFit fit = FitOfSettingNumber(*number, largest);
    if (fit == SettingNumberFit::Fits)
        return *number;
    // `what` arrives as a bare literal that QT_TRANSLATE_NOOP only marked for the translators; its
    // lookup happens here, so the name inside the message is in the user's language too.
    const std::string name = QCoreApplication::translate("SettingsSave", what).toStdString();
    if (fit == SettingNumberFit::BelowLeast)
        throw AppError(
            FillIn(QCoreApplication::translate("SettingsSave", "'%1' is not a valid %2: it must be at least %3"),
                { text, name, std::to_string(kLeastSettingNumber) }));
    // With largest at 2048, a typed 2049 ends here and the message names 2048 as the limit.
    throw AppError(FillIn(QCoreApplication::translate("SettingsSave", "'%1' is not a valid %2: it must be at most %3"),
        { text, name, std::to_string(largest) }));
}

struct Key {
    const char* section;
    const char* name;
    // A pointer to member, so one table row picks the same field out of both `shown` and `typed`.
    std::string SettingsTexts::*text;
};

// In the order the dialog writes them.
constexpr Key Keys[] = {
    { "General", "Default_Path", &SettingsTexts::DefaultPath },
    { "SmallIcon", "Pics_In_Row", &SettingsTexts::PicsInRow },
    { "SmallIcon", "Picsize_W", &SettingsTexts::PicWidth },
    { "SmallIcon", "Picsize_H", &SettingsTexts::PicHeight },
};

} // namespace

ViewerSettings SaveSettings(const std::string& path, const SettingsTexts& shown, const SettingsTexts& typed)
{
    ViewerSettings settings;
    settings.DefaultFolder = typed.DefaultPath;
    settings.ThumbWidth
        = SettingNumberOf(typed.PicWidth, QT_TRANSLATE_NOOP("SettingsSave", "thumbnail width"), kLargestThumbSize);
    settings.ThumbHeight
        = SettingNumberOf(typed.PicHeight, QT_TRANSLATE_NOOP("SettingsSave", "thumbnail height"), kLargestThumbSize);
    // No largest is passed: a count per row is bounded only by what the number type holds.
    settings.ThumbsPerRow
        = SettingNumberOf(typed.PicsInRow, QT_TRANSLATE_NOOP("SettingsSave", "number of pictures per row"));

    // One write of the whole file: a failure half-way would otherwise leave
    // some keys new and others old.
    std::vector<IniFile::Change> changes;
    // All four keys go in, changed or not; the old text beside the new one is what lets an
    // untouched key be told apart.
    for (const Key& key : Keys)
        changes.push_back({ key.section, key.name, shown.*key.text, typed.*key.text });
    IniFile::SaveChanges(path, changes);
    return settings;
}

} // namespace tavo
