#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace tavo::test {

// A temporary folder that is removed with everything in it. Byte-safe: names
// that are not UTF-8 are removed too (QTemporaryDir cannot remove them).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path as file system bytes.
    const std::string& Path() const { return path_; }
    // Creates a sub-folder (and its parents) and returns its path.
    std::string MakeFolder(const std::string& relative) const;
    // Writes a file with the given bytes and returns its path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes bytes as the whole content of the file at path (throws when it
// cannot). Returns the path.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file at path opened with fopen's mode (throws when it cannot).
File OpenFile(const std::string& path, const char* mode = "rb");

// The names in a folder, without "." and "..".
std::set<std::string> FolderNames(const std::string& folder);

} // namespace tavo::test
