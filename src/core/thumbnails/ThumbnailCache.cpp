/*
 * Keeps encoded thumbnails in a QCache under a key flattened to bytes, so that lookups compare one
 * byte string.
 */
#include "core/thumbnails/ThumbnailCache.h"

#include <cmath>

namespace tavo {

QByteArray ThumbnailKey::Bytes() const
{
    // The path may hold any byte but NUL, which therefore ends it.
    QByteArray bytes = QByteArray::fromStdString(path);
    bytes += '\0';
    // A ratio of 1.25 is written as 1250, so ratios equal to the nearest thousandth share a key.
    bytes += QByteArray::number(qlonglong(size)) + ' ' + QByteArray::number(qlonglong(modifiedNs)) + ' '
        + QByteArray::number(cell.width()) + 'x' + QByteArray::number(cell.height()) + '@'
        + QByteArray::number(qlonglong(std::lround(devicePixelRatio * 1000)));
    return bytes;
}

ThumbnailCache::ThumbnailCache(qsizetype maxBytes)
    : cache_(maxBytes)
{
}

std::optional<QByteArray> ThumbnailCache::Find(const QByteArray& keyBytes) const
{
    if (const QByteArray* jpeg = cache_.object(keyBytes))
        return *jpeg;
    return std::nullopt;
}

void ThumbnailCache::Insert(const QByteArray& keyBytes, const QByteArray& jpeg)
{
    const qsizetype cost = jpeg.size() + keyBytes.size();
    // The cache owns the copy, and deletes it at once if its cost alone exceeds the limit.
    cache_.insert(keyBytes, new QByteArray(jpeg), cost);
}

} // namespace tavo
