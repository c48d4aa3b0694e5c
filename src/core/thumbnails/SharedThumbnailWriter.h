#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

// Writes the thumbnails we make into the desktop's shared thumbnail cache as
// the freedesktop.org standard asks, so that the next run and the desktop's
// other programs find them (ThumbnailSharedCache reads them): a PNG named by
// the MD5 of the file's URI, holding Thumb::URI, Thumb::MTime and
// Thumb::Size, in large (256) or x-large (512); folders 0700, files 0600.
// A picture that cannot be decoded gets an entry in our own fail folder.
// Each entry is written to a temporary name in its folder and renamed, so a
// folder that cannot be written (read-only, full) keeps nothing half-written:
// the entry is simply not there. Nothing is written for a file inside the
// cache itself.
class SharedThumbnailWriter {
public:
    explicit SharedThumbnailWriter(QString root);

    // The entry's size for an upright picture of that size shown in the
    // cell: the smallest standard size the reader takes for that cell;
    // empty when the cell needs more than x-large gives.
    static QSize EntrySize(QSize upright, QSize cell, qreal devicePixelRatio);

    // Writes entry (made by EntrySize from an upright picture of size
    // picture) for the file as it was read, with the JPEG served for the
    // cell (of servedSize) beside it when given; false when nothing was
    // written.
    bool Write(const std::string& path, std::int64_t modifiedSeconds, std::int64_t size, const QImage& entry,
        QSize picture, const QByteArray& served = {}, QSize servedSize = {}) const;
    // Notes that the file, as it was read, gives no picture.
    bool WriteFailure(const std::string& path, std::int64_t modifiedSeconds, std::int64_t size) const;

private:
    // Writes image with the standard's keys and those given as the entry for
    // path in the folder under the root.
    // served: the data of a ServedChunk, or empty for none.
    bool Store(const QString& folder, const std::string& path, const QImage& image,
        std::vector<std::pair<std::string, std::string>> keys, std::int64_t modifiedSeconds, std::int64_t size,
        const QByteArray& served = {}) const;

    QString root_;
};

} // namespace tavo
