#pragma once

#include <string_view>

namespace tavo {

// A picture is a file whose path ends in the bytes "jpg", "JPG", "bmp" or
// "BMP". No dot is looked for ("notajpg" passes); mixed case does not.
bool IsPictureName(std::string_view path);

// True when the path ends in "jpg" or "JPG" exactly: those are read as JPEG,
// every other picture as a bitmap.
bool IsJpegName(std::string_view path);

} // namespace tavo
