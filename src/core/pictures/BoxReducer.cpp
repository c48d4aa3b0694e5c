/*
 * Shrinks a picture by averaging, first across and then down. Weight tables for columns and rows
 * are built once at construction. A source row is reduced across, then added by its row weight to
 * the sums of the output rows it touches, and an output row is written once its last source row is
 * in. The sums live in a pass, so source rows must come in ascending order without gaps. Work can
 * be split into bands on Qt's thread pool, which read the same tables but write separate output
 * rows.
 */
#include "core/pictures/BoxReducer.h"

#include <QSysInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace tavo {

// Lists which source indices an output index covers, and with what weight. From 5 to 2 the scale
// is 2.5: output 0 covers 0 to 2.5, so indices 0, 1, 2 share 1, 1, 0.5 and weigh 0.4, 0.4, 0.2;
// output 1 takes 2, 3, 4 with 0.2, 0.4, 0.4. Index 2 belongs to both.
BoxReducer::Taps BoxReducer::MakeTaps(int source, int target)
{
    Taps taps;
    taps.first.resize(std::size_t(target));
    taps.count.resize(std::size_t(target));
    taps.weightAt.resize(std::size_t(target));
    const double scale = double(source) / double(target);
    for (int t = 0; t < target; ++t) {
        const double from = t * scale;
        const double to = std::min(double(source), (t + 1) * scale);
        const int first = std::min(source - 1, int(std::floor(from)));
        // The end is exclusive: when it falls on a whole index, as 2 does in 4 to 2, the last
        // index is 1. The outer bounds keep at least one index, inside the source.
        const int last = std::max(first, std::min(source - 1, int(std::ceil(to)) - 1));
        taps.first[std::size_t(t)] = first;
        taps.count[std::size_t(t)] = last - first + 1;
        taps.weightAt[std::size_t(t)] = int(taps.weights.size());
        double total = 0;
        const std::size_t start = taps.weights.size();
        for (int s = first; s <= last; ++s) {
            const double share = std::min(to, double(s + 1)) - std::max(from, double(s));
            taps.weights.push_back(float(std::max(0.0, share)));
            total += std::max(0.0, share);
        }
        // Shares sum to the scale; normalised so the mean keeps its level.
        for (std::size_t i = start; i < taps.weights.size(); ++i)
            taps.weights[i] = total > 0 ? float(taps.weights[i] / total) : 1.0f / float(last - first + 1);
    }
    return taps;
}

// The initialisers build on each other in the order the header declares the members: stride_
// before the byte offsets, result_ before out_. Writes through out_ bypass QImage's copy-on-write,
// so take Result() after the last row.
BoxReducer::BoxReducer(QSize source, QSize target, QImage::Format format)
    : source_(source)
    , target_(target)
    , stride_(format == QImage::Format_RGB32 ? 4 : 3)
    // 0xffRRGGBB in a native word: the 0xff comes first in memory on a
    // big-endian machine, last on a little-endian one.
    , firstColour_(stride_ == 4 && QSysInfo::ByteOrder == QSysInfo::BigEndian ? 1 : 0)
    , opaqueByte_(stride_ == 3    ? -1
              : firstColour_ == 1 ? 0
                                  : 3)
    , columns_(MakeTaps(source.width(), target.width()))
    , rows_(MakeTaps(source.height(), target.height()))
    , pass_(target.width(), 0, target.height())
    , result_(target, stride_ == 4 ? QImage::Format_RGB32 : QImage::Format_RGB888)
    , out_(result_.bits())
{
    // Qt gives a null picture when it cannot have the memory.
    if (out_ == nullptr)
        throw std::bad_alloc();
}

// The sums start at zero because rows are added to them; reducedRow is overwritten for every
// source row.
BoxReducer::Pass::Pass(int width, int firstRow, int endRow)
    : reducedRow(std::size_t(width) * 3)
    , current(reducedRow.size())
    , following(reducedRow.size())
    , nextRow(firstRow)
    , endRow(endRow)
{
}

void BoxReducer::AddRow(const unsigned char* pixels, int y)
{
    AddRow(pass_, pixels, y);
}

