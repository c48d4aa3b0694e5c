#include "core/thumbnails/SharedThumbnailWriter.h"

#include "core/files/WriteProtection.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailSharedCache.h"

#include <QColorSpace>
#include <QFile>
#include <cerrno>
#include <cstdlib>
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
// pixel on the left: a picture's 256 x 192 entry in about a third of the time
// of zlib at its fastest with its run-length strategy, whose encoding cost more
// than decoding the small picture it came from, and a few per cent smaller.
constexpr int kDeflateLevel = 1;
constexpr unsigned char kSubFilter = 1;

using TextKeys = std::vector<std::pair<std::string, std::string>>;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

void AppendBigEndian(QByteArray& out, quint32 value)
{
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    out.append(bytes, 4);
}

void AppendChunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    AppendBigEndian(out, quint32(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    AppendBigEndian(out, quint32(libdeflate_crc32(0, out.constData() + typeAt, std::size_t(out.size() - typeAt))));
}

// A zlib stream of bytes; empty when it failed.
QByteArray Deflated(libdeflate_compressor* compressor, const unsigned char* bytes, std::size_t size)
{
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, size)), Qt::Uninitialized);
    const std::size_t length = libdeflate_zlib_compress(compressor, bytes, size, out.data(), std::size_t(out.size()));
    out.truncate(qsizetype(length));
    return out;
}

// The picture's rows as PNG's image data wants them before compression: each
// a filter byte, then its RGBA bytes less those of the pixel on its left.
std::vector<unsigned char> FilteredRows(const QImage& rgba)
{
    const std::size_t rowBytes = std::size_t(rgba.width()) * 4;
    std::vector<unsigned char> rows((rowBytes + 1) * std::size_t(rgba.height()));
    unsigned char* out = rows.data();
    for (int y = 0; y < rgba.height(); ++y) {
        const unsigned char* row = rgba.constScanLine(y);
        *out++ = kSubFilter;
        for (std::size_t x = 0; x < rowBytes; ++x)
            *out++ = static_cast<unsigned char>(row[x] - (x >= 4 ? row[x - 4] : 0));
    }
    return rows;
}

// The standard's form: an 8-bit RGBA PNG, not interlaced, its keys in tEXt
// chunks, and after the pixels our served JPEG's chunk when there is one;
// empty when it could not be made.
QByteArray EncodePng(const QImage& picture, const TextKeys& keys, const QByteArray& served)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const Compressor compressor(libdeflate_alloc_compressor(kDeflateLevel));
    if (rgba.isNull() || !compressor)
        return {};
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(header, quint32(rgba.width()));
    AppendBigEndian(header, quint32(rgba.height()));
    // 8 bits, RGBA, deflate, adaptive filters, not interlaced.
    header.append("\x08\x06\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    if (picture.colorSpace().isValid()) {
        const QByteArray profile = picture.colorSpace().iccProfile();
        const QByteArray packed = Deflated(
            compressor.get(), reinterpret_cast<const unsigned char*>(profile.constData()), std::size_t(profile.size()));
        if (!profile.isEmpty() && !packed.isEmpty())
            AppendChunk(png, "iCCP", QByteArray("ICC profile\0\0", 13) + packed);
    }
    for (const auto& [key, value] : keys)
        AppendChunk(png, "tEXt", QByteArray::fromStdString(key) + '\0' + QByteArray::fromStdString(value));
    const std::vector<unsigned char> rows = FilteredRows(rgba);
    const QByteArray data = Deflated(compressor.get(), rows.data(), rows.size());
    if (data.isEmpty())
        return {};
    AppendChunk(png, "IDAT", data);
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
// marked read-only would have to hold it, or path itself is marked so (a
// folder marked read-only stays so, whoever runs the program).
bool MakeFolders(const std::string& path)
{
    // Once made, each entry would look at every folder on the way again.
    struct stat made { };
    if (stat(path.c_str(), &made) == 0)
        return !WriteProtected(path);
    std::string parent = "/";
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat info { };
        if (stat(folder.c_str(), &info) != 0
            && (WriteProtected(parent) || (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)))
            return false;
        if (slash == std::string::npos)
            return !WriteProtected(path);
        parent = folder;
    }
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= std::size_t(written);
    }
    return true;
}

// Writes bytes as the file at path: into a temporary file beside it, renamed
// over it once whole; on any failure the temporary file goes again.
bool WriteWhole(const std::string& folder, const std::string& path, const QByteArray& bytes)
{
    std::string temporary = folder + "/.tavophoto-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, kEntryMode) == 0 && WriteAll(fd, bytes);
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
