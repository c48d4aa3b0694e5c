#pragma once

#include "core/pictures/BoxReducer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace tavo {

// The largest side a thumbnail is made at, whatever the cell asks for.
constexpr int kMaxThumbnailSide = 4096;
// What one decode may take: libjpeg's whole-picture buffers, or a bitmap.
constexpr std::uint64_t kThumbnailDecodeMemory = std::uint64_t(256) << 20;

// The size a thumbnail is made at: the upright picture fitted inside the cell
// at the display's device pixel ratio, kept in proportion, never larger than
// the picture itself. An empty cell counts as the largest thumbnail.
QSize ThumbnailSize(QSize upright, QSize cell, qreal devicePixelRatio);

// The DCT scale a JPEG of the stored size and EXIF orientation is decoded at,
// as the denominator of 1/1, 1/2, 1/4 or 1/8: the smallest scale whose result
// still covers the thumbnail.
int ThumbnailScaleDenominator(QSize stored, int orientation, QSize cell, qreal devicePixelRatio);

struct Thumbnail {
    QByteArray jpeg; // always encoded by us
    QSize size;
    // The picture at the size the EntrySize asked for (upright, with its
    // colour profile): what the shared thumbnail cache keeps.
    QImage entry {};
};

// The size of a second, standard-sized picture made from the same decode,
// given the upright picture's size; empty for none.
using EntrySize = std::function<QSize(QSize upright)>;

// Makes the thumbnail of an open picture file: a JPEG decoded at its DCT
// scale (a progressive one at 1/8 from its first scans alone, or from its
// EXIF thumbnail when that is large enough), a bitmap decoded whole as the
// viewer decodes it (the same pixels, a cut one's fill included); then
// reduced by area, shown upright and encoded with the picture's colour
// profile; with entrySize, the entry too, reduced from the same rows. Throws
// AppError when the file gives no picture, as the viewer refuses it. Stops
// between rows once stop is asked, giving a thumbnail without bytes.
Thumbnail MakeThumbnail(std::FILE* file, bool bitmap, QSize cell, qreal devicePixelRatio, const StopAsked& stop = {},
    const EntrySize& entrySize = {});

// An upright picture reduced to its thumbnail size and encoded; stopped as
// MakeThumbnail is.
Thumbnail MakeThumbnailOf(const QImage& upright, QSize cell, qreal devicePixelRatio, const StopAsked& stop = {});

// Encodes an RGB888 picture as a baseline JPEG carrying colourProfile; no
// bytes when stop is asked before the last row.
QByteArray EncodeThumbnail(const QImage& rgb, const QByteArray& colourProfile, const StopAsked& stop = {});

} // namespace tavo
