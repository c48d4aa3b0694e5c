#include "core/selection/CopyToFolder.h"

#include "core/base/Translation.h"
#include "core/files/WriteProtection.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/sendfile.h>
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

bool PathTaken(const std::string& path)
{
    struct stat info { };
    return lstat(path.c_str(), &info) == 0;
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now: a delayed write error shows here, not after the rename.
    int Close()
    {
        const int result = close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Copies from one open file into another up to the end of the first; returns
// 0 or the errno of the failure. Written here rather than taken from
// std::filesystem::copy_file, which reports a disk that fills up half-way as
// an input/output error.
int CopyBytes(int from, int to)
{
    bool kernelCopy = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t moved = 0;
        if (kernelCopy) {
            moved = sendfile(to, from, nullptr, 1 << 30);
            if (moved < 0 && (errno == EINVAL || errno == ENOSYS)) {
                kernelCopy = false;
                continue;
            }
        } else {
            moved = read(from, buffer, sizeof buffer);
            for (ssize_t done = 0; moved > 0 && done < moved;) {
                const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(moved - done));
                if (put < 0 && errno != EINTR)
                    return errno;
                if (put == 0)
                    return EIO;
                done += put > 0 ? put : 0;
            }
        }
        if (moved == 0)
            return 0;
        if (moved < 0 && errno != EINTR)
            return errno;
    }
}

// Copies source into a new file of the name temporary, which must not
// exist; returns 0 or the errno of the failure, having removed what it made.
int CopyToNewFile(const std::string& source, const std::string& temporary)
{
    FileDescriptor from(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0)
        return errno;
    struct stat info { };
    if (fstat(from.Get(), &info) != 0)
        return errno;
    // A folder or a device of a picture's name is nothing to copy.
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    FileDescriptor to(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777));
    if (to.Get() < 0)
        return errno;
    int failure = CopyBytes(from.Get(), to.Get());
    if (failure == 0 && fchmod(to.Get(), info.st_mode & 0777) != 0)
        failure = errno;
    if (to.Close() != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        unlink(temporary.c_str());
    return failure;
}

// Puts the finished temporary file in place under the target name.
int MoveIntoPlace(const std::string& temporary, const std::string& target, ExistingTarget existing)
{
    if (existing == ExistingTarget::Replace)
        return rename(temporary.c_str(), target.c_str());
    // Only the file system can tell atomically whether the name is free: a
    // file that turned up after the user was asked is not replaced.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // A file system without that rename: the same test, less strictly.
    if (PathTaken(target)) {
        errno = EEXIST;
        return -1;
    }
    return rename(temporary.c_str(), target.c_str());
}

} // namespace

std::error_code CopyFileTo(const std::string& source, const std::string& target, ExistingTarget existing)
{
    if (existing == ExistingTarget::Replace && WriteProtected(target))
        return std::make_error_code(std::errc::permission_denied);
    if (existing == ExistingTarget::Keep && PathTaken(target))
        return std::make_error_code(std::errc::file_exists);

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // The temporary file is made by the copy itself: a file made beforehand
    // and then truncated makes ext4 flush it on close, which halves the speed.
    // Its name is short, so a target name near the length limit still fits.
    static std::atomic<unsigned> serial { 0 };
    const std::string prefix = folder + "/.TAVOPhoto-copy-" + std::to_string(getpid()) + "-";
    std::string temporary;
    int failure = EEXIST;
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
        temporary = prefix + std::to_string(serial++);
        failure = CopyToNewFile(source, temporary);
    }
    if (failure == 0 && MoveIntoPlace(temporary, target, existing) != 0) {
        failure = errno;
        unlink(temporary.c_str());
    }
    return failure == 0 ? std::error_code() : std::error_code(failure, std::generic_category());
}

std::string CopyFailureEntry(const std::string& reason, const std::string& source)
{
    return FillIn(
        QCoreApplication::translate("CopyToFolder", "Error Message:\n\t%1\n\t\t%2 fails to copy to destination.\n\n"),
        { reason, source });
}

} // namespace tavo
