#pragma once

#include <string>

namespace tavo {

// The order a file manager lists names in: letters without regard to case,
// runs of digits by their value ("img2" before "img10"). Names that compare
// equal that way fall back to their bytes, so the order is total.
bool NaturalLess(const std::string& a, const std::string& b);

// A key whose bytes, compared as std::string compares them, order names as
// NaturalLess does before it falls back to bytes: a big folder sorted by
// (key, name) comes out in NaturalLess's order, each name read once.
std::string NaturalKey(const std::string& name);

} // namespace tavo
