/*
 * Judges a path by its last three bytes, so "a.Jpg" and "a.jpeg" are refused.
 */
#include "browser/PictureName.h"

namespace tavo {

bool IsPictureName(const std::string& path)
{
    if (path.size() < 3)
        return false;
    const std::string last = path.substr(path.size() - 3);
    return last == "jpg" || last == "JPG" || last == "bmp" || last == "BMP";
}

} // namespace tavo
