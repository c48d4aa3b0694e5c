// The order names are listed in: a strict weak order (irreflexive,
// asymmetric, transitive, incomparability transitive) and, falling back to
// the bytes, total; a big folder's sort by (key, name) gives the same order.
// The input is split at "\xff\xfe" into three names.
#include "FuzzSupport.h"

#include "core/base/NaturalOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::vector<std::string> names = fuzz::SplitInput(data, size, 3);
    const auto less = [](const std::string& a, const std::string& b) { return NaturalLess(a, b); };
    const auto incomparable = [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); };
    for (const std::string& a : names) {
        fuzz::Check(!less(a, a), "irreflexive");
        for (const std::string& b : names) {
            if (less(a, b))
                fuzz::Check(!less(b, a), "asymmetric");
            fuzz::Check(incomparable(a, b) == (a == b), "total: only equal names are incomparable");
            const std::pair<std::string, const std::string&> keyA(NaturalKey(a), a);
            const std::pair<std::string, const std::string&> keyB(NaturalKey(b), b);
            fuzz::Check((keyA < keyB) == less(a, b), "the key orders as NaturalLess");
            for (const std::string& c : names) {
                if (less(a, b) && less(b, c))
                    fuzz::Check(less(a, c), "transitive");
                if (incomparable(a, b) && incomparable(b, c))
                    fuzz::Check(incomparable(a, c), "incomparability transitive");
            }
        }
    }
    return 0;
}
