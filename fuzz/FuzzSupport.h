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
// locale; called once by every target's LLVMFuzzerInitialize (here).
void PrepareFuzzing();

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// The bytes as an open file with a descriptor of its own (the decoders
// pread and fstat it, which fmemopen's stream cannot give), at its start.
File MemoryFile(const std::uint8_t* data, std::size_t size);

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
