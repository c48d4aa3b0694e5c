#include "core/pictures/BitmapMemory.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"

#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace tavo {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void Unmap(Mapping* mapping)
{
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// The memory of the last large bitmap released, kept for the next one: a
// turn then writes into pages that are already there instead of having the
// kernel fault in and clear tens of megabytes of new ones. One at most.
class SpareMapping {
public:
    ~SpareMapping()
    {
        if (spare_)
            Unmap(spare_);
    }

    void Keep(Mapping* mapping)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_)
            Unmap(spare_);
        spare_ = mapping;
    }

    // The spare when it fits length without wasting much, else nothing; a
    // spare that does not fit is released first, so memory never doubles up.
    Mapping* Take(std::size_t length)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Mapping* taken = nullptr;
        if (spare_ && spare_->length >= length && spare_->length - length <= length / 4)
            taken = spare_;
        else if (spare_)
            Unmap(spare_);
        spare_ = nullptr;
        return taken;
    }

private:
    std::mutex mutex_;
    Mapping* spare_ = nullptr;
};

SpareMapping spareMapping;

void ReleaseMapping(void* info)
{
    spareMapping.Keep(static_cast<Mapping*>(info));
}

std::size_t BytesPerLine(int width, int depth)
{
    // QImage's own rule: whole 32-bit words per line.
    return ((std::size_t(width) * std::size_t(depth) + 31) / 32) * 4;
}

} // namespace

std::string PictureTooLargeText(std::int64_t width, std::int64_t height)
{
    return FillIn(QCoreApplication::translate("BitmapMemory",
                      "The picture is too large to open: %1 x %2 pixels need more memory than this computer has"),
        { std::to_string(width), std::to_string(height) });
}

void ThrowPictureTooLarge(std::int64_t width, std::int64_t height)
{
    throw AppError(PictureTooLargeText(width, height));
}

std::uint64_t PictureMemoryLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::uint64_t(1) << 30;
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 2;
}

void CheckPictureFits(std::int64_t width, std::int64_t height, int bytesPerPixel, std::uint64_t otherBytes)
{
    // QImage and the painter index pixels with int.
    if (width <= 0 || height <= 0 || width > INT_MAX / 8 || height > INT_MAX / 8)
        ThrowPictureTooLarge(width, height);
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel);
    const std::uint64_t limit = PictureMemoryLimit();
    if (bytes > limit || otherBytes > limit - bytes)
        ThrowPictureTooLarge(width, height);
}

bool FileHoldsEnough(std::uint64_t pixels, std::uint64_t pixelsHeld)
{
    const std::uint64_t madeUp = pixels - std::min(pixels, pixelsHeld);
    return madeUp <= std::max(kMostMadeUpPixels, pixelsHeld);
}

namespace {

AppError NotEnoughMemory(int width, int height)
{
    return AppError(
        FillIn(QCoreApplication::translate("BitmapMemory", "Not enough memory for a picture of %1 x %2 pixels"),
            { std::to_string(width), std::to_string(height) }));
}

} // namespace

QImage NewBitmap(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::size_t bytesPerLine = BytesPerLine(width, depth);
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    if (bytes < 4 * kHugePage) {
        QImage small(width, height, format);
        if (small.isNull())
            throw NotEnoughMemory(width, height);
        return small;
    }
    // Over-map by one huge page so the bitmap can start on a huge-page boundary.
    const std::size_t length = bytes + kHugePage;
    Mapping* mapping = spareMapping.Take(length);
    if (!mapping) {
        void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED)
            throw NotEnoughMemory(width, height);
        mapping = new Mapping { start, length };
    }
    auto* aligned = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(mapping->start) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1));
    madvise(aligned, bytes, MADV_HUGEPAGE);
    QImage image(aligned, width, height, qsizetype(bytesPerLine), format, &ReleaseMapping, mapping);
    if (image.isNull()) {
        Unmap(mapping);
        throw NotEnoughMemory(width, height);
    }
    return image;
}

void LimitImageReading()
{
    // A picture may take what the machine allows, not Qt's default.
    QImageReader::setAllocationLimit(int(std::min<std::uint64_t>(PictureMemoryLimit() >> 20, INT_MAX)));
}

} // namespace tavo
