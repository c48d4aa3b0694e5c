/*
 * Limits picture sizes and allocates bitmaps. NewBitmap does not apply the memory limit itself, so
 * a caller runs CheckPictureFits first. Small bitmaps are ordinary QImages; large ones lie in an
 * anonymous mapping aligned for huge pages, which the QImage gives back through a cleanup
 * callback.
 */
#include "viewer/BitmapMemory.h"

#include "platform/AppError.h"

#include <climits>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace tavo {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Keeps the address and length that mmap was given or returned, since munmap needs these and not
// the aligned address the QImage sees.
struct Mapping {
    void* start;
    std::size_t length;
};

void ReleaseMapping(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Five pixels at 24 bits are 120 bits; (120 + 31) / 32 gives 4 words, so 16 bytes.
std::size_t BytesPerLine(int width, int depth)
{
    // QImage's own rule: whole 32-bit words per line.
    return ((std::size_t(width) * std::size_t(depth) + 31) / 32) * 4;
}

} // namespace

void ThrowPictureTooLarge(std::int64_t width, std::int64_t height)
{
    throw AppError("The picture is too large to open: " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels need more memory than this computer has");
}

std::uint64_t PictureMemoryLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::uint64_t(1) << 30;
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 2;
}

void CheckPictureFits(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    // QImage and the painter index pixels with int.
    if (width <= 0 || height <= 0 || width > INT_MAX / 8 || height > INT_MAX / 8)
        ThrowPictureTooLarge(width, height);
    // Both sides are below 2^28 here, so their product is under 2^56 and a few bytes per pixel
    // cannot overflow 64 bits.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel);
    if (bytes > PictureMemoryLimit())
        ThrowPictureTooLarge(width, height);
}

QImage NewBitmap(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::size_t bytesPerLine = BytesPerLine(width, depth);
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    // The limit is 8 MiB: 1920 x 1080 at 24 bits takes 6,220,800 bytes and stays here.
    if (bytes < 4 * kHugePage) {
        QImage small(width, height, format);
        if (small.isNull())
            throw AppError("Not enough memory for a picture of " + std::to_string(width) + " x "
                + std::to_string(height) + " pixels");
        return small;
    }
    // Over-map by one huge page so the bitmap can start on a huge-page boundary.
    const std::size_t length = bytes + kHugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw AppError(
            "Not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // Rounds up to a 2 MiB boundary, skipping less than the extra huge page: an offset of 0x123000
    // becomes 0x200000.
    auto* aligned = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1));
    // Only advice, so a refusal is ignored: ordinary pages hold the bitmap too.
    madvise(aligned, bytes, MADV_HUGEPAGE);
    auto* mapping = new Mapping { start, length };
    QImage image(aligned, width, height, qsizetype(bytesPerLine), format, &ReleaseMapping, mapping);
    if (image.isNull()) {
        // A null image has not taken over the mapping, so its callback will not run.
        ReleaseMapping(mapping);
        throw AppError(
            "Not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    return image;
}

} // namespace tavo
