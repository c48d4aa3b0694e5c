/*
 * Turns the dialog's texts into numbers, then writes the texts themselves to the settings file and
 * returns the parsed settings. Parsing comes first because it can throw; the file is loaded only
 * once all three numbers are good.
 */
#include "settings/SettingsSave.h"

#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/WholeNumber.h"

namespace tavo {
namespace {

std::int32_t WholeNumberOf(const std::string& text)
{
    const auto number = ParseWholeNumber(text);
    if (!number)
        throw AppError("'" + text + "' is not a valid integer value");
    return *number;
}

} // namespace

ViewerSettings SaveSettings(const std::string& path, const SettingsTexts& texts)
{
    ViewerSettings settings;
    settings.DefaultFolder = texts.DefaultPath;
    settings.ThumbWidth = WholeNumberOf(texts.PicWidth);
    settings.ThumbHeight = WholeNumberOf(texts.PicHeight);
    settings.ThumbsPerRow = WholeNumberOf(texts.PicsInRow);
    // Corrects only the returned value: a typed 0 gives 3 here, while the file below still gets
    // the text "0".
    if (settings.ThumbsPerRow < 1)
        settings.ThumbsPerRow = 3;

    // One write of the whole file: a failure half-way would otherwise leave
    // some keys new and others old.
    IniFile file = IniFile::Load(path);
    file.SetString("General", "Default_Path", texts.DefaultPath);
    file.SetString("SmallIcon", "Pics_In_Row", texts.PicsInRow);
    file.SetString("SmallIcon", "Picsize_W", texts.PicWidth);
    file.SetString("SmallIcon", "Picsize_H", texts.PicHeight);
    file.Save();
    return settings;
}

} // namespace tavo
