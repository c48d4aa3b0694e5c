#include "core/thumbnails/ThumbnailSharedCache.h"

#include "core/thumbnails/ThumbnailMaker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <glib.h>

namespace tavo {
namespace {

// The engine stretches the thumbnail to its cell anyway: an entry a few
// pixels short of the cell (256 across for a 260 cell) looks the same.
constexpr double kLargeEnough = 0.96;
// A larger PNG is no thumbnail of this layout.
constexpr int kMaxEntrySide = 2048;
// An entry the standard's sizes hold whole has a side no longer than this.
constexpr int kMaxWholePicture = 512;

// The entry was made without reducing the picture: it serves any cell.
bool WholePicture(const QImage& entry)
{
    bool wide = false;
    bool high = false;
    const QSize picture(entry.text(QStringLiteral("Thumb::Image::Width")).toInt(&wide),
        entry.text(QStringLiteral("Thumb::Image::Height")).toInt(&high));
    return wide && high && (entry.size() == picture || entry.size() == picture.transposed());
}

// The keys that tie an entry to the file as it is now.
bool Describes(const QImage& entry, const QByteArray& uri, std::int64_t modifiedSeconds, std::int64_t size)
{
    const QString givenSize = entry.text(QStringLiteral("Thumb::Size"));
    return entry.text(QStringLiteral("Thumb::URI")).toUtf8() == uri
        && entry.text(QStringLiteral("Thumb::MTime")) == QString::number(modifiedSeconds)
        && (givenSize.isEmpty() || givenSize == QString::number(size));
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

QImage ThumbnailSharedCache::Find(
    const std::string& path, std::int64_t modifiedSeconds, std::int64_t size, QSize cell, qreal devicePixelRatio) const
{
    if (root_.isEmpty())
        return {};
    const QByteArray uri = FileUri(path);
    if (uri.isEmpty())
        return {};
    const QString name = EntryName(uri);
    for (const char* folder : { "x-large", "large" }) {
        QImageReader reader(root_ + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name, "png");
        if (!reader.canRead())
            continue;
        const QSize entry = reader.size();
        if (!entry.isValid() || entry.width() > kMaxEntrySide || entry.height() > kMaxEntrySide)
            continue;
        // QImageReader::text cuts keys at their first colon: a smaller entry
        // is read whole to learn whether it is the whole picture.
        const bool largeEnough = LargeEnough(entry, cell, devicePixelRatio);
        if (!largeEnough && std::max(entry.width(), entry.height()) > kMaxWholePicture)
            continue;
        QImage image;
        if (!reader.read(&image) || !Describes(image, uri, modifiedSeconds, size)
            || !(largeEnough || WholePicture(image)))
            continue;
        return image;
    }
    return {};
}

bool ThumbnailSharedCache::FailedBefore(const std::string& path, std::int64_t modifiedSeconds, std::int64_t size) const
{
    if (root_.isEmpty())
        return false;
    const QByteArray uri = FileUri(path);
    if (uri.isEmpty())
        return false;
    QImageReader reader(root_ + QLatin1Char('/') + FailFolder() + QLatin1Char('/') + EntryName(uri), "png");
    QImage entry;
    return reader.read(&entry) && Describes(entry, uri, modifiedSeconds, size);
}

} // namespace tavo
