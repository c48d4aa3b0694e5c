/*
 * Turns the command line's path into a folder to open and a picture in it. ResolveStartPath undoes
 * a URI, normalises the path and asks the file system what stands there. FailToOpen names the
 * argument as given, not the normalised path.
 */
#include "core/start/StartPlace.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/FolderEntries.h"
#include "core/files/PictureName.h"
#include "core/start/CommandLine.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

[[noreturn]] void FailToOpen(const std::string& argument, const std::string& reason)
{
    throw AppError(FillIn(QCoreApplication::translate("StartPlace", "無法開啟「%1」：%2"), { argument, reason }));
}

} // namespace

StartPlace ResolveStartPath(const std::string& argument)
{
    const std::string path = PathFromArgument(argument);
    if (path.empty())
        FailToOpen(argument, std::strerror(ENOENT));
    const std::string normal = NormalFolderPath(path);
    struct stat info { };
    // stat follows links, so a link to a folder counts as one while keeping its own name.
    if (stat(normal.c_str(), &info) != 0)
        FailToOpen(argument, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) {
        // Listing a folder needs read permission, reaching its files execute permission.
        if (access(normal.c_str(), R_OK | X_OK) != 0)
            FailToOpen(argument, std::strerror(errno));
        return { normal, {} };
    }
    if (!S_ISREG(info.st_mode) || !IsPictureName(normal))
        FailToOpen(
            argument, QCoreApplication::translate("StartPlace", "不是資料夾，也不是照片（.jpg、.bmp）").toStdString());
    const std::size_t slash = normal.rfind('/');
    // "/a.jpg" gives "/" and "a.jpg".
    return { slash == 0 ? "/" : normal.substr(0, slash), normal.substr(slash + 1) };
}

} // namespace tavo
