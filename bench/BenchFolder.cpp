#include "BenchFolder.h"

#include "BenchJpeg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

struct Folder {
    std::string path;
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string SmallJpeg()
{
    return EncodeJpeg(64, 48, [](int, unsigned char* row) {
        for (int x = 0; x < 64; ++x)
            row[x * 3] = static_cast<unsigned char>(x * 4), row[x * 3 + 1] = 140, row[x * 3 + 2] = 200;
    });
}

} // namespace

std::string BenchFolder(int files)
{
    static std::map<int, std::unique_ptr<Folder>> made;
    auto& folder = made[files];
    if (folder)
        return folder->path;
    std::string pattern = "/tmp/tavo-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    folder = std::make_unique<Folder>();
    folder->path = pattern;
    const std::string jpeg = SmallJpeg();
    for (int i = 0; i < files; ++i) {
        const bool picture = i % 10 == 0;
        std::ofstream out(pattern + "/file" + std::to_string(i) + (picture ? ".jpg" : ".dat"), std::ios::binary);
        if (picture)
            out << jpeg;
        else
            out << "data " << i;
    }
    return folder->path;
}
