#pragma once

#include <QByteArray>
#include <QSize>
#include <string>
#include <unordered_map>

namespace tavo {

// The pictures a page of ours lists in its <img src='…' width='…'
// height='…'> tags: the path each address names (PictureAddress.h), with the
// cell size it asks for (an empty size when the tag gives none).
std::unordered_map<std::string, QSize> ListedPictures(const QByteArray& page);

} // namespace tavo
