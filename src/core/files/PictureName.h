#pragma once

#include <string>

namespace tavo {

// A picture is a file whose path ends in the bytes "jpg", "JPG", "bmp" or
// "BMP". No dot is looked for ("notajpg" passes); mixed case does not.
bool IsPictureName(const std::string& path);

// True when the path ends in "jpg" or "JPG" exactly: those are read as JPEG,
// every other picture as a bitmap.
bool IsJpegName(const std::string& path);

} // namespace tavo
