/*
 * Reads one switch: 0 turns it off, while 5, "no" or a missing key leaves it on.
 */
#include "core/settings/SharedThumbnailSetting.h"

#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"

namespace tavo {

bool WritesSharedThumbnails(const IniFile& file)
{
    const auto number = ParseWholeNumber(file.ReadString("Thumbnails", "WriteSharedCache"));
    return !number || *number != 0;
}

} // namespace tavo
