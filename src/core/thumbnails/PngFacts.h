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
    // An eXIf chunk: the engine would turn the picture by its orientation.
    bool exif = false;
    // Every tEXt, zTXt and iTXt chunk's key and text, as their bytes.
    std::vector<std::pair<QByteArray, QByteArray>> texts;

    // The text of the first chunk with that key; null when there is none.
    QByteArray Text(const char* key) const;
};

bool IsPng(const QByteArray& bytes);

// The facts of a whole PNG: its signature, IHDR first, every chunk up to IEND
// within the bytes with its CRC right, IDAT present. A file cut short or with
// a byte changed gives nothing; the pixels are not inflated.
std::optional<PngFacts> ReadPngFacts(const QByteArray& bytes);

} // namespace tavo
