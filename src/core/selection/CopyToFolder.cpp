#include "core/selection/CopyToFolder.h"

#include "core/base/Translation.h"
#include "core/files/FileDescriptor.h"
#include "core/files/WriteProtection.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

// Our temporary copies' names: this, the process id, '-' and a serial.
constexpr char TemporaryPrefix[] = ".TAVOPhoto-copy-";

// A chunk of a copy: the unit the cancel flag and the progress are looked at.
constexpr std::size_t ChunkBytes = 8 << 20;

bool Cancelled(const CopyControl& control)
{
    return control.cancel && control.cancel->load(std::memory_order_relaxed);
}

// Copies from one open file into another up to the end of the first; returns
// 0 or the errno of the failure. Written here rather than taken from
// std::filesystem::copy_file, which reports a disk that fills up half-way as
// an input/output error.
int CopyBytes(int from, int to, const CopyControl& control)
{
    bool kernelCopy = true;
    std::uint64_t copied = 0;
    char buffer[1 << 16];
    for (;;) {
        if (Cancelled(control))
            return ECANCELED;
        ssize_t moved = 0;
        if (kernelCopy) {
            moved = sendfile(to, from, nullptr, ChunkBytes);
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
        if (moved > 0) {
            copied += static_cast<std::uint64_t>(moved);
            if (control.progress)
                control.progress(copied);
        }
    }
}

// Copies source into a new file of the name temporary, which must not
// exist, with the source's mode and times, into to; returns 0 or the errno of
// the failure, having removed what it made.
int CopyToNewFile(
    const std::string& source, const std::string& temporary, const CopyControl& control, FileDescriptor& to)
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
    to = FileDescriptor(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777));
    if (to.Get() < 0)
        return errno;
    int failure = CopyBytes(from.Get(), to.Get(), control);
    // A file system that keeps no modes (FAT, some FUSE drivers) refuses
    // them: the copy is whole all the same.
    if (failure == 0 && fchmod(to.Get(), info.st_mode & 0777) != 0 && errno != EPERM && errno != ENOSYS
        && errno != EOPNOTSUPP)
        failure = errno;
    // The photo's own date, not the copy's: after the last write, which sets
    // the modification time.
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    if (failure == 0 && futimens(to.Get(), times) != 0)
        failure = errno;
    if (failure != 0) {
        to.Close();
        unlink(temporary.c_str());
    }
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

TemporaryCopy::~TemporaryCopy()
{
    if (!temporary_.empty()) {
        file_.Close();
        unlink(temporary_.c_str());
    }
}

std::error_code TemporaryCopy::Write(
    const std::string& source, const std::string& target, ExistingTarget existing, const CopyControl& control)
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
    const std::string prefix = folder + "/" + TemporaryPrefix + std::to_string(getpid()) + "-";
    std::string temporary;
    int failure = EEXIST;
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
        temporary = prefix + std::to_string(serial++);
        failure = CopyToNewFile(source, temporary, control, file_);
    }
    if (failure != 0)
        return std::error_code(failure, std::generic_category());
    temporary_ = temporary;
    target_ = target;
    existing_ = existing;
    return {};
}

std::error_code TemporaryCopy::Flush()
{
    // On the device before it gets its name: a copy under the target's name
    // is a whole one, also after the power goes.
    int failure = fdatasync(file_.Get()) == 0 ? 0 : errno;
    if (file_.Close() != 0 && failure == 0)
        failure = errno;
    return failure == 0 ? std::error_code() : std::error_code(failure, std::generic_category());
}

std::error_code TemporaryCopy::PutInPlace()
{
    if (MoveIntoPlace(temporary_, target_, existing_) != 0)
        return std::error_code(errno, std::generic_category());
    temporary_.clear();
    return {};
}

std::error_code CopyFileTo(
    const std::string& source, const std::string& target, ExistingTarget existing, const CopyControl& control)
{
    TemporaryCopy copy;
    std::error_code failure = copy.Write(source, target, existing, control);
    if (!failure)
        failure = copy.Flush();
    if (!failure)
        failure = copy.PutInPlace();
    return failure;
}

std::error_code FlushFolder(int folder)
{
    // A folder some file systems cannot flush on its own (EINVAL): the
    // syncfs after it covers its entries too.
    if (fsync(folder) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
        return std::error_code(errno, std::generic_category());
    if (syncfs(folder) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

namespace {

// The process id in a name of our temporary copies, or 0 for any other name.
pid_t TemporaryCopyOwner(const char* name)
{
    const std::size_t prefix = sizeof TemporaryPrefix - 1;
    if (std::strncmp(name, TemporaryPrefix, prefix) != 0)
        return 0;
    const char* at = name + prefix;
    long long pid = 0;
    const char* digits = at;
    while (*at >= '0' && *at <= '9' && at - digits < 10)
        pid = pid * 10 + (*at++ - '0');
    if (at == digits || *at != '-' || pid <= 0 || pid > INT32_MAX)
        return 0;
    const char* serial = ++at;
    while (*at >= '0' && *at <= '9')
        ++at;
    return at != serial && *at == '\0' ? static_cast<pid_t>(pid) : 0;
}

} // namespace

int RemoveLeftoverCopies(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const pid_t owner = TemporaryCopyOwner(entry->d_name);
        if (owner == 0)
            continue;
        // A copy still being written belongs to a live process: another
        // program of ours copying into the same folder, or this one (whose
        // runs remove their own). Only a process that is gone (killed, or
        // lost with the power) left its file for good. A process id may be
        // used again, which keeps a leftover a while longer: never a file
        // being written removed.
        if (owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info { };
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}

std::string CopyFailureEntry(const std::string& reason, const std::string& source)
{
    return FillIn(
        QCoreApplication::translate("CopyToFolder", "Error Message:\n\t%1\n\t\t%2 fails to copy to destination.\n\n"),
        { reason, source });
}

} // namespace tavo
