#pragma once

#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// Picture files damaged the ways files in the wild are, made from a real
// 16 x 16 JPEG where a JPEG is wanted.
namespace tavo::test {

inline std::size_t FindMarker(const std::string& bytes, const std::string& marker)
{
    const std::size_t at = bytes.find(marker);
    if (at == std::string::npos)
        throw std::runtime_error("no such marker");
    return at;
}

inline std::string JpegWithFrameSize(const TempFolder& folder, const std::string& name, int width, int height)
{
    std::string bytes = ReadFile(WriteJpeg(folder.Path() + "/" + name, 16, 16));
    const std::size_t frame = FindMarker(bytes, "\xFF\xC0");
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// A JPEG whose frame header announces width x height, cut off right after
// its scan header: a few hundred bytes.
inline std::string HugeJpeg(const TempFolder& folder, const std::string& name, int width, int height)
{
    const std::string bytes = JpegWithFrameSize(folder, name, width, height);
    const std::size_t scan = FindMarker(bytes, "\xFF\xDA");
    const std::size_t scanLength = (std::size_t(std::uint8_t(bytes[scan + 2])) << 8) | std::uint8_t(bytes[scan + 3]);
    return folder.WriteFile(name, bytes.substr(0, scan + 2 + scanLength + 16));
}

// The same announcing header, and nothing from the scan header on.
inline std::string FrameOnlyJpeg(const TempFolder& folder, const std::string& name, int width, int height)
{
    const std::string bytes = JpegWithFrameSize(folder, name, width, height);
    return folder.WriteFile(name, bytes.substr(0, FindMarker(bytes, "\xFF\xDA")));
}

// A JPEG cut off `keep` bytes into its first `marker` segment.
inline std::string CutJpeg(
    const TempFolder& folder, const std::string& name, const std::string& marker, std::size_t keep)
{
    const std::string bytes = ReadFile(WriteJpeg(folder.Path() + "/" + name, 16, 16));
    return folder.WriteFile(name, bytes.substr(0, FindMarker(bytes, marker) + keep));
}

// A bitmap file and info header announcing width x height at 24 bits, and
// no pixels.
inline std::string HugeBmp(const TempFolder& folder, const std::string& name, std::int32_t width, std::int32_t height)
{
    std::string bytes(54, '\0');
    auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[std::size_t(at + i)] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return folder.WriteFile(name, bytes);
}

} // namespace tavo::test
