#pragma once

#include <string>
#include <vector>

namespace tavo {

// Makes a path absolute (against the process's current folder) and plain:
// no empty, "." or ".." parts and no trailing '/' but for "/" itself.
// Links are not resolved, so the path the user chose is the path shown.
std::string NormalFolderPath(const std::string& path);

// "/a/b" gives "/", "/a", "/a/b": the chain a folder list shows above the
// sub-folders.
std::vector<std::string> FolderChain(const std::string& normalPath);

// The last part of a normal path; "/" for the root.
std::string FolderName(const std::string& normalPath);

// folder + "/" + name; at "/" this gives "//name", which Linux accepts, as
// the rest of the program joins paths that way.
std::string JoinPath(const std::string& folder, const std::string& name);

// The names of the sub-folders (links to folders included) of a folder, in
// natural order, without the hidden ones whose name starts with '.'.
// Throws AppError when the folder cannot be listed.
std::vector<std::string> ListSubfolders(const std::string& folder);

} // namespace tavo
