/*
 * Builds a temporary folder on the first request for a given file count, and answers later
 * requests for that count with the same path from a static map.
 */
#include "BenchFolder.h"

#include <fstream>
#include <map>
#include <memory>

namespace {

std::string SmallJpeg()
{
    return tavo::test::EncodeJpeg(64, 48, [](int, unsigned char* row) {
        for (int x = 0; x < 64; ++x)
            row[x * 3] = static_cast<unsigned char>(x * 4), row[x * 3 + 1] = 140, row[x * 3 + 2] = 200;
    });
}

} // namespace

std::string BenchFolder(int files)
{
    static std::map<int, std::unique_ptr<tavo::test::TempFolder>> made;
    auto& folder = made[files];
    if (folder)
        return folder->Path();
    folder = std::make_unique<tavo::test::TempFolder>();
    const std::string& path = folder->Path();
    const std::string jpeg = SmallJpeg();
    for (int i = 0; i < files; ++i) {
        // Counting starts at 0, so 25 files give three pictures: 0, 10 and 20.
        const bool picture = i % 10 == 0;
        std::ofstream out(path + "/file" + std::to_string(i) + (picture ? ".jpg" : ".dat"), std::ios::binary);
        if (picture)
            out << jpeg;
        else
            out << "data " << i;
    }
    return folder->Path();
}
