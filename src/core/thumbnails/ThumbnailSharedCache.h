#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>

namespace tavo {

// The desktop's shared thumbnail cache in the freedesktop.org layout
// (<root>/large and <root>/x-large, one PNG per file named by the MD5 of its
// URI), as read: other programs' entries and ours (SharedThumbnailWriter).
class ThumbnailSharedCache {
public:
    // root empty: no shared cache is read.
    explicit ThumbnailSharedCache(QString root);
    // $XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails.
    static QString DefaultRoot();
    // The file's URI as the desktop writes it, and the entry's file name.
    static QByteArray FileUri(const std::string& path);
    static QString EntryName(const QByteArray& uri);
    // Our own folder under <root>/fail: the program's name and version.
    static QString FailFolder();

    // Beside the entries we write, in a private chunk of their PNG
    // (ancillary, and not safe to copy, so an editor that changes the
    // pixels drops it): the JPEG we served for a cell, after its width and
    // height, so that the next run serves it again with no decode.
    static constexpr char ServedChunk[] = "tvJP";
    static QByteArray ServedChunkData(const QByteArray& jpeg, QSize size);

    // Whether an entry of that size serves the cell: nearly the size the
    // cell needs of a large picture.
    static bool LargeEnough(QSize entry, QSize cell, qreal devicePixelRatio);

    // What an entry gives a cell: the JPEG served for that cell before,
    // when the entry keeps it, else the entry's picture, to be reduced.
    struct Entry {
        QByteArray jpeg;
        QImage picture;
        bool Found() const { return !jpeg.isEmpty() || !picture.isNull(); }
    };
    // The file's URI and its entries' file name, worked out once for every
    // look into the cache for it; no URI when the path has none or no
    // cache is read.
    struct Names {
        QByteArray uri;
        QString entry;
    };
    Names NamesOf(const std::string& path) const;
    // The entry for the file when one is valid (a whole PNG whose Thumb::URI
    // and Thumb::MTime, and Thumb::Size when given, match the file, read
    // from its chunks before any pixel is inflated) and large enough for the
    // cell, or the whole picture by its Thumb::Image::Width and
    // Thumb::Image::Height; nothing otherwise.
    Entry Find(
        const Names& names, std::int64_t modifiedSeconds, std::int64_t size, QSize cell, qreal devicePixelRatio) const;
    // Whether we failed to make a thumbnail of the file as it is now: a
    // valid entry in our fail folder.
    bool FailedBefore(const Names& names, std::int64_t modifiedSeconds, std::int64_t size) const;

private:
    QString root_;
};

} // namespace tavo