void BoxReducer::AddRow(Pass& pass, const unsigned char* pixels, int y)
{
    if (pass.nextRow >= pass.endRow)
        return;
    const int width = target_.width();
    for (int t = 0; t < width; ++t) {
        const float* weight = columns_.weights.data() + columns_.weightAt[std::size_t(t)];
        const unsigned char* pixel
            = pixels + std::size_t(columns_.first[std::size_t(t)]) * std::size_t(stride_) + firstColour_;
        float r = 0, g = 0, b = 0;
        for (int i = 0, n = columns_.count[std::size_t(t)]; i < n; ++i, pixel += stride_) {
            r += weight[i] * pixel[0];
            g += weight[i] * pixel[1];
            b += weight[i] * pixel[2];
        }
        pass.reducedRow[std::size_t(t) * 3] = r;
        pass.reducedRow[std::size_t(t) * 3 + 1] = g;
        pass.reducedRow[std::size_t(t) * 3 + 2] = b;
    }
    // A source row falls in at most two output rows, since the output is
    // never larger than the source.
    for (int row = pass.nextRow; row < std::min(pass.nextRow + 2, pass.endRow); ++row) {
        const int first = rows_.first[std::size_t(row)];
        if (y < first || y >= first + rows_.count[std::size_t(row)])
            continue;
        const float weight = rows_.weights[std::size_t(rows_.weightAt[std::size_t(row)] + (y - first))];
        std::vector<float>& sums = row == pass.nextRow ? pass.current : pass.following;
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += weight * pass.reducedRow[i];
    }
    while (pass.nextRow < pass.endRow
        && y >= rows_.first[std::size_t(pass.nextRow)] + rows_.count[std::size_t(pass.nextRow)] - 1) {
        EmitRow(pass.nextRow, pass.current);
        // The following row may already hold its share of this source row, so its sums move up,
        // and the old buffer is cleared to collect the row after it.
        pass.current.swap(pass.following);
        std::fill(pass.following.begin(), pass.following.end(), 0.0f);
        ++pass.nextRow;
    }
}

void BoxReducer::EmitRow(int row, const std::vector<float>& sums)
{
    uchar* out = out_ + qsizetype(row) * result_.bytesPerLine();
    for (std::size_t pixel = 0; pixel < sums.size() / 3; ++pixel, out += stride_) {
        // Adding a half before the cut rounds to nearest. The clamp comes before the narrowing,
        // where a 256 would wrap to 0.
        for (std::size_t colour = 0; colour < 3; ++colour)
            out[std::size_t(firstColour_) + colour] = uchar(std::clamp(int(sums[pixel * 3 + colour] + 0.5f), 0, 255));
        if (opaqueByte_ >= 0)
            out[opaqueByte_] = 0xFF;
    }
}

// Needs end above first. Neighbouring bands may both read the source row on their border, each
// taking the share that its own output rows need.
bool BoxReducer::ReduceBand(const QImage& picture, int first, int end, const StopAsked& stop)
{
    Pass pass(target_.width(), first, end);
    const int last = rows_.first[std::size_t(end - 1)] + rows_.count[std::size_t(end - 1)] - 1;
    for (int y = rows_.first[std::size_t(first)]; y <= last; ++y) {
        if (Asked(stop))
            return false;
        AddRow(pass, picture.constScanLine(y), y);
    }
    return true;
}

QImage BoxReducer::Reduce(const QImage& picture, QSize target, const StopAsked& stop, int bands)
{
    const QImage::Format format
        = picture.format() == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_RGB888;
    const QImage rgb = picture.convertToFormat(format);
    if (rgb.isNull() && !picture.isNull())
        throw std::bad_alloc();
    if (target == rgb.size())
        return rgb;
    const auto reducer = std::make_shared<BoxReducer>(rgb.size(), target, format);
    // No more bands than output rows, so none is empty: 10 rows in 3 bands give 0 to 3, 3 to 6 and
    // 6 to 10.
    bands = std::clamp(bands, 1, target.height());
    if (bands == 1)
        return reducer->ReduceBand(rgb, 0, target.height(), stop) ? reducer->Result() : QImage();
    // Each band its own output rows, so the bands share nothing they write.
    struct Band {
        int first;
        int end;
        bool done = false;
        bool outOfMemory = false;
    };
    std::vector<Band> list;
    for (int i = 0; i < bands; ++i)
        list.push_back({ target.height() * i / bands, target.height() * (i + 1) / bands });
    // The pool's threads hold the reducer and the picture themselves: no
    // band reaches back into this frame. An allocation that fails in a band
    // is that band's failure, never an exception out of a pool thread.
    QtConcurrent::blockingMap(list, [reducer, rgb, stop](Band& band) {
        try {
            band.done = reducer->ReduceBand(rgb, band.first, band.end, stop);
        } catch (const std::bad_alloc&) {
            band.outOfMemory = true;
        }
    });
    // Checked before the stop, since a band that ran out of memory is also not done.
    if (std::any_of(list.begin(), list.end(), [](const Band& band) { return band.outOfMemory; }))
        throw std::bad_alloc();
    if (std::any_of(list.begin(), list.end(), [](const Band& band) { return !band.done; }))
        return QImage();
    return reducer->Result();
}

} // namespace tavo
