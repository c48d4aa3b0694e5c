/*
 * Compares a path's last three bytes with fixed endings; the size check keeps shorter paths away
 * from the subtraction.
 */
#include "core/files/PictureName.h"

namespace tavo {

namespace {

bool EndsIn(std::string_view path, const char* last)
{
    return path.size() >= 3 && path.compare(path.size() - 3, 3, last) == 0;
}

} // namespace

bool IsPictureName(std::string_view path)
{
    return IsJpegName(path) || EndsIn(path, "bmp") || EndsIn(path, "BMP");
}

bool IsJpegName(std::string_view path)
{
    return EndsIn(path, "jpg") || EndsIn(path, "JPG");
}

} // namespace tavo
