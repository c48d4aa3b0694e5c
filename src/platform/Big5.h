#pragma once

#include <string>

namespace tavo {

// UTF-8 text to the CP950 (Big5) bytes the thumbnail page is written in. A
// character that CP950 lacks becomes a numeric character reference "&#N;",
// which the page shows as that character; a byte that is not valid UTF-8
// becomes the reference of U+FFFD.
std::string ToBig5(const std::string& utf8);

} // namespace tavo
