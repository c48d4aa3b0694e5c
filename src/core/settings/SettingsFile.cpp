#include "core/settings/SettingsFile.h"

#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"
#include "core/files/WriteProtection.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

constexpr char FileName[] = "TAVOPhoto.ini";

std::string overridePath;

std::int32_t ReadNumber(const IniFile& file, const char* key, std::int32_t fallback, std::int32_t largest)
{
    return SettingNumberOr(ParseWholeNumber(file.ReadString("SmallIcon", key)), fallback, largest);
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

SettingNumberFit FitOfSettingNumber(std::int32_t number, std::int32_t largest)
{
    return number < kLeastSettingNumber ? SettingNumberFit::BelowLeast
        : number > largest              ? SettingNumberFit::AboveLargest
                                        : SettingNumberFit::Fits;
}

std::int32_t SettingNumberOr(std::optional<std::int32_t> number, std::int32_t fallback, std::int32_t largest)
{
    return number && FitOfSettingNumber(*number, largest) == SettingNumberFit::Fits ? *number : fallback;
}

StoredSettings ReadSettings(const IniFile& file)
{
    StoredSettings stored;
    ViewerSettings& settings = stored.settings;
    const ViewerSettings defaults;
    settings.ThumbsPerRow = ReadNumber(file, "Pics_In_Row", defaults.ThumbsPerRow, kNoLargestSetting);
    settings.ThumbWidth = ReadNumber(file, "Picsize_W", defaults.ThumbWidth, kLargestThumbSize);
    settings.ThumbHeight = ReadNumber(file, "Picsize_H", defaults.ThumbHeight, kLargestThumbSize);
    stored.DefaultPath = file.ReadString("General", "Default_Path");
    settings.DefaultFolder = stored.DefaultPath.empty() ? "/" : stored.DefaultPath;
    return stored;
}

bool IsInstalledProgramFolder(const std::string& programFolder, uid_t folderOwner, uid_t user)
{
    // Someone else's folder (root's /usr/bin for a user, a shared /opt) is
    // an installation: its files are not this user's to keep settings in.
    if (folderOwner != user)
        return true;
    // Root owns the binary folders it installs into, so ownership alone
    // cannot tell an installed program run by root from root's own build:
    // the install prefix's binary folder can. This build's own prefix
    // (/usr/local by default), the package's (/usr) and the system's.
    const char* const binaryFolders[] = {
#ifdef TAVO_INSTALL_BINDIR
        TAVO_INSTALL_BINDIR,
#endif
#ifdef TAVO_PACKAGE_BINDIR
        TAVO_PACKAGE_BINDIR,
#endif
        "/usr/bin",
        "/usr/local/bin",
        "/bin",
        "/usr/sbin",
        "/usr/local/sbin",
        "/sbin",
        "/usr/games",
        "/usr/local/games",
    };
    for (const char* folder : binaryFolders) {
        if (programFolder == folder)
            return true;
        // /bin is /usr/bin on a merged /usr, and the executable's folder
        // comes resolved.
        char resolved[PATH_MAX];
        if (realpath(folder, resolved) && programFolder == resolved)
            return true;
    }
    return false;
}

bool HasInstalledDesktopEntry(const std::string& programFolder)
{
#ifdef TAVO_INSTALLED_ENTRY
    struct stat info { };
    return stat((programFolder + "/" + TAVO_INSTALLED_ENTRY).c_str(), &info) == 0 && S_ISREG(info.st_mode);
#else
    (void)programFolder;
    return false;
#endif
}

std::string UserSettingsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/" + FileName;
    const char* home = std::getenv("HOME");
    // Without HOME the account's own home, rather than a .config made at /.
    if (!home || *home != '/') {
        const passwd* account = getpwuid(geteuid());
        home = account && account->pw_dir ? account->pw_dir : "";
    }
    return std::string(home) + "/.config/" + FileName;
}

std::string SettingsFileIn(const std::string& programFolder)
{
    struct stat folder { };
    if (stat(programFolder.c_str(), &folder) != 0 || IsInstalledProgramFolder(programFolder, folder.st_uid, geteuid())
        || HasInstalledDesktopEntry(programFolder))
        return UserSettingsFile();
    const std::string besideProgram = programFolder + "/" + FileName;
    // A file beside the program holds its settings even where the folder
    // cannot be written: it is read, and a save that cannot replace it says
    // so rather than going where it would never be read.
    struct stat info { };
    const bool present = stat(besideProgram.c_str(), &info) == 0;
    if (present || (access(programFolder.c_str(), W_OK) == 0 && !WriteProtected(programFolder)))
        return besideProgram;
    return UserSettingsFile();
}

std::string SettingsFilePath()
{
    return overridePath.empty() ? SettingsFileIn(ExecutableFolder()) : overridePath;
}

IniFile ReadSettingsFile(const std::string& path)
{
    IniFile file = IniFile::Load(path);
    if (!file.ReadProblem().empty())
        std::fprintf(stderr, "TAVOPhoto: %s\n", file.ReadProblem().c_str());
    return file;
}

ScopedSettingsFile::ScopedSettingsFile(std::string path)
    : ScopedOverride(overridePath, std::move(path))
{
}

} // namespace tavo
