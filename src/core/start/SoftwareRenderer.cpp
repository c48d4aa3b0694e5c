/*
 * Looks for a known name anywhere in the lower-cased text, so names in the list must be lower
 * case.
 */
#include "core/start/SoftwareRenderer.h"

#include <QByteArray>

namespace tavo {

bool IsSoftwareRenderer(std::string_view renderer)
{
    const QByteArray text = QByteArray(renderer.data(), qsizetype(renderer.size())).toLower();
    for (const char* name : { "llvmpipe", "softpipe", "software rasterizer", "swiftshader" })
        if (text.contains(name))
            return true;
    return false;
}

} // namespace tavo
