#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <string>

namespace tavo::test {

// Writes a real baseline JPEG through libjpeg: width x height pixels of one
// colour. Returns the path.
std::string WriteJpeg(const std::string& path, int width, int height, QColor colour = QColor(200, 40, 40));

struct JpegOptions {
    bool grayscale = false;
    bool progressive = false;
    int quality = 90;
    // 0 writes no EXIF block; 1 to 8 write an APP1 EXIF block with that tag.
    int exifOrientation = 0;
    // The EXIF block in Motorola ("MM") byte order instead of Intel ("II").
    bool bigEndianExif = false;
    // Colour at full resolution (4:4:4) instead of halved both ways (4:2:0).
    bool fullChroma = false;
    // The first component's sampling factors, when not 0 (libjpeg's own, or
    // fullChroma's, otherwise).
    int firstHorizontal = 0;
    int firstVertical = 0;
    // Arithmetic coding instead of Huffman coding.
    bool arithmetic = false;
};

// A real JPEG made in memory through libjpeg: fillRow writes the samples of
// row y (width * 3 bytes, R, G, B; width bytes when grayscale).
std::string EncodeJpeg(int width, int height, const std::function<void(int y, unsigned char* row)>& fillRow,
    const JpegOptions& options = {});

// Picture's pixels as a real JPEG made in memory through libjpeg (grayscale:
// the red channel is the grey level).
std::string EncodeJpegPicture(const QImage& picture, const JpegOptions& options = {});

// Writes picture's pixels as a real JPEG through libjpeg. Returns the path.
std::string WriteJpegPicture(const std::string& path, const QImage& picture, const JpegOptions& options = {});

} // namespace tavo::test
