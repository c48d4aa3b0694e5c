#include "core/base/SizeText.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace tavo {
namespace {

std::string Printed(std::int32_t size, int width)
{
    char text[64];
    std::snprintf(text, sizeof text, "%*.1fkb", width, size * 0.0009765625);
    return text;
}

// Sizes are labelled per file in a big folder, so SizeText does not call
// printf; it must still write what printf writes, ties and sign included.
TEST(SizeText, WritesWhatPrintfWrites)
{
    std::vector<std::int32_t> sizes = { 0, 1, 51, 52, 53, 256, 768, 1023, 1024, 1280, 1536, 123456, 10239, 10240,
        1048575, 1048576, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min() };
    // Every remainder of the tenths, so every tie (a remainder of 512) is met
    // on both an even and an odd tenth.
    for (std::int32_t size = 0; size < 4 * 1024; ++size)
        sizes.push_back(size);
    for (std::int32_t size = 1; size < 1000000000; size = size * 3 + 7)
        sizes.push_back(size);
    for (const std::int32_t size : std::vector<std::int32_t>(sizes)) {
        if (size != std::numeric_limits<std::int32_t>::min())
            sizes.push_back(-size);
    }
    for (const std::int32_t size : sizes) {
        for (const int width : { 0, 8, 3, 14, -8 })
            ASSERT_EQ(SizeText(size, width), Printed(size, width)) << size << " width " << width;
    }
}

// Sizes are 64 bits: from 2 GiB on the 32-bit size was negative. Up to 2^53
// the double printf is given is exact, so it is still the measure.
TEST(SizeText, WritesWhatPrintfWritesForSizesOf64Bits)
{
    std::vector<std::int64_t> sizes = { std::int64_t(1) << 31, (std::int64_t(1) << 31) + 512,
        (std::int64_t(1) << 32) - 1, std::int64_t(3) << 30, (std::int64_t(5) << 30) + 768, std::int64_t(1) << 53 };
    for (std::int64_t size = std::int64_t(1) << 31; size < (std::int64_t(1) << 53); size = size * 3 + 1023)
        sizes.push_back(size);
    for (const std::int64_t size : sizes) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%8.1fkb", double(size) * 0.0009765625);
        ASSERT_EQ(SizeText(size, 8), printed) << size;
    }
    EXPECT_EQ(SizeText(std::int64_t(3) << 30), "3145728.0kb");
    // The largest sizes do not overflow on the way.
    EXPECT_EQ(SizeText(std::numeric_limits<std::int64_t>::max()), "9007199254740992.0kb");
    EXPECT_EQ(SizeText(std::numeric_limits<std::int64_t>::min()), "-9007199254740992.0kb");
}

} // namespace
} // namespace tavo
