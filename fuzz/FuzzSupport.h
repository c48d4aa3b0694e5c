#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tavo::fuzz {

// The limits the program sets before it reads any picture, and the C
// locale; called once from LLVMFuzzerInitialize.
void PrepareFuzzing();

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// The bytes as an open file with a descriptor of its own (the decoders
// pread and fstat it, which fmemopen's stream cannot give), at its start.
File MemoryFile(const std::uint8_t* data, std::size_t size);

// Pictures whose headers announce more than this many pixels are skipped:
// a few KB of input would otherwise make each run decode a picture of
// hundreds of megabytes, and the fuzzer would test nothing else.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t(1) << 20;

// The size a BMP's header announces (as the bitmap decoder reads it), 0 x 0
// when it has none.
std::int64_t BitmapPixels(const std::uint8_t* data, std::size_t size);
// The same for a JPEG's frame header; 0 when libjpeg reads no header.
std::int64_t JpegPixels(const std::uint8_t* data, std::size_t size);

// Splits the input at the bytes "\xff\xfe" (rarely in names, easy for the
// fuzzer to insert) into up to count parts; missing parts are empty.
std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count);

// A folder of this run's own under /dev/shm (or the temporary folder),
// removed at exit.
const std::string& ScratchFolder();

// Reports a broken property and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

} // namespace tavo::fuzz

namespace tavo::fuzz {

// The PNG with every whole chunk's CRC made right, so that the fuzzer's
// changes reach past the CRC check into the chunks, inflate and unfilter.
QByteArray WithRightCrcs(QByteArray png);

} // namespace tavo::fuzz
