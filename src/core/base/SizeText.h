#pragma once

#include <cstdint>
#include <string>

namespace tavo {

// A file's size as the program shows it: kilobytes with one decimal, then
// "kb" ("1.5kb" in a selection row). With width, the number is right-aligned
// in that many places, as a thumbnail's label has it ("     1.5kb").
std::string SizeText(std::int64_t size, int width = 0);

// The same, appended to out: a big folder writes one per picture.
void AppendSizeText(std::string& out, std::int64_t size, int width = 0);

// Bytes as megabytes with one decimal, then "Mb", as the selection's total
// size has it ("1.0Mb" for 1048576).
std::string MegabytesText(double bytes);

} // namespace tavo
