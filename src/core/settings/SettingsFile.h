#pragma once

#include "core/base/ScopedOverride.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tavo {

class IniFile;

// The four settings the main window holds, with their defaults.
struct ViewerSettings {
    std::int32_t ThumbWidth = 260;
    std::int32_t ThumbHeight = 192;
    std::int32_t ThumbsPerRow = 3; // never below 1
    std::string DefaultFolder = "/";
};

// The three numbers are sizes and a count: one below 1 is no setting, nor a
// thumbnail wider or higher than kLargestThumbSize (99999 made a page 100,021
// pixels wide, and a scale factor overflowed to thumbnails of 1 x 1). Where
// one is read, its default stands in its place; a save refuses it.
constexpr std::int32_t kLeastSettingNumber = 1;
constexpr std::int32_t kLargestThumbSize = 2048;
constexpr std::int32_t kNoLargestSetting = std::numeric_limits<std::int32_t>::max();
enum class SettingNumberFit { Fits, BelowLeast, AboveLargest };
// The one rule the reader and the save share.
SettingNumberFit FitOfSettingNumber(std::int32_t number, std::int32_t largest = kNoLargestSetting);
// number, or fallback when there is none or it is below 1 or above largest.
std::int32_t SettingNumberOr(
    std::optional<std::int32_t> number, std::int32_t fallback, std::int32_t largest = kNoLargestSetting);

// What the settings file holds, read with the defaults applied; DefaultPath
// is the Default_Path text as read (empty when missing).
struct StoredSettings {
    ViewerSettings settings;
    std::string DefaultPath;
};

StoredSettings ReadSettings(const IniFile& file);

// Whether programFolder (resolved, as /proc/self/exe gives it) holds an
// installed program rather than a build the user runs from its own folder:
// it is an install prefix's binary folder (this build's, the package's, or a
// system one), or the user does not own it. folderOwner is the folder's
// owner, user the effective uid.
bool IsInstalledProgramFolder(const std::string& programFolder, uid_t folderOwner, uid_t user);

// Whether programFolder is laid out as an install: the program's desktop
// entry installed in the data folder beside it (../share/applications).
// That tells an install into any prefix, or a DESTDIR's staging, from a
// build folder, which has none.
bool HasInstalledDesktopEntry(const std::string& programFolder);

// $XDG_CONFIG_HOME/TAVOPhoto.ini, or ~/.config/TAVOPhoto.ini without it (the
// account's home from the password database when HOME is not set).
std::string UserSettingsFile();

// The settings file of a program in programFolder, for reading and for
// writing. An installed program uses UserSettingsFile() and never a file
// beside it, for root too: a file one user wrote there would be read by
// every user, and be left behind by the package. A build in the user's own
// folder keeps TAVOPhoto.ini beside it when that exists or the folder can be
// written (by its mode bits too), else UserSettingsFile().
std::string SettingsFileIn(const std::string& programFolder);

// The settings file of this program. Tests put a file of their own in its
// place.
std::string SettingsFilePath();

// The settings file, read once at start: every reader of a setting is given
// this one value. A file that is there but read as missing (IniFile::Load) is
// said on standard error.
IniFile ReadSettingsFile(const std::string& path);

class ScopedSettingsFile : public ScopedOverride<std::string> {
public:
    explicit ScopedSettingsFile(std::string path);
};

} // namespace tavo
