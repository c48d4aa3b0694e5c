#include "core/thumbnails/PngFacts.h"

#include <QtEndian>
#include <cstring>
#include <libdeflate.h>
#include <zlib.h>

namespace tavo {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureSize = 8;
// A compressed text longer than this is no key of a thumbnail.
constexpr uLong kMaxText = 64 * 1024;

quint32 Number(const char* at)
{
    return qFromBigEndian<quint32>(at);
}

// A compressed text as zlib keeps it; null when it does not inflate whole.
QByteArray Inflated(const char* data, std::size_t size)
{
    QByteArray text(qsizetype(kMaxText), Qt::Uninitialized);
    uLongf length = kMaxText;
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, reinterpret_cast<const Bytef*>(data), uLong(size))
        != Z_OK)
        return {};
    text.truncate(qsizetype(length));
    return text.isNull() ? QByteArray("") : text;
}

// key '\0' then the rest of the chunk's data; false without the '\0'.
bool SplitKey(const char* data, std::size_t size, QByteArray* key, std::size_t* rest)
{
    const void* end = std::memchr(data, '\0', size);
    if (end == nullptr)
        return false;
    *rest = std::size_t(static_cast<const char*>(end) - data) + 1;
    *key = QByteArray(data, qsizetype(*rest - 1));
    return true;
}

// A text chunk's key and text; false for one that is not well formed.
bool ReadText(const QByteArray& type, const char* data, std::size_t size, PngFacts* facts)
{
    QByteArray key;
    std::size_t at = 0;
    if (!SplitKey(data, size, &key, &at))
        return false;
    QByteArray text;
    if (type == "tEXt") {
        text = QByteArray(data + at, qsizetype(size - at));
    } else if (type == "zTXt") {
        // The compression method, then the compressed text.
        if (at >= size || data[at] != 0)
            return false;
        text = Inflated(data + at + 1, size - at - 1);
    } else {
        // iTXt: compressed or not, its method, language and translated key.
        if (at + 2 > size)
            return false;
        const bool compressed = data[at] != 0;
        at += 2;
        for (int skipped = 0; skipped < 2; ++skipped) {
            const void* end = std::memchr(data + at, '\0', size - at);
            if (end == nullptr)
                return false;
            at = std::size_t(static_cast<const char*>(end) - data) + 1;
        }
        text = compressed ? Inflated(data + at, size - at) : QByteArray(data + at, qsizetype(size - at));
    }
    if (text.isNull())
        return false;
    facts->texts.emplace_back(std::move(key), std::move(text));
    return true;
}

// A chunk type is four ASCII letters; one whose first is a capital is
// critical, and a reader that does not know it cannot show the picture
// (libpng refuses the file).
bool TypeReadable(const QByteArray& type)
{
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    const bool critical = type[0] >= 'A' && type[0] <= 'Z';
    return !critical || type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

} // namespace

QByteArray PngFacts::Text(const char* key) const
{
    for (const auto& [name, text] : texts)
        if (name == key)
            return text;
    return {};
}

bool IsPng(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView(kSignature, kSignatureSize));
}

std::optional<PngFacts> ReadPngFacts(const QByteArray& bytes)
{
    if (!IsPng(bytes))
        return std::nullopt;
    PngFacts facts;
    const char* data = bytes.constData();
    const std::size_t total = std::size_t(bytes.size());
    bool afterPixels = false;
    for (std::size_t at = kSignatureSize; at + 12 <= total;) {
        const std::size_t length = Number(data + at);
        if (length > total - at - 12)
            return std::nullopt;
        const QByteArray type(data + at + 4, 4);
        const char* chunk = data + at + 8;
        // The CRC covers the type and the data; libdeflate's is several times
        // zlib's speed, and an entry's whole bytes pass through it.
        if (libdeflate_crc32(0, data + at + 4, length + 4) != Number(chunk + length))
            return std::nullopt;
        if (!TypeReadable(type))
            return std::nullopt;
        const bool first = at == kSignatureSize;
        if (first != (type == "IHDR"))
            return std::nullopt;
        if (first) {
            if (length != 13)
                return std::nullopt;
            facts.size
                = QSize(int(qMin<quint32>(Number(chunk), INT_MAX)), int(qMin<quint32>(Number(chunk + 4), INT_MAX)));
            // Bit depth, colour type, compression, filter method, interlace.
            facts.alpha = chunk[9] == 6;
            facts.inflatedHere = chunk[8] == 8 && (chunk[9] == 2 || chunk[9] == 6) && chunk[10] == 0 && chunk[11] == 0
                && chunk[12] == 0;
        } else if (type == "IDAT") {
            // The pixels are one run of IDAT chunks, as libpng reads them.
            if (afterPixels)
                return std::nullopt;
            facts.pixels.emplace_back(qsizetype(chunk - data), qsizetype(length));
        } else if (type == "iCCP") {
            facts.profile = { qsizetype(chunk - data), qsizetype(length) };
        } else if (type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "tRNS" || type == "PLTE") {
            // Qt's reader gives these their meaning.
            facts.inflatedHere = false;
        } else if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            if (!ReadText(type, chunk, length, &facts))
                return std::nullopt;
        } else if (type != "IEND") {
            facts.otherChunks.emplace_back(type, std::make_pair(qsizetype(chunk - data), qsizetype(length)));
        } else {
            // What follows IEND is read by nobody.
            return !facts.pixels.empty() && !facts.size.isEmpty() ? std::optional<PngFacts>(std::move(facts))
                                                                  : std::nullopt;
        }
        afterPixels = !facts.pixels.empty() && type != "IDAT";
        at += 12 + length;
    }
    return std::nullopt;
}

} // namespace tavo
