#pragma once

#include "core/page/ThumbnailPage.h"

#include <optional>
#include <string>
#include <vector>

namespace tavo {

enum class WalkStep { Next, Previous, First, Last };

// A picture a thumbnail page's view action named: its folder and file name.
struct ViewedPicture {
    std::string folder;
    std::string name;
};

// The name of the picture a step goes to among a thumbnail page's pictures
// (in page order) from the one viewed last, or nothing: at either end (Home on
// the first, End on the last too), on a page without pictures. With no picture of the page viewed yet (none, or
// one the page does not list), the next is the first and the previous the last.
std::optional<std::string> WalkTarget(
    const std::vector<PagePicture>& pictures, const std::optional<std::string>& viewed, WalkStep step);

} // namespace tavo
