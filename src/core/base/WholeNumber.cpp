/*
 * Reads a whole number in one pass: blanks, sign, base prefix, then digits, each step moving the
 * same index on. The sign comes before the prefix, so "-$10" is -16.
 */
#include "core/base/WholeNumber.h"

#include <cctype>
#include <limits>

namespace tavo {

std::optional<std::int32_t> ParseWholeNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16, ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16, ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16, i += 2;
    }
    // Nothing is left for digits, as in "", "-" or "0x".
    if (i == text.size())
        return std::nullopt;
    // The negative side reaches one further: 2147483648 is accepted after a minus sign and refused
    // without one.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::int64_t(std::numeric_limits<std::int32_t>::max());
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit = 0;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return std::nullopt;
        // Cannot overflow: value is at most 2147483648 before this step, and 16 times that fits
        // easily in 64 bits.
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace tavo
