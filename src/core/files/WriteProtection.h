#pragma once

#include <string>

namespace tavo {

// True when the permission bits of the entry at path (not followed when it is
// a link) deny this process writing it, read as for an ordinary user: the
// owner's bits for the owner, the group's for a member, the others' for the
// rest. Root passes every permission check, but a file someone marked
// read-only is still meant to stay as it is. False when nothing is there.
bool WriteProtected(const std::string& path);

} // namespace tavo
