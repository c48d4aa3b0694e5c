#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The order a file manager lists names in: letters without regard to case,
// runs of digits by their value ("img2" before "img10"). Names that compare
// equal that way fall back to their bytes, so the order is total.
bool NaturalLess(const std::string& a, const std::string& b);

// A key whose bytes, compared as std::string compares them, order names as
// NaturalLess does before it falls back to bytes: a big folder sorted by
// (key, name) comes out in NaturalLess's order, each name read once.
std::string NaturalKey(const std::string& name);

// The same key, appended to key: a big folder keeps all its keys in one buffer.
void AppendNaturalKey(std::string& key, std::string_view name);

} // namespace tavo
