#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace tavo {

// A new, uninitialised bitmap. Large ones take their memory in huge pages:
// faulting in tens of megabytes page by page costs far more than decoding or
// turning the picture itself. Throws AppError when the memory is not there.
QImage NewBitmap(int width, int height, QImage::Format format);

// The most bytes one picture may take: half of the machine's memory, since a
// quarter turn holds the picture twice.
std::uint64_t PictureMemoryLimit();

// Qt's image reader has one allocation limit for the whole process: sets it
// to what a picture may take. Call once, before any thread reads a bitmap.
void LimitImageReading();

// Refuses, before any memory is taken, a picture whose bitmap, with
// otherBytes that its decode holds beside it, would not fit.
void CheckPictureFits(std::int64_t width, std::int64_t height, int bytesPerPixel, std::uint64_t otherBytes = 0);

// The most pixels a decoder makes up for a picture its file holds only part of,
// whatever the file holds: 16 M pixels fill in some tens of milliseconds.
constexpr std::uint64_t kMostMadeUpPixels = std::uint64_t(1) << 24;
// Whether a picture of `pixels`, of which its file holds `pixelsHeld` at
// most, is worth decoding with the rest filled. A file cut short shows what
// it holds, but a few bytes announcing a huge picture would cost a whole
// bitmap of fill: what is made up may be kMostMadeUpPixels, or as many
// pixels as the file holds, not more.
bool FileHoldsEnough(std::uint64_t pixels, std::uint64_t pixelsHeld);
[[noreturn]] void ThrowPictureTooLarge(std::int64_t width, std::int64_t height);
std::string PictureTooLargeText(std::int64_t width, std::int64_t height);

} // namespace tavo
