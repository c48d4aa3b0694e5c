#pragma once

#include "core/settings/SettingsFile.h"

#include <string>

namespace tavo {

// The settings dialog's four texts, exactly as typed (file system bytes).
struct SettingsTexts {
    std::string DefaultPath;
    std::string PicsInRow;
    std::string PicWidth;
    std::string PicHeight;
};

// Saves into the settings file at path the texts of `typed` that differ from
// what the dialog showed when it opened (`shown`), each as typed, and returns
// the settings `typed` gives. A key the user left alone is not written, so a
// change another running copy saved meanwhile stays.
// The three numbers are checked first, in the order width, height, per row,
// and nothing is written when one fails: a text that is no whole number
// throws AppError "'<text>' is not a valid integer value", one below 1 or a
// thumbnail size above kLargestThumbSize (which start-up would not use) an
// AppError that says so. A failed write throws
// "Unable to write to <path>" and leaves the file as it was.
ViewerSettings SaveSettings(const std::string& path, const SettingsTexts& shown, const SettingsTexts& typed);

} // namespace tavo
