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

// Refuses, before any memory is taken, a picture whose bitmap would not fit.
void CheckPictureFits(std::int64_t width, std::int64_t height, int bytesPerPixel);
[[noreturn]] void ThrowPictureTooLarge(std::int64_t width, std::int64_t height);
std::string PictureTooLargeText(std::int64_t width, std::int64_t height);

} // namespace tavo
