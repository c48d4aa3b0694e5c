#pragma once

#include <string>

namespace tavo {

// The order a file manager lists names in: letters without regard to case,
// runs of digits by their value ("img2" before "img10"). Names that compare
// equal that way fall back to their bytes, so the order is total.
bool NaturalLess(const std::string& a, const std::string& b);

} // namespace tavo
