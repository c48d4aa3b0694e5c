#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>
#include <utility>
#include <vector>

namespace tavo {

// What a PNG file tells of itself without its pixels being decoded: enough to
// check a shared thumbnail cache entry's keys before any inflating.
struct PngFacts {
    QSize size;
    // Every tEXt, zTXt and iTXt chunk's key and text, as their bytes.
    std::vector<std::pair<QByteArray, QByteArray>> texts;
    // 8-bit RGB or RGBA, not interlaced, with no colour chunk but iCCP: the
    // kind ReadPngPicture inflates itself.
    bool inflatedHere = false;
    bool alpha = false;
    // Where the IDAT chunks' data and the iCCP chunk's data lie in the bytes.
    std::vector<std::pair<qsizetype, qsizetype>> pixels;
    std::pair<qsizetype, qsizetype> profile { 0, 0 };
    // Every other chunk's type, and where its data lies.
    std::vector<std::pair<QByteArray, std::pair<qsizetype, qsizetype>>> otherChunks;

    // The text of the first chunk with that key; null when there is none.
    QByteArray Text(const char* key) const;
};

bool IsPng(const QByteArray& bytes);

// The facts of a whole PNG: its signature, IHDR first, every chunk up to IEND
// within the bytes with its CRC right and its type four letters (no critical
// chunk the standard does not define), IDAT present. A file cut short or
// with a byte changed gives nothing; the pixels are not inflated.
std::optional<PngFacts> ReadPngFacts(const QByteArray& bytes);

} // namespace tavo
