#pragma once

#include "platform/ScopedOverride.h"

#include <cstdint>
#include <string>

namespace tavo {

class IniFile;

// The four settings the main window holds.
struct ViewerSettings {
    std::int32_t ThumbWidth = 260;
    std::int32_t ThumbHeight = 192;
    std::int32_t ThumbsPerRow = 3; // never below 1
    std::string DefaultFolder = "/";
};

// What the settings file holds, read with the defaults applied; DefaultPath
// is the Default_Path text as read (empty when missing).
struct StoredSettings {
    ViewerSettings settings;
    std::string DefaultPath;
};

StoredSettings ReadSettings(const IniFile& file);

// The settings file of a program in programFolder, for reading and for
// writing: TAVOPhoto.ini there when it exists or the folder can be written
// (by its mode bits too); else, for an installed program,
// $XDG_CONFIG_HOME/TAVOPhoto.ini (~/.config by default).
std::string SettingsFileIn(const std::string& programFolder);

// The settings file of this program. Tests put a file of their own in its
// place.
std::string SettingsFilePath();

class ScopedSettingsFile : public ScopedOverride<std::string> {
public:
    explicit ScopedSettingsFile(std::string path);
};

} // namespace tavo
