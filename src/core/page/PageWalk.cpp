/*
 * Finds the name to view next from the step and the name viewed last, which is looked up in the
 * page's list. No name and an unlisted name both give the end iterator, so one test covers the
 * two.
 */
#include "core/page/PageWalk.h"

#include <algorithm>

namespace tavo {

std::optional<std::string> WalkTarget(
    const std::vector<std::string>& names, const std::optional<std::string>& viewed, WalkStep step)
{
    if (names.empty())
        return std::nullopt;
    const auto at = viewed ? std::find(names.begin(), names.end(), *viewed) : names.end();
    switch (step) {
    case WalkStep::First:
        if (at == names.begin())
            return std::nullopt;
        return names.front();
    case WalkStep::Last:
        // The end test comes first, since the end iterator cannot be moved by + 1.
        if (at != names.end() && at + 1 == names.end())
            return std::nullopt;
        return names.back();
    case WalkStep::Next:
        if (at == names.end())
            return names.front();
        if (at + 1 == names.end())
            return std::nullopt;
        return *(at + 1);
    case WalkStep::Previous:
        if (at == names.end())
            return names.back();
        if (at == names.begin())
            return std::nullopt;
        return *(at - 1);
    }
    return std::nullopt;
}

} // namespace tavo
