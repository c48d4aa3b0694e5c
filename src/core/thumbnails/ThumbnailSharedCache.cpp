#include "core/thumbnails/ThumbnailSharedCache.h"

#include "core/thumbnails/PngFacts.h"
#include "core/thumbnails/PngPicture.h"
#include "core/thumbnails/ThumbnailMaker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <glib.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

// The engine stretches the thumbnail to its cell anyway: an entry a few
// pixels short of the cell (256 across for a 260 cell) looks the same.
constexpr double kLargeEnough = 0.96;
// A larger PNG is no thumbnail of this layout.
constexpr int kMaxEntrySide = 2048;

// An entry's file is a few hundred kilobytes at most; a larger one is no
// thumbnail of this layout.
constexpr qint64 kMaxEntryBytes = qint64(32) << 20;

// The upright picture's size the entry was made from, when it says.
std::optional<QSize> PictureOf(const PngFacts& entry)
{
    bool wide = false;
    bool high = false;
    const QSize picture(
        entry.Text("Thumb::Image::Width").toInt(&wide), entry.Text("Thumb::Image::Height").toInt(&high));
    return wide && high ? std::optional<QSize>(picture) : std::nullopt;
}

// The entry was made without reducing the picture: it serves any cell.
bool WholePicture(const PngFacts& entry)
{
    const std::optional<QSize> picture = PictureOf(entry);
    return picture && (entry.size == *picture || entry.size == picture->transposed());
}

// The keys that tie an entry to the file as it is now.
bool IsEntryOfFileAsItIs(const PngFacts& entry, const QByteArray& uri, std::int64_t modifiedSeconds, std::int64_t size)
{
    const QByteArray givenSize = entry.Text("Thumb::Size");
    return entry.Text("Thumb::URI") == uri && entry.Text("Thumb::MTime") == QByteArray::number(modifiedSeconds)
        && (givenSize.isEmpty() || givenSize == QByteArray::number(size));
}

// The JPEG the entry keeps beside it when it is the one the cell shows: of
// the thumbnail's size for the picture the entry was made from.
QByteArray ServedFor(const QByteArray& png, const PngFacts& entry, QSize cell, qreal devicePixelRatio)
{
    const std::optional<QSize> picture = PictureOf(entry);
    if (!picture)
        return {};
    for (const auto& [type, where] : entry.otherChunks) {
        const auto [at, length] = where;
        if (type != ThumbnailSharedCache::ServedChunk || length < 8)
            continue;
        const char* data = png.constData() + at;
        const QSize served(int(qMin<quint32>(qFromBigEndian<quint32>(data), INT_MAX)),
            int(qMin<quint32>(qFromBigEndian<quint32>(data + 4), INT_MAX)));
        const QByteArray jpeg(data + 8, length - 8);
        if (served == ThumbnailSize(*picture, cell, devicePixelRatio) && jpeg.startsWith("\xff\xd8"))
            return jpeg;
    }
    return {};
}

// The entry's bytes; empty when there is none, it is no regular file or it
// is too large. One open, fstat and read of the whole file.
QByteArray ReadEntry(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info { };
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxEntryBytes) {
        bytes.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t read = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            got += read;
        }
        bytes.truncate(got);
    }
    close(fd);
    return bytes;
}

} // namespace

bool ThumbnailSharedCache::LargeEnough(QSize entry, QSize cell, qreal devicePixelRatio)
{
    // The entry's best size for the cell if the picture were large: the
    // entry is used when it is nearly that.
    const QSize wanted = ThumbnailSize(entry * 64, cell, devicePixelRatio);
    return entry.width() >= kLargeEnough * wanted.width() && entry.height() >= kLargeEnough * wanted.height();
}

QString ThumbnailSharedCache::FailFolder()
{
    return QStringLiteral("fail/tavophoto-" TAVO_VERSION);
}

ThumbnailSharedCache::ThumbnailSharedCache(QString root)
    : root_(std::move(root))
{
}

QString ThumbnailSharedCache::DefaultRoot()
{
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    if (!cacheHome.isEmpty() && cacheHome.startsWith('/'))
        return QFile::decodeName(cacheHome) + QStringLiteral("/thumbnails");
    return QDir::homePath() + QStringLiteral("/.cache/thumbnails");
}

QByteArray ThumbnailSharedCache::FileUri(const std::string& path)
{
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr)
        return {};
    QByteArray bytes(uri);
    g_free(uri);
    return bytes;
}

QString ThumbnailSharedCache::EntryName(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

QByteArray ThumbnailSharedCache::ServedChunkData(const QByteArray& jpeg, QSize size)
{
    QByteArray data(8, '\0');
    qToBigEndian(quint32(size.width()), data.data());
    qToBigEndian(quint32(size.height()), data.data() + 4);
    return data + jpeg;
}

ThumbnailSharedCache::Names ThumbnailSharedCache::NamesOf(const std::string& path) const
{
    if (root_.isEmpty())
        return {};
    Names names { FileUri(path), {} };
    if (!names.uri.isEmpty())
        names.entry = EntryName(names.uri);
    return names;
}

ThumbnailSharedCache::Entry ThumbnailSharedCache::Find(
    const Names& names, std::int64_t modifiedSeconds, std::int64_t size, QSize cell, qreal devicePixelRatio) const
{
    if (names.uri.isEmpty())
        return {};
    for (const char* folder : { "x-large", "large" }) {
        const QByteArray png
            = ReadEntry(root_ + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + names.entry);
        const std::optional<PngFacts> facts = ReadPngFacts(png);
        if (!facts || facts->size.width() > kMaxEntrySide || facts->size.height() > kMaxEntrySide
            || !IsEntryOfFileAsItIs(*facts, names.uri, modifiedSeconds, size)
            || !(LargeEnough(facts->size, cell, devicePixelRatio) || WholePicture(*facts)))
            continue;
        Entry entry;
        entry.jpeg = ServedFor(png, *facts, cell, devicePixelRatio);
        if (entry.jpeg.isEmpty())
            entry.picture = ReadPngPicture(png, *facts);
        if (entry.Found())
            return entry;
    }
    return {};
}

bool ThumbnailSharedCache::FailedBefore(const Names& names, std::int64_t modifiedSeconds, std::int64_t size) const
{
    if (names.uri.isEmpty())
        return false;
    const std::optional<PngFacts> entry
        = ReadPngFacts(ReadEntry(root_ + QLatin1Char('/') + FailFolder() + QLatin1Char('/') + names.entry));
    return entry && IsEntryOfFileAsItIs(*entry, names.uri, modifiedSeconds, size);
}

} // namespace tavo
