#pragma once

#include <QImage>
#include <cstdio>

namespace tavo {

// Decodes a whole JPEG at full scale into a 24-bit bitmap (Format_RGB888),
// grey pictures with all their levels, shown upright by its EXIF orientation.
// A fatal libjpeg error throws AppError "JPEG error #<libjpeg message code>";
// warnings are ignored, so data that ends early shows what was decoded. A
// picture too large for the machine is refused before its bitmap is made.
QImage DecodeJpeg(std::FILE* file);

} // namespace tavo
