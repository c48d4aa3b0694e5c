/*
 * Works on folder paths as text and lists the folders inside one. NormalFolderPath makes the
 * absolute form, without a trailing slash, that FolderChain and FolderName expect. ListSubfolders
 * reads the disk and throws AppError when the folder cannot be opened.
 */
#include "core/files/FolderEntries.h"

#include "core/base/AppError.h"
#include "core/base/NaturalOrder.h"
#include "core/base/Translation.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenFolder(const std::string& folder)
{
    DirHandle dir(opendir(folder.c_str()));
    if (!dir) {
        // Saved at once, since the translation call may change errno before strerror needs it.
        const int error = errno;
        throw AppError(FillIn(QCoreApplication::translate("FolderEntries", "Cannot open folder '%1': %2"),
            { folder, std::strerror(error) }));
    }
    return dir;
}

std::string CurrentFolder()
{
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    // Going through c_str cuts the buffer at the terminating zero and drops the unused rest.
    return buffer.c_str();
}

} // namespace

// Resolves "." and ".." by text alone, without following links: "/a/./b/../c/" becomes "/a/c". A
// ".." at the root is dropped, and a relative path starts from the current folder.
std::string NormalFolderPath(const std::string& path)
{
    const std::string absolute = (!path.empty() && path[0] == '/') ? path : CurrentFolder() + "/" + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (const std::string& part : parts)
        normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

// Lists the path's ancestors from the root down, then the path itself: "/a/b" gives "/", "/a" and
// "/a/b". The search starts at 1 to pass over the leading slash.
std::vector<std::string> FolderChain(const std::string& normalPath)
{
    std::vector<std::string> chain { "/" };
    for (std::size_t pos = normalPath.find('/', 1); pos != std::string::npos; pos = normalPath.find('/', pos + 1))
        chain.push_back(normalPath.substr(0, pos));
    if (normalPath != "/")
        chain.push_back(normalPath);
    return chain;
}

std::string FolderName(const std::string& normalPath)
{
    if (normalPath == "/")
        return "/";
    return normalPath.substr(normalPath.rfind('/') + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

std::vector<std::string> ListSubfolders(const std::string& folder)
{
    DirHandle dir = OpenFolder(folder);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // Also drops "." and "..", along with hidden folders.
        if (name.empty() || name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A link's own type says nothing about its target, and some file systems report no type.
        // stat follows the link, so a link to a folder is listed and a dangling one is left out.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info { };
            isFolder = stat(JoinPath(folder, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

} // namespace tavo
