#pragma once

#include <string>

// A folder under $TMPDIR (or /tmp) for one run, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A folder of many files for the page benchmarks, made once per run and
// removed at exit: `files` files of which every tenth is a small JPEG.
std::string BenchFolder(int files);
