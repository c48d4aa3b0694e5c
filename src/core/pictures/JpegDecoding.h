#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

namespace tavo {

// The most scans of a progressive JPEG any decode reads: a hostile file can
// hold thousands of tiny scans, each a pass over the whole picture (or one
// component of it), and no real encoder writes more than a few dozen. Nor do
// the scans read cover the picture's blocks more than kMostJpegPasses times
// (each block counted once for each scan it is in): real files cover them
// about five times over. The picture is what the scans read give.
constexpr int kMostJpegScans = 500;
constexpr int kMostJpegPasses = 64;

// Decodes a whole JPEG at full scale straight into a 32-bit bitmap
// (Format_RGB32, what the screen takes without a conversion), grey pictures
// with all their levels, shown upright by its EXIF orientation.
// A fatal libjpeg error throws AppError "JPEG error #<libjpeg message code>";
// warnings are ignored, so data that ends early shows what was decoded, the
// rest in libjpeg's grey. A picture too large for the machine (its bitmap and
// libjpeg's buffers), or far larger than its file could hold, is refused
// before its bitmap is made.
QImage DecodeJpeg(std::FILE* file);

// What a JPEG's header tells before any pixel is decoded.
struct JpegFacts {
    int width = 0; // as stored, before the orientation is applied
    int height = 0;
    bool progressive = false;
    int orientation = 1; // EXIF, 1 to 8
    QByteArray colourProfile; // the embedded ICC profile, empty when none
    QByteArray exif; // the first EXIF APP1 block ("Exif\0\0" onwards), empty when none
};

// Decodes a JPEG at 1/1, 1/2, 1/4 or 1/8 of its size with libjpeg's DCT
// scaling and hands each row to a sink, so that no whole bitmap is held.
// The header is read on construction. Failures throw AppError as DecodeJpeg
// does; data that ends early gives rows of grey for what is missing. A
// progressive JPEG at 1/8 is read only up to the scan that gives every
// component's DC coefficients, its picture at that scale: what follows is
// neither read nor needed, whether it is there, damaged or missing.
class ScaledJpegReader {
public:
    // Row y of the scaled picture, 3 bytes (R, G, B) a pixel; return false
    // to stop reading.
    using RowSink = std::function<bool(const unsigned char* rgb, int y)>;

    // memoryLimit caps what libjpeg may take for itself (0: no cap), so a
    // huge progressive picture is refused rather than held.
    ScaledJpegReader(std::FILE* file, std::uint64_t memoryLimit);
    ScaledJpegReader(const unsigned char* data, std::size_t size, std::uint64_t memoryLimit);
    ~ScaledJpegReader();
    ScaledJpegReader(const ScaledJpegReader&) = delete;
    ScaledJpegReader& operator=(const ScaledJpegReader&) = delete;

    const JpegFacts& Facts() const;
    // The size libjpeg gives at 1/denominator (sides rounded up).
    static QSize ScaledSize(QSize stored, int denominator);
    // Reads the rows, not turned upright; returns the scaled size. Once only.
    QSize Decode(int denominator, const RowSink& sink);

private:
    struct State;
    void ReadFacts(std::uint64_t memoryLimit);
    std::unique_ptr<State> state_;
};

} // namespace tavo
