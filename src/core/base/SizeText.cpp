#include "core/base/SizeText.h"

#include <cstdio>

namespace tavo {

std::string SizeText(std::int32_t size, int width)
{
    char kilobytes[64];
    std::snprintf(kilobytes, sizeof kilobytes, "%*.1fkb", width, size * 0.0009765625);
    return kilobytes;
}

} // namespace tavo
