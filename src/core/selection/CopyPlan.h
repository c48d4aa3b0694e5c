#pragma once

#include "core/files/FileSystemKind.h"
#include "core/selection/CopyToFolder.h"
#include "core/selection/SelectionList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// One picture of a copy run, as found before the first byte is written.
struct PlannedCopy {
    int row = 0;
    std::string source;
    std::string target;
    // The target's file name where the folder's file system refuses the
    // row's own ("%04d_" and the name); empty where it is taken as it is.
    std::string renamedAs;
    std::uint64_t bytes = 0;
    // A file of the target's name is there, and its size.
    bool taken = false;
    std::uint64_t takenBytes = 0;
    ExistingTarget existing = ExistingTarget::Keep;
};

struct CopyPlan {
    std::vector<PlannedCopy> copies;
    // Those the folder's file system cannot hold (FAT: 4 GiB and more).
    std::vector<PlannedCopy> tooLarge;
};

// Plans the copy of every listed picture into folder, whose file system is of
// the given kind: target names under that file system's rules, where a name
// that had to be changed and then meets a file already there gets " (2)",
// " (3)"... before its extension rather than replacing a file that is not
// its earlier copy; each source's size read now.
CopyPlan PlanCopies(const SelectionRows& selection, const std::string& folder, FileSystemKind kind);

// The most room the copies take on their file system at any moment, counted
// in blocks: each copy is whole before it replaces a file of its name, whose
// room comes free only then.
std::uint64_t RoomNeeded(const std::vector<PlannedCopy>& copies, std::uint64_t block);

} // namespace tavo
