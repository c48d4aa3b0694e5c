#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

// A whole number as the settings write them: optional leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits after "$", "x" or
// "0x" (either letter case). Nothing may follow the digits and the value must
// fit a signed 32-bit integer; anything else is no whole number.
std::optional<std::int32_t> ParseWholeNumber(const std::string& text);

} // namespace tavo
