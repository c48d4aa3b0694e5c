/*
 * Finds the settings file and turns its texts into values the viewer can start with.
 * SettingsFilePath gives overridePath when it is not empty, else what SettingsFileIn picks for the
 * executable's folder. ReadSettings then takes the IniFile and puts a default in place of each
 * number it cannot use. overridePath is the one piece of shared state, handed by
 * ScopedSettingsFile to its base class.
 */
#include "core/settings/SettingsFile.h"

#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"
#include "core/files/WriteProtection.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

constexpr char FileName[] = "TAVOPhoto.ini";

std::string overridePath;

std::int32_t ReadNumber(const IniFile& file, const char* key, std::int32_t fallback)
{
    return SettingNumberOr(ParseWholeNumber(file.ReadString("SmallIcon", key)), fallback);
}

std::string ExecutableFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0)
        return ".";
    // readlink writes no terminating zero, so only the returned length tells where the path ends.
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // A program at /TAVOPhoto has its slash at 0, where substr would give an empty folder;
    // /opt/tavo/TAVOPhoto gives /opt/tavo.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::int32_t SettingNumberOr(std::optional<std::int32_t> number, std::int32_t fallback)
{
    return number && *number >= kLeastSettingNumber ? *number : fallback;
}

StoredSettings ReadSettings(const IniFile& file)
{
    StoredSettings stored;
    ViewerSettings& settings = stored.settings;
    const ViewerSettings defaults;
    settings.ThumbsPerRow = ReadNumber(file, "Pics_In_Row", defaults.ThumbsPerRow);
    settings.ThumbWidth = ReadNumber(file, "Picsize_W", defaults.ThumbWidth);
    settings.ThumbHeight = ReadNumber(file, "Picsize_H", defaults.ThumbHeight);
    stored.DefaultPath = file.ReadString("General", "Default_Path");
    // Only the settings get the "/": DefaultPath stays empty, so a missing key can still be told
    // from a typed "/".
    settings.DefaultFolder = stored.DefaultPath.empty() ? "/" : stored.DefaultPath;
    return stored;
}

std::string SettingsFileIn(const std::string& programFolder)
{
    const std::string besideProgram = programFolder + "/" + FileName;
    // A file beside the program holds its settings even where the folder
    // cannot be written: it is read, and a save that cannot replace it says
    // so rather than going where it would never be read.
    struct stat info { };
    const bool present = stat(besideProgram.c_str(), &info) == 0;
    if (present || (access(programFolder.c_str(), W_OK) == 0 && !WriteProtected(programFolder)))
        return besideProgram;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path here is passed over, as the XDG base directory standard asks; an empty one
    // too.
    if (config && *config == '/')
        return std::string(config) + "/" + FileName;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/.config/" + FileName;
}

std::string SettingsFilePath()
{
    return overridePath.empty() ? SettingsFileIn(ExecutableFolder()) : overridePath;
}

ScopedSettingsFile::ScopedSettingsFile(std::string path)
    : ScopedOverride(overridePath, std::move(path))
{
}

} // namespace tavo
