#include "core/files/PictureName.h"

namespace tavo {

namespace {

bool EndsIn(const std::string& path, const char* last)
{
    return path.size() >= 3 && path.compare(path.size() - 3, 3, last) == 0;
}

} // namespace

bool IsPictureName(const std::string& path)
{
    return IsJpegName(path) || EndsIn(path, "bmp") || EndsIn(path, "BMP");
}

bool IsJpegName(const std::string& path)
{
    return EndsIn(path, "jpg") || EndsIn(path, "JPG");
}

} // namespace tavo
