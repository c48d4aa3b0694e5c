#include "core/base/SizeText.h"

#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace tavo {

void AppendSizeText(std::string& out, std::int64_t size, int width)
{
    // What "%*.1fkb" prints for size / 1024, which a big folder asks for per
    // file: the quotient is exact in binary, so printf rounds its tenths half
    // to even, and it writes the locale's decimal point.
    // Unsigned, and the whole kilobytes apart from the rest: no size of 64
    // bits overflows on the way.
    const std::uint64_t magnitude = size < 0 ? 0 - std::uint64_t(size) : std::uint64_t(size);
    std::uint64_t tenths = magnitude / 1024 * 10 + magnitude % 1024 * 10 / 1024;
    const std::uint64_t rest = magnitude % 1024 * 10 % 1024;
    if (rest > 512 || (rest == 512 && tenths % 2 == 1))
        ++tenths;
    // The whole kilobytes' digits, written backwards from the end.
    char digits[24];
    char* first = digits + sizeof digits;
    std::uint64_t whole = tenths / 10;
    do {
        *--first = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    const char* radix = nl_langinfo(RADIXCHAR);
    const std::size_t radixSize = std::strlen(radix);
    const std::size_t numberSize = (size < 0 ? 1 : 0) + std::size_t(digits + sizeof digits - first) + radixSize + 1;
    // A negative width aligns left, as printf's does.
    const std::size_t places = std::size_t(width < 0 ? -std::int64_t(width) : width);
    const std::size_t blanks = numberSize < places ? places - numberSize : 0;
    if (width > 0)
        out.append(blanks, ' ');
    if (size < 0)
        out += '-';
    out.append(first, digits + sizeof digits);
    out.append(radix, radixSize);
    out += char('0' + tenths % 10);
    if (width < 0)
        out.append(blanks, ' ');
    out += "kb";
}

std::string SizeText(std::int64_t size, int width)
{
    std::string text;
    AppendSizeText(text, size, width);
    return text;
}

std::string MegabytesText(double bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1fMb", bytes / 1048576.0);
    return text;
}

} // namespace tavo
