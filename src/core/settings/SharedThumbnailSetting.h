#pragma once

namespace tavo {

class IniFile;

// Whether the thumbnails the program makes are written into the desktop's
// shared thumbnail cache: [Thumbnails] WriteSharedCache, a whole number, 0
// for no. On when the key is missing or holds no whole number, as the
// desktop's other photo programs are. Only read: the settings dialog does not
// show it, and a save never writes it.
bool WritesSharedThumbnails(const IniFile& file);

} // namespace tavo
