#include "core/thumbnails/SharedThumbnailWriter.h"

#include "core/files/FileWriting.h"
#include "core/files/WriteProtection.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailSharedCache.h"

#include <QColorSpace>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavo {
namespace {

constexpr int kLarge = 256;
constexpr int kExtraLarge = 512;
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kEntryMode = 0600;
// libdeflate's fastest level, on rows filtered by the difference from the
// mean of the pixel on the left and the one above: a picture's 256 x 192
// entry in about a third of the time of zlib at its fastest with its
// run-length strategy, whose encoding cost more than decoding the small
// picture it came from. Of the fixed filters, the mean of both gave the
// smallest entries of real photos (a few per cent below the difference from
// the left) and as fast a compression; a choice per row costs its trials.
constexpr int kDeflateLevel = 1;
constexpr unsigned char kAverageFilter = 3;

using TextKeys = std::vector<std::pair<std::string, std::string>>;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

void AppendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Appends a chunk whose data fill writes in place (at most maxSize bytes,
// returning how many; 0 when it failed); false when it failed.
template <typename Fill> bool AppendChunkFilled(QByteArray& out, const char (&type)[5], std::size_t maxSize, Fill fill)
{
    const qsizetype start = out.size();
    out.resize(start + 8 + qsizetype(maxSize) + 4);
    char* typeAt = out.data() + start + 4;
    std::memcpy(typeAt, type, 4);
    const std::size_t length = fill(reinterpret_cast<unsigned char*>(typeAt + 4));
    if (length == 0 && maxSize > 0) {
        out.truncate(start);
        return false;
    }
    qToBigEndian(quint32(length), out.data() + start);
    qToBigEndian(quint32(libdeflate_crc32(0, typeAt, length + 4)), typeAt + 4 + length);
    out.truncate(start + 8 + qsizetype(length) + 4);
    return true;
}

void AppendChunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    AppendChunkFilled(out, type, std::size_t(data.size()), [&data](unsigned char* at) {
        if (!data.isEmpty())
            std::memcpy(at, data.constData(), std::size_t(data.size()));
        return std::size_t(data.size());
    });
}

// A zlib stream of bytes as a chunk of out; false when it failed.
bool AppendDeflated(QByteArray& out, const char (&type)[5], libdeflate_compressor* compressor, const char* prefix,
    std::size_t prefixSize, const unsigned char* bytes, std::size_t size)
{
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    return AppendChunkFilled(out, type, prefixSize + bound, [&](unsigned char* at) -> std::size_t {
        if (prefixSize > 0)
            std::memcpy(at, prefix, prefixSize);
        const std::size_t length = libdeflate_zlib_compress(compressor, bytes, size, at + prefixSize, bound);
        return length == 0 ? 0 : prefixSize + length;
    });
}

// One row of the picture as RGBA bytes: the entry's own formats are copied
// straight, any other is converted.
void RgbaRow(const QImage& picture, int y, unsigned char* out)
{
    const unsigned char* row = picture.constScanLine(y);
    const int width = picture.width();
    switch (picture.format()) {
    case QImage::Format_RGB888:
        for (int x = 0; x < width; ++x, row += 3, out += 4) {
            std::memcpy(out, row, 3);
            out[3] = 0xff;
        }
        return;
    case QImage::Format_RGBA8888:
        std::memcpy(out, row, std::size_t(width) * 4);
        return;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        const bool opaque = picture.format() == QImage::Format_RGB32;
        for (int x = 0; x < width; ++x, out += 4) {
            QRgb pixel;
            std::memcpy(&pixel, row + std::size_t(x) * 4, 4);
            out[0] = static_cast<unsigned char>(qRed(pixel));
            out[1] = static_cast<unsigned char>(qGreen(pixel));
            out[2] = static_cast<unsigned char>(qBlue(pixel));
            out[3] = opaque ? 0xff : static_cast<unsigned char>(qAlpha(pixel));
        }
        return;
    }
    default: {
        const QImage converted = picture.copy(0, y, width, 1).convertToFormat(QImage::Format_RGBA8888);
        std::memcpy(out, converted.constScanLine(0), std::size_t(width) * 4);
        return;
    }
    }
}

// The picture's rows as PNG's image data wants them before compression: each
// a filter byte, then its RGBA bytes less the mean of those of the pixel on
// its left and the one above; made from the picture's own rows, two at a time.
std::vector<unsigned char> FilteredRows(const QImage& picture)
{
    const std::size_t rowBytes = std::size_t(picture.width()) * 4;
    std::vector<unsigned char> rows((rowBytes + 1) * std::size_t(picture.height()));
    std::vector<unsigned char> above(rowBytes, 0);
    std::vector<unsigned char> current(rowBytes);
    unsigned char* out = rows.data();
    for (int y = 0; y < picture.height(); ++y) {
        RgbaRow(picture, y, current.data());
        *out++ = kAverageFilter;
        for (std::size_t x = 0; x < 4 && x < rowBytes; ++x)
            *out++ = static_cast<unsigned char>(current[x] - above[x] / 2);
        for (std::size_t x = 4; x < rowBytes; ++x)
            *out++ = static_cast<unsigned char>(current[x] - (current[x - 4] + above[x]) / 2);
        above.swap(current);
    }
    return rows;
}

