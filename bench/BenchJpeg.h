#pragma once

#include <functional>
#include <string>

// A baseline JPEG made in memory with libjpeg: fillRow writes the RGB bytes
// of row y (width * 3 of them).
std::string EncodeJpeg(
    int width, int height, const std::function<void(int y, unsigned char* row)>& fillRow, int quality = 90);
