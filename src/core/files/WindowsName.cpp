#include "core/files/WindowsName.h"

#include "core/base/Big5.h"
#include "core/base/FileText.h"

#include <cstring>

namespace tavo {
namespace {

// The name with each byte that is not part of valid UTF-8 as '_'.
std::string WithInvalidBytesReplaced(const std::string& name)
{
    std::string out;
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < name.size();) {
        const int length = DecodeUtf8At(name, at, codePoint);
        if (length == 0) {
            out += '_';
            ++at;
        } else {
            out.append(name, at, static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(length);
        }
    }
    return out;
}

} // namespace

std::string WindowsName(const std::string& name)
{
    std::string out = name;
    if (!IsValidUtf8(name)) {
        const auto big5 = FromBig5(name);
        out = big5 ? *big5 : WithInvalidBytesReplaced(name);
    }
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte != 0 && std::strchr("\"*/:<>?\\|", c)))
            c = '_';
    }
    // Windows drops trailing dots and spaces, so such a name cannot be
    // opened there again.
    for (std::size_t at = out.size(); at > 0 && (out[at - 1] == '.' || out[at - 1] == ' '); --at)
        out[at - 1] = '_';
    return out;
}

} // namespace tavo
