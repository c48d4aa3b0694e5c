#pragma once

#include "support/FileSizeLimit.h"

#include <memory>
#include <string>
#include <sys/mount.h>
#include <system_error>

namespace tavo::test {

// Makes folder a file system of `bytes` while it lives, so a copy into it
// runs out of room half-way (ENOSPC) as on a full disk: a tmpfs of that size
// mounted on the folder, which needs the right to mount (root has it here and
// in CI). Where mounting is refused, every file of this process is held to
// `bytes` instead (EFBIG on the write past it): the same failure half-way
// through, by another road.
class FullFileSystem {
public:
    FullFileSystem(std::string folder, std::size_t bytes)
        : folder_(std::move(folder))
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = mount("tavo-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0;
        if (!mounted_)
            limit_ = std::make_unique<FileSizeLimit>(bytes);
    }
    ~FullFileSystem()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const char* Kind() const { return mounted_ ? "small tmpfs" : "file size limit"; }
    // The failure of a write past the room.
    std::error_code Failure() const
    {
        return std::make_error_code(mounted_ ? std::errc::no_space_on_device : std::errc::file_too_large);
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::unique_ptr<FileSizeLimit> limit_;
};

} // namespace tavo::test
