#include "selection/CopyToFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

std::string CopyTargetName(const std::string& folder, int row, const std::string& name)
{
    char number[16];
    std::snprintf(number, sizeof number, "%04d", row);
    return folder + "/" + number + "_" + name;
}

bool FolderExists(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::error_code CopyFileReplacing(const std::string& source, const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // The temporary file is made by the copy itself: a file made beforehand
    // and then truncated makes ext4 flush it on close, which halves the speed.
    // Its name is short, so a target name near the length limit still fits.
    static std::atomic<unsigned> serial { 0 };
    const std::string prefix = folder + "/.TAVOPhoto-copy-" + std::to_string(getpid()) + "-";
    std::error_code error;
    std::string temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix + std::to_string(serial++);
        std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::none, error);
        if (error != std::errc::file_exists)
            break;
    }
    if (error) {
        // A name that was taken is someone else's file; any other failure
        // leaves at most a partial copy of our own.
        if (error != std::errc::file_exists)
            unlink(temporary.c_str());
        return error;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        error.assign(errno, std::generic_category());
        unlink(temporary.c_str());
    }
    return error;
}

std::string CopyFailureEntry(const std::string& reason, const std::string& source)
{
    return "Error Message:\n\t" + reason + "\n\t\t" + source + " fails to copy to destination.\n\n";
}

} // namespace tavo
