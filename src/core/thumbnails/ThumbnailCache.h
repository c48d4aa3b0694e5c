#pragma once

#include <QByteArray>
#include <QCache>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

// What a thumbnail is made from and for: the file as it was (path, size,
// modification time), so a changed file misses, and the size it was made for.
struct ThumbnailKey {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    QSize cell;
    qreal devicePixelRatio = 1;

    QByteArray Bytes() const;
};

// Encoded thumbnails in memory, sized in bytes; the least recently used go
// first when a new one does not fit.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qsizetype maxBytes);

    // By the key's bytes (ThumbnailKey::Bytes), made once per picture.
    std::optional<QByteArray> Find(const QByteArray& keyBytes) const;
    void Insert(const QByteArray& keyBytes, const QByteArray& jpeg);
    qsizetype Bytes() const { return cache_.totalCost(); }

private:
    mutable QCache<QByteArray, QByteArray> cache_;
};

} // namespace tavo
