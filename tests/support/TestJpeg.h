#pragma once

#include <QColor>
#include <string>

namespace tavo::test {

// Writes a real baseline JPEG through libjpeg: width x height pixels of one
// colour. Returns the path.
std::string WriteJpeg(const std::string& path, int width, int height, QColor colour = QColor(200, 40, 40));

} // namespace tavo::test
