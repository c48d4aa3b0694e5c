#include "core/base/NaturalOrder.h"

#include <cstdint>

namespace tavo {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

unsigned char Folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// <0, 0, >0 like strcmp, ignoring case and reading digit runs as numbers.
int CompareNatural(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0')
                ++si;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            std::size_t ei = si, ej = sj;
            while (ei < a.size() && IsDigit(a[ei]))
                ++ei;
            while (ej < b.size() && IsDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (std::size_t k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            }
            i = ei, j = ej;
            continue;
        }
        const unsigned char ca = Folded(a[i]), cb = Folded(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

void AppendNaturalKey(std::string& key, std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        if (!IsDigit(name[i])) {
            // A folded letter is never a digit, so it never matches the mark
            // of a run, and compares with it as with the run's first digit.
            key += char(Folded(name[i]));
            ++i;
            continue;
        }
        std::size_t start = i;
        while (start < name.size() && name[start] == '0')
            ++start;
        std::size_t end = start;
        while (end < name.size() && IsDigit(name[end]))
            ++end;
        // A run: '0', its count of digits past leading zeros (4 bytes, high
        // first), then those digits; shorter numbers come first.
        const auto length = static_cast<std::uint32_t>(end - start);
        const char mark[] = { '0', char((length >> 24) & 0xFF), char((length >> 16) & 0xFF), char((length >> 8) & 0xFF),
            char(length & 0xFF) };
        key.append(mark, sizeof mark).append(name, start, end - start);
        i = end;
    }
}

std::string NaturalKey(const std::string& name)
{
    std::string key;
    key.reserve(name.size() + 8);
    AppendNaturalKey(key, name);
    return key;
}

bool NaturalLess(const std::string& a, const std::string& b)
{
    const int order = CompareNatural(a, b);
    return order != 0 ? order < 0 : a < b;
}

} // namespace tavo
