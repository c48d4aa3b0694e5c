/*
 * Makes JPEG files for tests, either in memory or on disk, by running libjpeg's compressor over
 * rows that a callback supplies. EncodeJpeg does the compression; the picture and one-colour
 * functions only provide its rows, and the Write functions pass the finished bytes to
 * WriteWholeFile. An optional EXIF block is built by hand, since only its orientation and byte
 * order matter to a test.
 */
#include "support/TestJpeg.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace tavo::test {

namespace {

// An APP1 payload: "Exif\0\0", a TIFF header and one IFD holding only the
// orientation tag.
std::vector<JOCTET> ExifBlock(int orientation, bool bigEndian)
{
    std::vector<JOCTET> block = { 'E', 'x', 'i', 'f', 0, 0 };
    // Writes two bytes in the chosen order: 0x0112 becomes 01 12 in big-endian and 12 01 in
    // little-endian. put32 builds on it, so both widths follow the same order.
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
    // The offset counts from the byte-order mark, not from "Exif": 2 bytes of mark, 2 for the 42
    // and 4 for this offset make 8.
    put32(8); // the first IFD follows the header
    put16(1); // one entry
    put16(0x0112); // Orientation
    put16(3); // SHORT
    put32(1); // one value
    // A SHORT sits at the start of the four-byte value field in both byte orders, so it is written
    // as 16 bits and then padded. Orientation 6 gives 00 06 00 00 or 06 00 00 00; a put32 would
    // misplace it in big-endian.
    put16(unsigned(orientation));
    put16(0); // padding of the value field
    put32(0); // no next IFD
    return block;
}

} // namespace

std::string EncodeJpeg(
    int width, int height, const std::function<void(int y, unsigned char* row)>& fillRow, const JpegOptions& options)
{
    const int components = options.grayscale ? 1 : 3;
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // libjpeg's standard handler ends the process on a fatal error, so the calls below have no
    // result to check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and updates both
    // variables; the caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset quality and
    // sampling, so the options must be applied after this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    // The colour components have factors 1x1 by default and the first one 2x2; lowering the first
    // to 1x1 makes all three equally fine.
    if (options.fullChroma && !options.grayscale)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (options.firstHorizontal != 0)
        info.comp_info[0].h_samp_factor = options.firstHorizontal;
    if (options.firstVertical != 0)
        info.comp_info[0].v_samp_factor = options.firstVertical;
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // A marker has its place after the start of compression and before the first scanline.
    if (options.exifOrientation != 0) {
        const std::vector<JOCTET> block = ExifBlock(options.exifOrientation, options.bigEndianExif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), static_cast<unsigned>(block.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    // jpeg_write_scanlines advances next_scanline, which both numbers the row for fillRow and ends
    // the loop.
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory belongs to the caller and outlives the compressor, so it can be copied after the
    // destroy call.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string WriteJpeg(const std::string& path, int width, int height, QColor colour)
{
    return WriteWholeFile(path, EncodeJpeg(width, height, [&](int, unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(colour.red());
            row[x * 3 + 1] = static_cast<unsigned char>(colour.green());
            row[x * 3 + 2] = static_cast<unsigned char>(colour.blue());
        }
    }));
}

std::string EncodeJpegPicture(const QImage& picture, const JpegOptions& options)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return EncodeJpeg(
        rgb.width(), rgb.height(),
        [&](int y, unsigned char* row) {
            const uchar* line = rgb.constScanLine(y);
            if (options.grayscale) {
                // The red channel stands for the grey level.
                for (int x = 0; x < rgb.width(); ++x)
                    row[x] = line[x * 3];
            } else {
                // QImage pads its lines to four bytes, so only the pixels are copied: a width of 5
                // takes 15 bytes of a 16-byte line.
                std::memcpy(row, line, static_cast<std::size_t>(rgb.width()) * 3);
            }
        },
        options);
}

std::string WriteJpegPicture(const std::string& path, const QImage& picture, const JpegOptions& options)
{
    return WriteWholeFile(path, EncodeJpegPicture(picture, options));
}

} // namespace tavo::test