// The standard's form: an 8-bit RGBA PNG, not interlaced, its keys in tEXt
// chunks, and after the pixels our served JPEG's chunk when there is one;
// empty when it could not be made.
QByteArray EncodePng(const QImage& picture, const TextKeys& keys, const QByteArray& served)
{
    const Compressor compressor(libdeflate_alloc_compressor(kDeflateLevel));
    if (picture.isNull() || !compressor)
        return {};
    const std::vector<unsigned char> rows = FilteredRows(picture);
    QByteArray png;
    png.reserve(qsizetype(1024 + libdeflate_zlib_compress_bound(compressor.get(), rows.size())) + served.size());
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(header, quint32(picture.width()));
    AppendBigEndian(header, quint32(picture.height()));
    // 8 bits, RGBA, deflate, adaptive filters, not interlaced.
    header.append("\x08\x06\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    if (picture.colorSpace().isValid()) {
        const QByteArray profile = picture.colorSpace().iccProfile();
        // Without it when it cannot be packed: the pixels still serve.
        if (!profile.isEmpty())
            AppendDeflated(png, "iCCP", compressor.get(), "ICC profile\0\0", 13,
                reinterpret_cast<const unsigned char*>(profile.constData()), std::size_t(profile.size()));
    }
    for (const auto& [key, value] : keys)
        AppendChunk(png, "tEXt", QByteArray::fromStdString(key) + '\0' + QByteArray::fromStdString(value));
    if (!AppendDeflated(png, "IDAT", compressor.get(), nullptr, 0, rows.data(), rows.size()))
        return {};
    if (!served.isEmpty())
        AppendChunk(png, ThumbnailSharedCache::ServedChunk, served);
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

bool Inside(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
        && (path[folder.size()] == '/' || folder.back() == '/');
}

std::string RealPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Whether path names a file in the cache, by its name or through a link:
// thumbnails of thumbnails would grow without end.
bool InCache(const std::string& path, const std::string& root)
{
    return Inside(path, root) || Inside(RealPath(path), RealPath(root));
}

// Creates each missing folder of path, the cache home's included, for the
// user alone, as the standard and the XDG base directories ask. False when
// path cannot be written: a folder on the way could not be made, or one
// marked read-only would have to hold it, or path itself is marked so.
bool MakeFolders(const std::string& path)
{
    return MakeMissingFolders(path, kFolderMode) && !WriteProtected(path);
}

// Writes bytes as the file at path: into a temporary file beside it, renamed
// over it once whole; on any failure the temporary file goes again.
bool WriteWhole(const std::string& folder, const std::string& path, const QByteArray& bytes)
{
    std::string temporary = folder + "/.tavophoto-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, kEntryMode) == 0 && WriteAll(fd, bytes.constData(), std::size_t(bytes.size()));
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace

SharedThumbnailWriter::SharedThumbnailWriter(QString root)
    : root_(std::move(root))
{
}

QSize SharedThumbnailWriter::EntrySize(QSize upright, QSize cell, qreal devicePixelRatio)
{
    for (const int side : { kLarge, kExtraLarge }) {
        const QSize entry = ThumbnailSize(upright, QSize(side, side), 1);
        if (entry == upright || ThumbnailSharedCache::LargeEnough(entry, cell, devicePixelRatio))
            return entry;
    }
    return {};
}

bool SharedThumbnailWriter::Write(const std::string& path, std::int64_t modifiedSeconds, std::int64_t size,
    const QImage& entry, QSize picture, const QByteArray& served, QSize servedSize) const
{
    if (entry.isNull())
        return false;
    const int longest = std::max(entry.width(), entry.height());
    if (longest > kExtraLarge)
        return false;
    return Store(longest <= kLarge ? QStringLiteral("large") : QStringLiteral("x-large"), path, entry,
        { { "Thumb::Image::Width", std::to_string(picture.width()) },
            { "Thumb::Image::Height", std::to_string(picture.height()) } },
        modifiedSeconds, size,
        served.isEmpty() ? QByteArray() : ThumbnailSharedCache::ServedChunkData(served, servedSize));
}

bool SharedThumbnailWriter::WriteFailure(const std::string& path, std::int64_t modifiedSeconds, std::int64_t size) const
{
    // The standard asks for an empty PNG: one transparent pixel.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return Store(ThumbnailSharedCache::FailFolder(), path, image, {}, modifiedSeconds, size);
}

bool SharedThumbnailWriter::Store(const QString& folder, const std::string& path, const QImage& image,
    std::vector<std::pair<std::string, std::string>> keys, std::int64_t modifiedSeconds, std::int64_t size,
    const QByteArray& served) const
{
    if (root_.isEmpty())
        return false;
    const std::string root = QFile::encodeName(root_).toStdString();
    const QByteArray uri = ThumbnailSharedCache::FileUri(path);
    const std::string target = root + "/" + QFile::encodeName(folder).toStdString();
    // A folder that cannot be written costs no encoding.
    if (uri.isEmpty() || InCache(path, root) || !MakeFolders(target))
        return false;
    keys.insert(keys.begin(),
        { { "Thumb::URI", uri.toStdString() }, { "Thumb::MTime", std::to_string(modifiedSeconds) },
            { "Thumb::Size", std::to_string(size) }, { "Software", "TAVO Photo Viewer " TAVO_VERSION } });
    const QByteArray bytes = EncodePng(image, keys, served);
    return !bytes.isEmpty()
        && WriteWhole(
            target, target + "/" + QFile::encodeName(ThumbnailSharedCache::EntryName(uri)).toStdString(), bytes);
}

} // namespace tavo
