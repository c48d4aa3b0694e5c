#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tavo {

// Our own direct children whose command line holds argument (read from /proc).
std::vector<pid_t> ChildrenWithArgument(const std::string& argument);

// Collects the exit status of each of children that has ended and is still our
// child, and drops it from the list. A child that runs, or one that is no
// longer ours, is left alone: its status may be someone else's to wait for.
void ReapEndedChildren(std::vector<pid_t>& children);

} // namespace tavo
