/*
 * Watches one path through inotify, so a test can poll without blocking whether the file has been
 * read since the object was made.
 */
#pragma once

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace tavo::test {

// Tells when a file is first read.
class FirstRead {
public:
    explicit FirstRead(const std::string& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd_, path.c_str(), IN_ACCESS);
    }
    ~FirstRead() { close(fd_); }
    FirstRead(const FirstRead&) = delete;
    FirstRead& operator=(const FirstRead&) = delete;

    bool Happened()
    {
        alignas(inotify_event) char events[4096];
        // An empty queue makes the non-blocking read return -1; once true, the answer sticks.
        read_ = read_ || read(fd_, events, sizeof events) > 0;
        return read_;
    }

private:
    int fd_;
    bool read_ = false;
};

} // namespace tavo::test
