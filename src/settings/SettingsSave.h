#pragma once

#include "settings/SettingsFile.h"

#include <string>

namespace tavo {

// The settings dialog's four texts, exactly as typed (file system bytes).
struct SettingsTexts {
    std::string DefaultPath;
    std::string PicsInRow;
    std::string PicWidth;
    std::string PicHeight;
};

// Saves the texts as typed into the settings file at path (General /
// Default_Path, then SmallIcon / Pics_In_Row, Picsize_W, Picsize_H) and
// returns the settings they give; a per-row value below 1 gives 3.
// All three numbers are checked before anything is written, so a bad one
// throws AppError "'<text>' is not a valid integer value" and the file stays
// as it was; so does a failed write ("Unable to write to <path>").
ViewerSettings SaveSettings(const std::string& path, const SettingsTexts& texts);

} // namespace tavo
