#pragma once

#include <QImage>
#include <string>

namespace tavo {

// Reads the picture file at path (file system bytes) whole into a new bitmap.
// Throws AppError with the text to show: "Cannot open file <path>",
// "JPEG error #<code>", "Bitmap image is not valid", or that the picture is
// too large for this computer.
QImage LoadPicture(const std::string& path);

// Loads path into an image control. The picture is decoded whole before the
// control is touched, so a failed load leaves the control as it was.
template <class ImageControl> void LoadPicture(ImageControl& control, const std::string& path)
{
    control.SetPicture(LoadPicture(path));
}

} // namespace tavo
