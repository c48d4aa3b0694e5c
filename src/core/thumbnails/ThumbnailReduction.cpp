/*
 * Shrinks a picture with a separable area filter, working on one source row at a time. The weights
 * for columns and rows are worked out once, up front; each incoming row is then reduced across,
 * added to the sums of the output rows it touches, and a sum is rounded into the result when its
 * last source row arrives. Rows must therefore come from 0 upwards with none skipped, or an output
 * row would lack part of its mean.
 */
#include "core/thumbnails/ThumbnailReduction.h"

#include <algorithm>
#include <cmath>

namespace tavo {

// For 5 source pixels to 2, the scale is 2.5: output 0 takes pixels 0 to 2 with weights 0.4, 0.4,
// 0.2, and output 1 takes pixels 2 to 4 with 0.2, 0.4, 0.4.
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
        // Never below first, so each output index has at least one source pixel.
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

// current_ and following_ take their length from reducedRow_, so it must stay declared before
// them. The pixels of result_ are unset until EmitRow fills them.
BoxReducer::BoxReducer(QSize source, QSize target)
    : source_(source)
    , target_(target)
    , columns_(MakeTaps(source.width(), target.width()))
    , rows_(MakeTaps(source.height(), target.height()))
    , reducedRow_(std::size_t(target.width()) * 3)
    , current_(reducedRow_.size())
    , following_(reducedRow_.size())
    , result_(target, QImage::Format_RGB888)
{
}

void BoxReducer::AddRow(const unsigned char* rgb, int y)
{
    if (nextRow_ >= target_.height())
        return;
    const int width = target_.width();
    for (int t = 0; t < width; ++t) {
        const float* weight = columns_.weights.data() + columns_.weightAt[std::size_t(t)];
        const unsigned char* pixel = rgb + std::size_t(columns_.first[std::size_t(t)]) * 3;
        float r = 0, g = 0, b = 0;
        for (int i = 0, n = columns_.count[std::size_t(t)]; i < n; ++i, pixel += 3) {
            r += weight[i] * pixel[0];
            g += weight[i] * pixel[1];
            b += weight[i] * pixel[2];
        }
        reducedRow_[std::size_t(t) * 3] = r;
        reducedRow_[std::size_t(t) * 3 + 1] = g;
        reducedRow_[std::size_t(t) * 3 + 2] = b;
    }
    // A source row falls in at most two output rows, since the output is
    // never larger than the source.
    for (int row = nextRow_; row < std::min(nextRow_ + 2, target_.height()); ++row) {
        const int first = rows_.first[std::size_t(row)];
        if (y < first || y >= first + rows_.count[std::size_t(row)])
            continue;
        const float weight = rows_.weights[std::size_t(rows_.weightAt[std::size_t(row)] + (y - first))];
        std::vector<float>& sums = row == nextRow_ ? current_ : following_;
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += weight * reducedRow_[i];
    }
    // Tested after the row is added, since a row can close one output row and open the next: in 5
    // to 2, row 2 does both.
    while (nextRow_ < target_.height()
        && y >= rows_.first[std::size_t(nextRow_)] + rows_.count[std::size_t(nextRow_)] - 1) {
        EmitRow(nextRow_, current_);
        // The next row's partial sums move up; the old buffer is zeroed so that nothing leaks into
        // the row after.
        current_.swap(following_);
        std::fill(following_.begin(), following_.end(), 0.0f);
        ++nextRow_;
    }
}

void BoxReducer::EmitRow(int row, const std::vector<float>& sums)
{
    uchar* out = result_.scanLine(row);
    // Adding 0.5 before truncating rounds to nearest, 99.6 to 100; the clamp absorbs float drift
    // past 255.
    for (std::size_t i = 0; i < sums.size(); ++i)
        out[i] = uchar(std::clamp(int(sums[i] + 0.5f), 0, 255));
}

QImage BoxReducer::Reduce(const QImage& picture, QSize target, const StopAsked& stop)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (target == rgb.size())
        return rgb;
    BoxReducer reducer(rgb.size(), target);
    for (int y = 0; y < rgb.height(); ++y) {
        // A stop discards the rows already reduced.
        if (Asked(stop))
            return QImage();
        reducer.AddRow(rgb.constScanLine(y), y);
    }
    return reducer.Result();
}

} // namespace tavo
