/*
 * Finds the last viewed picture by name in page order, then picks the neighbour or end the step
 * asks for, without wrapping round.
 */
#include "core/page/PageWalk.h"

#include <algorithm>

namespace tavo {

std::optional<std::string> WalkTarget(
    const std::vector<PagePicture>& pictures, const std::optional<std::string>& viewed, WalkStep step)
{
    // With at least one picture, begin() differs from end(), so an unfound name below is not taken
    // for the first picture, and front() and back() are valid.
    if (pictures.empty())
        return std::nullopt;
    const auto at = viewed ? std::find_if(pictures.begin(), pictures.end(),
                        [&](const PagePicture& picture) { return picture.Name() == *viewed; })
                           : pictures.end();
    const auto name = [](const PagePicture& picture) { return std::string(picture.Name()); };
    switch (step) {
    case WalkStep::First:
        if (at == pictures.begin())
            return std::nullopt;
        return name(pictures.front());
    case WalkStep::Last:
        // The end() test comes first: at + 1 must not be formed from end().
        if (at != pictures.end() && at + 1 == pictures.end())
            return std::nullopt;
        return name(pictures.back());
    case WalkStep::Next:
        if (at == pictures.end())
            return name(pictures.front());
        if (at + 1 == pictures.end())
            return std::nullopt;
        return name(*(at + 1));
    case WalkStep::Previous:
        if (at == pictures.end())
            return name(pictures.back());
        if (at == pictures.begin())
            return std::nullopt;
        return name(*(at - 1));
    }
    return std::nullopt;
}

} // namespace tavo
