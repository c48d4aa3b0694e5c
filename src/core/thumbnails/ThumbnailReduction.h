#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <vector>

namespace tavo {

// Asked between rows of long work: true once the work is no longer wanted
// (its page was left). An empty one is never asked.
using StopAsked = std::function<bool()>;

inline bool Asked(const StopAsked& stop)
{
    return stop && stop();
}

// Reduces a picture handed over row by row to a smaller size with an area
// (box) filter: each output pixel is the mean of the source area it covers,
// partly covered pixels weighted by their share. Only two output rows are
// held while reading, so a picture of any size costs no more than its
// reduced form.
class BoxReducer {
public:
    // target is at most source on each side.
    BoxReducer(QSize source, QSize target);

    // Row y of the source, 3 bytes (R, G, B) a pixel; rows come in order.
    void AddRow(const unsigned char* rgb, int y);
    // The reduced picture (Format_RGB888).
    QImage Result() const { return result_; }

    // The whole of picture (any format) reduced to target; a null picture
    // when stop is asked first.
    static QImage Reduce(const QImage& picture, QSize target, const StopAsked& stop = {});

private:
    struct Taps {
        std::vector<int> first; // per output index: first source index
        std::vector<int> count; // how many source indices
        std::vector<float> weights; // count weights per output index, in order
        std::vector<int> weightAt; // where an output index's weights start
    };
    static Taps MakeTaps(int source, int target);
    void EmitRow(int row, const std::vector<float>& sums);

    QSize source_;
    QSize target_;
    Taps columns_;
    Taps rows_;
    std::vector<float> reducedRow_; // the current source row, reduced across
    std::vector<float> current_; // sums of output row nextRow_
    std::vector<float> following_; // sums of output row nextRow_ + 1
    int nextRow_ = 0;
    QImage result_;
};

} // namespace tavo
