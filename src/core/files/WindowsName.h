#pragma once

#include <string>

namespace tavo {

// A name the file systems made for Windows accept, for a name that may hold
// what they refuse: bytes that are not UTF-8 are taken as CP950 (Big5, the
// names of older Windows folders) when they read as such, else each becomes
// '_'; each of " * / : < > ? \ | and every control character becomes '_', and
// so does each trailing dot or space. A name they accept is returned as it is.
std::string WindowsName(const std::string& name);

} // namespace tavo
