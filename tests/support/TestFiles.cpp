/*
 * Gives tests a folder of their own on disk and plain byte access to files. A TempFolder makes its
 * folder in the constructor, hands out absolute or base-relative paths under it and deletes the
 * tree in the destructor; its WriteFile goes through the free WriteWholeFile. Making folders,
 * writing and opening throw std::runtime_error on failure, while ReadFile and FolderNames give an
 * empty result, so a test cannot tell a missing file from an empty one by them.
 */
#include "support/TestFiles.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace tavo::test {

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavo-test-XXXXXX";
    // mkdtemp fills in the six X in place, so pattern holds the folder's real name only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Folders a test made unreadable must be opened again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // This runs before the iterator's increment, which is what enters the folder, so locked
        // folders inside a locked folder are reached too. Links are left out because chmod follows
        // them and would change a target that may lie outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const
{
    const std::string path = path_ + "/" + relative;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw std::runtime_error("cannot create " + path);
    return path;
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    return WriteWholeFile(path_ + "/" + relative, bytes);
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        // The names come as raw bytes, so a name that is not UTF-8 reaches the test unchanged.
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

File OpenFile(const std::string& path, const char* mode)
{
    File file(std::fopen(path.c_str(), mode));
    if (!file)
        throw std::runtime_error("cannot open " + path);
    return file;
}

} // namespace tavo::test
