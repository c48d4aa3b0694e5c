// A picture drawn at a fitted size: reduced by area as the thumbnails are,
// as close to a careful reduction as the painter's smooth scaling at least,
// keeping its 32-bit format, and what a reduction would lose.
#include "core/pictures/ScaledToSize.h"
#include "core/pictures/BoxReducer.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace tavo {
namespace {

// Smooth shapes, fine stripes and grain: what a photograph holds.
QImage Photo(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 777;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const double wave = std::sin(x * 0.011) * std::cos(y * 0.017);
            line[x] = qRgb(std::clamp(int(128 + 90 * wave) + grain, 0, 255),
                std::clamp(x * 255 / width + ((x / 3 + y / 5) % 2) * 40 - 20 + grain, 0, 255),
                std::clamp(y * 255 / height + grain, 0, 255));
        }
    }
    return picture;
}

// Each output pixel the exact mean of the source area it covers.
QImage AreaMean(const QImage& source, QSize target)
{
    const double sx = double(source.width()) / target.width();
    const double sy = double(source.height()) / target.height();
    QImage out(target, QImage::Format_RGB32);
    for (int ty = 0; ty < target.height(); ++ty) {
        for (int tx = 0; tx < target.width(); ++tx) {
            double sum[3] = { 0, 0, 0 };
            double area = 0;
            for (int y = int(ty * sy); y < std::min(source.height(), int(std::ceil((ty + 1) * sy))); ++y) {
                const double hy = std::min((ty + 1) * sy, y + 1.0) - std::max(ty * sy, double(y));
                for (int x = int(tx * sx); x < std::min(source.width(), int(std::ceil((tx + 1) * sx))); ++x) {
                    const double hx = std::min((tx + 1) * sx, x + 1.0) - std::max(tx * sx, double(x));
                    const QRgb p = source.pixel(x, y);
                    sum[0] += hx * hy * qRed(p), sum[1] += hx * hy * qGreen(p), sum[2] += hx * hy * qBlue(p);
                    area += hx * hy;
                }
            }
            out.setPixel(tx, ty,
                qRgb(
                    int(std::lround(sum[0] / area)), int(std::lround(sum[1] / area)), int(std::lround(sum[2] / area))));
        }
    }
    return out;
}

double MeanError(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (double(a.width()) * a.height() * 3);
}

TEST(ScaledToSize, ComesAsCloseToACarefulReductionAsSmoothScaling)
{
    struct Case {
        QSize picture;
        QSize target;
    };
    const std::vector<Case> cases = {
        { { 2592, 1728 }, { 630, 420 } }, // a fit of about a quarter
        { { 1728, 2592 }, { 280, 420 } }, // turned
        { { 1000, 750 }, { 480, 360 } }, // about a half
        { { 1000, 750 }, { 700, 525 } }, // less than a half
        { { 1000, 750 }, { 1000, 600 } }, // one side alone
        { { 300, 200 }, { 600, 400 } }, // enlarged
    };
    for (const Case& c : cases) {
        const QImage picture = Photo(c.picture.width(), c.picture.height());
        const QImage scaled = ScaledToSize(picture, c.target);
        ASSERT_EQ(scaled.size(), c.target);
        EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
        if (c.target.width() > c.picture.width())
            continue;
        const QImage reference = AreaMean(picture, c.target);
        const QImage whole = picture.scaled(c.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanError(scaled, reference), std::min(MeanError(whole, reference), 1.0))
            << c.picture.width() << "x" << c.picture.height() << " to " << c.target.width();
    }
}

TEST(ScaledToSize, BandsOnThreadsGiveWhatOneRunGives)
{
    struct Case {
        QSize picture;
        QSize target;
        int bands;
    };
    // Band edges inside a source row shared by two output rows, and more
    // bands than output rows.
    const std::vector<Case> cases
        = { { { 1000, 751 }, { 333, 250 }, 3 }, { { 640, 480 }, { 200, 150 }, 2 }, { { 300, 7 }, { 100, 3 }, 8 } };
    for (const Case& c : cases) {
        const QImage picture = Photo(c.picture.width(), c.picture.height());
        const QImage one = BoxReducer::Reduce(picture, c.target);
        const QImage banded = BoxReducer::Reduce(picture, c.target, {}, c.bands);
        EXPECT_EQ(banded.format(), QImage::Format_RGB32);
        EXPECT_EQ(banded, one) << c.picture.width() << "x" << c.picture.height() << " in " << c.bands;
    }
    // A stop asked ends every band, and gives no picture.
    EXPECT_TRUE(BoxReducer::Reduce(
        Photo(640, 480), QSize(200, 150), [] { return true; }, 2)
                    .isNull());
}

TEST(ScaledToSize, KeepsWhatAReductionWouldLose)
{
    // Transparency is kept; a palette gives its colours.
    QImage clear(800, 600, QImage::Format_ARGB32);
    clear.fill(QColor(255, 0, 0, 0));
    EXPECT_EQ(qAlpha(ScaledToSize(clear, QSize(200, 150)).pixel(100, 75)), 0);
    QImage palette(800, 600, QImage::Format_Indexed8);
    palette.setColorTable({ qRgb(10, 20, 30) });
    palette.fill(0);
    EXPECT_EQ(ScaledToSize(palette, QSize(200, 150)).pixel(100, 75), qRgb(10, 20, 30));
    // The picture's own size is the picture itself, shared.
    const QImage same = Photo(40, 30);
    EXPECT_EQ(ScaledToSize(same, same.size()).constBits(), same.constBits());
    EXPECT_TRUE(ScaledToSize(same, QSize()).isNull());
}

TEST(ScaledToSize, ATargetNoMemoryCouldHoldGivesNoPictureAtOnce)
{
    // Larger than a picture may be on any machine: refused before Qt's
    // scaling builds its tables for it, or a reduction its rows.
    const QImage picture = Photo(40, 30);
    for (const QSize target :
        { QSize(1'000'000, 1'000'000), QSize(2'000'000'000, 2'000'000'000), QSize(40, 2'000'000'000) })
        EXPECT_TRUE(ScaledToSize(picture, target).isNull()) << target.width() << "x" << target.height();
    // What can be held still is.
    EXPECT_EQ(ScaledToSize(picture, QSize(80, 60)).size(), QSize(80, 60));
}

} // namespace
} // namespace tavo
