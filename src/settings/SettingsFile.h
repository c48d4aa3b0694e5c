#pragma once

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

// TAVOPhoto.ini beside the executable; when that folder cannot be written
// (an installed program), $XDG_CONFIG_HOME/TAVOPhoto.ini (~/.config by
// default). Tests put a file of their own in its place.
std::string SettingsFilePath();

class ScopedSettingsFile {
public:
    explicit ScopedSettingsFile(std::string path);
    ~ScopedSettingsFile();
    ScopedSettingsFile(const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;

private:
    std::string previous_;
};

} // namespace tavo
