#pragma once

#include <QImage>
#include <cstdint>
#include <cstdio>

namespace tavo {

// Reads a Windows bitmap file, keeping its colour depth where a QImage can
// hold it (1, 8, 16, 24 and 32 bits; 4-bit palettes become 8-bit). Throws
// AppError "Bitmap image is not valid" for anything else, and refuses a
// bitmap too large for the machine before reading its pixels. The file is
// read no further than its rows: a file cut short shows the rows it holds and
// black (zero bytes) for the rest, unless it holds too little of its picture
// to be worth a bitmap of fill (FileHoldsEnough), when it "ends early".
QImage DecodeBitmap(std::FILE* file);
// The same within memoryLimit bytes for the pixels.
QImage DecodeBitmap(std::FILE* file, std::uint64_t memoryLimit);

} // namespace tavo
