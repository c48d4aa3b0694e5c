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
    // target is at most source on each side. The rows come, and the result
    // goes, as format: Format_RGB888 or Format_RGB32. Throws std::bad_alloc
    // when there is no memory for the result.
    BoxReducer(QSize source, QSize target, QImage::Format format = QImage::Format_RGB888);
    BoxReducer(const BoxReducer&) = delete;
    BoxReducer& operator=(const BoxReducer&) = delete;

    // Row y of the source in the reducer's format; rows come in order.
    void AddRow(const unsigned char* pixels, int y);
    // The reduced picture.
    QImage Result() const { return result_; }

    // The whole of picture (any format) reduced to target; a null picture
    // when stop is asked first. A Format_RGB32 picture stays in it, any
    // other becomes Format_RGB888. With bands above 1, Qt's thread pool
    // reduces as many bands of the output rows (stop is then asked from its
    // threads). Throws std::bad_alloc when the memory is not there.
    static QImage Reduce(const QImage& picture, QSize target, const StopAsked& stop = {}, int bands = 1);

private:
    struct Taps {
        std::vector<int> first; // per output index: first source index
        std::vector<int> count; // how many source indices
        std::vector<float> weights; // count weights per output index, in order
        std::vector<int> weightAt; // where an output index's weights start
    };
    // Where one run over the source stands: output rows nextRow up to
    // endRow are made from the rows added.
    struct Pass {
        Pass(int width, int firstRow, int endRow);
        std::vector<float> reducedRow; // the current source row, reduced across
        std::vector<float> current; // sums of output row nextRow
        std::vector<float> following; // sums of output row nextRow + 1
        int nextRow;
        int endRow;
    };
    static Taps MakeTaps(int source, int target);
    void AddRow(Pass& pass, const unsigned char* pixels, int y);
    void EmitRow(int row, const std::vector<float>& sums);
    // Adds the source rows that output rows first to end need.
    bool ReduceBand(const QImage& picture, int first, int end, const StopAsked& stop);

    QSize source_;
    QSize target_;
    int stride_; // bytes a pixel
    int firstColour_; // the byte of a pixel where its three colours start
    int opaqueByte_; // the byte that holds 0xff in a 32-bit pixel, else -1
    Taps columns_;
    Taps rows_;
    Pass pass_; // of the rows handed over one by one
    QImage result_;
    uchar* out_; // result_'s bytes, written by every band
};

} // namespace tavo
