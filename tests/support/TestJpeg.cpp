#include "support/TestJpeg.h"

#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavo::test {

std::string WriteJpeg(const std::string& path, int width, int height, QColor colour)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<JSAMPLE>(colour.red());
        row[x * 3 + 1] = static_cast<JSAMPLE>(colour.green());
        row[x * 3 + 2] = static_cast<JSAMPLE>(colour.blue());
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return path;
}

namespace {

// An APP1 payload: "Exif\0\0", a TIFF header and one IFD holding only the
// orientation tag.
std::vector<JOCTET> ExifBlock(int orientation, bool bigEndian)
{
    std::vector<JOCTET> block = { 'E', 'x', 'i', 'f', 0, 0 };
    auto put16 = [&](unsigned value) {
        if (bigEndian) {
            block.push_back(JOCTET(value >> 8));
            block.push_back(JOCTET(value & 0xFF));
        } else {
            block.push_back(JOCTET(value & 0xFF));
            block.push_back(JOCTET(value >> 8));
        }
    };
    auto put32 = [&](unsigned value) {
        if (bigEndian) {
            put16(value >> 16);
            put16(value & 0xFFFF);
        } else {
            put16(value & 0xFFFF);
            put16(value >> 16);
        }
    };
    block.push_back(bigEndian ? 'M' : 'I');
    block.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    put32(8); // the first IFD follows the header
    put16(1); // one entry
    put16(0x0112); // Orientation
    put16(3); // SHORT
    put32(1); // one value
    put16(unsigned(orientation));
    put16(0); // padding of the value field
    put32(0); // no next IFD
    return block;
}

} // namespace

std::string WriteJpegPicture(const std::string& path, const QImage& picture, const JpegOptions& options)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = options.grayscale ? 1 : 3;
    info.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (options.exifOrientation != 0) {
        const std::vector<JOCTET> block = ExifBlock(options.exifOrientation, options.bigEndianExif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), static_cast<unsigned>(block.size()));
    }
    std::vector<JSAMPLE> grey(static_cast<std::size_t>(rgb.width()));
    while (info.next_scanline < info.image_height) {
        const uchar* line = rgb.constScanLine(static_cast<int>(info.next_scanline));
        JSAMPROW rows[1];
        if (options.grayscale) {
            // The red channel stands for the grey level.
            for (int x = 0; x < rgb.width(); ++x)
                grey[static_cast<std::size_t>(x)] = line[x * 3];
            rows[0] = grey.data();
        } else {
            rows[0] = const_cast<JSAMPLE*>(line);
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return path;
}

} // namespace tavo::test
