#pragma once

#include <QByteArray>
#include <string>
#include <vector>

namespace tavo {

// The thumbnail page being written: one CP950 line per entry.
using PageLines = std::vector<std::string>;

// The page shown before any folder is listed: the header bar and nothing
// under it. Appends to lines; does not empty them first.
void WriteEmptyPage(PageLines& lines);

// The bytes of a page: every line followed by CR LF, the last one too.
// The page's heading before the folder's name, in the user's language.
std::string BrowsingHeading();

QByteArray PageBytes(const PageLines& lines);

} // namespace tavo
