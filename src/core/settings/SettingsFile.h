#pragma once

#include "core/base/ScopedOverride.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

class IniFile;

// The four settings the main window holds, with their defaults.
struct ViewerSettings {
    std::int32_t ThumbWidth = 260;
    std::int32_t ThumbHeight = 192;
    std::int32_t ThumbsPerRow = 3; // never below 1
    std::string DefaultFolder = "/";
};

// The three numbers are sizes and a count: one below 1 is no setting. Where
// one is read, its default stands in its place; a save refuses it.
constexpr std::int32_t kLeastSettingNumber = 1;
// number, or fallback when there is none or it is below 1.
std::int32_t SettingNumberOr(std::optional<std::int32_t> number, std::int32_t fallback);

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
