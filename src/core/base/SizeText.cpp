#include "core/base/SizeText.h"

#include <langinfo.h>

namespace tavo {

std::string SizeText(std::int32_t size, int width)
{
    // What "%*.1fkb" prints for size / 1024, which a big folder asks for per
    // file: the quotient is exact in binary, so printf rounds its tenths half
    // to even, and it writes the locale's decimal point.
    const std::int64_t magnitude = size < 0 ? -std::int64_t(size) : std::int64_t(size);
    std::int64_t tenths = magnitude * 10 / 1024;
    const std::int64_t rest = magnitude * 10 % 1024;
    if (rest > 512 || (rest == 512 && tenths % 2 == 1))
        ++tenths;
    std::string number = size < 0 ? "-" : "";
    number += std::to_string(tenths / 10);
    number += nl_langinfo(RADIXCHAR);
    number += char('0' + tenths % 10);
    // A negative width aligns left, as printf's does.
    const std::size_t places = std::size_t(width < 0 ? -std::int64_t(width) : width);
    const std::string blanks(number.size() < places ? places - number.size() : 0, ' ');
    return (width < 0 ? number + blanks : blanks + number) + "kb";
}

} // namespace tavo
