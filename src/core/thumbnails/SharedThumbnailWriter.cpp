#include "core/thumbnails/SharedThumbnailWriter.h"

#include "core/files/WriteProtection.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailSharedCache.h"

#include <QColorSpace>
#include <QFile>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace tavo {
namespace {

constexpr int kLarge = 256;
constexpr int kExtraLarge = 512;
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kEntryMode = 0600;
// One filter for every row (the difference from the pixel on the left) and
// zlib's run-length strategy: a photo's 256 x 192 entry then costs about a
// tenth of libpng's defaults (level 6, a search of five filters per row),
// which came to half the decode of a 12-megapixel photo, and comes out
// smaller than at zlib's fastest level.
constexpr int kPngLevel = 1;

using TextKeys = std::vector<std::pair<std::string, std::string>>;

extern "C" {
static void AppendPng(png_structp png, png_bytep data, std::size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Outside the handler: the error leaves through longjmp.
    if (!grown)
        png_error(png, "out of memory");
}

static void FlushPng(png_structp) { }

static void IgnorePngWarning(png_structp, png_const_charp) { }
}

// libpng's steps, in a frame that holds no object with a destructor, since an
// error leaves it through longjmp.
bool CompressPng(png_structp png, png_infop info, const QImage& rgba, png_text* texts, int textCount,
    const QByteArray& profile, png_unknown_chunk* served, QByteArray* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, &AppendPng, &FlushPng);
    png_set_compression_level(png, kPngLevel);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!profile.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
            reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    png_set_text(png, info, texts, textCount);
    if (served != nullptr) {
        // libpng writes a chunk that is not safe to copy only when told to.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, served->name, 1);
        png_set_unknown_chunks(png, info, served, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, info);
    return true;
}

// The standard's form: an 8-bit RGBA PNG, not interlaced, its keys in tEXt
// chunks (Qt's writer puts longer values, such as most URIs, in zTXt).
QByteArray EncodePng(const QImage& picture, const TextKeys& keys, const QByteArray& served)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::vector<png_text> texts(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(keys[i].first.c_str());
        texts[i].text = const_cast<char*>(keys[i].second.c_str());
        texts[i].text_length = keys[i].second.size();
    }
    const QByteArray profile = picture.colorSpace().isValid() ? picture.colorSpace().iccProfile() : QByteArray();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &IgnorePngWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    QByteArray out;
    png_unknown_chunk chunk {};
    if (!served.isEmpty()) {
        std::memcpy(chunk.name, ThumbnailSharedCache::ServedChunk, sizeof chunk.name);
        chunk.data = reinterpret_cast<png_byte*>(const_cast<char*>(served.constData()));
        chunk.size = std::size_t(served.size());
        chunk.location = PNG_AFTER_IDAT;
    }
    const bool done = info != nullptr
        && CompressPng(
            png, info, rgba, texts.data(), int(texts.size()), profile, served.isEmpty() ? nullptr : &chunk, &out);
    png_destroy_write_struct(&png, &info);
    return done ? out : QByteArray();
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
