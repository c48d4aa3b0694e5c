#pragma once

#include <QImage>
#include <string>

namespace tavo {

// Reads the picture file at path (file system bytes) whole into a new bitmap.
// Throws AppError with the text to show: "Cannot open file <path>",
// "JPEG error #<code>", "Bitmap image is not valid", or that the picture is
// too large for this computer.
QImage LoadPicture(const std::string& path);

} // namespace tavo
