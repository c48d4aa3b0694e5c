#pragma once

#include <string>

namespace tavo {

// Where the command line's path puts the window: a folder, and in it the
// picture to view (empty for a folder).
struct StartPlace {
    std::string folder;
    std::string picture;
};

// A folder gives itself, a picture its folder and name; relative paths are
// taken against the current folder and links are kept as given. Throws
// AppError (the text names the path) for a path that does not exist, cannot
// be entered, or is neither a folder nor a picture.
StartPlace ResolveStartPath(const std::string& argument);

} // namespace tavo
