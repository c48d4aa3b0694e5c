#include "BenchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <vector>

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
    const int width = 64, height = 48;
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width * 3);
    for (int x = 0; x < width; ++x)
        row[x * 3] = JSAMPLE(x * 4), row[x * 3 + 1] = 140, row[x * 3 + 2] = 200;
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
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
