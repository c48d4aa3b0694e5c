/*
 * Decides, before a copy run starts, what each selected picture is copied to and how much room the
 * run takes. PlanCopies takes the rows in order: it reads the source's size, fits the target name
 * to the file system, looks for something already at that name and sorts the copy into copies or
 * tooLarge. RoomNeeded walks such a list in the same order for its peak use.
 */
#include "core/selection/CopyPlan.h"

#include "core/files/FolderEntries.h"
#include "core/files/WindowsName.h"

#include <algorithm>
#include <sys/stat.h>

namespace tavo {
namespace {

// The target's path with " (n)" before the name's extension.
std::string Numbered(const std::string& folder, const std::string& name, int n)
{
    const std::size_t dot = name.rfind('.');
    // The last dot counts, unless it starts the name: with 2, "a.b.jpg" becomes "a.b (2).jpg",
    // while ".jpg" and "scan" get the number at their end.
    const std::size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return folder + "/" + name.substr(0, at) + " (" + std::to_string(n) + ")" + name.substr(at);
}

} // namespace

CopyPlan PlanCopies(const SelectionRows& selection, const std::string& folder, FileSystemKind kind)
{
    CopyPlan plan;
    for (const SelectionRow& picture : selection.rows) {
        PlannedCopy copy;
        copy.row = picture.row;
        copy.source = JoinPath(picture.folder, picture.name);
        copy.target = CopyTargetName(folder, picture.row, picture.name);
        struct stat info { };
        // A source whose size cannot be read stays at 0 bytes, so it lands in copies and not in
        // tooLarge.
        if (stat(copy.source.c_str(), &info) == 0)
            copy.bytes = static_cast<std::uint64_t>(info.st_size);
        if (KeepsWindowsNames(kind)) {
            const std::string ownName = copy.target.substr(copy.target.rfind('/') + 1);
            const std::string safeName = WindowsName(ownName);
            if (safeName != ownName) {
                copy.target = folder + "/" + safeName;
                // Another file that has this name already is not this
                // picture's earlier copy.
                for (int n = 2; PathTaken(copy.target) && n < 10000; ++n)
                    copy.target = Numbered(folder, safeName, n);
                copy.renamedAs = copy.target.substr(copy.target.rfind('/') + 1);
            }
        }
        struct stat there { };
        // lstat sees a link itself, even a dangling one. Where nothing is found, existing stays
        // Keep, so a file that turns up later is not replaced.
        if (lstat(copy.target.c_str(), &there) == 0) {
            copy.taken = true;
            copy.takenBytes = static_cast<std::uint64_t>(there.st_size);
            copy.existing = ExistingTarget::Replace;
        }
        (copy.bytes > LargestFileOf(kind) ? plan.tooLarge : plan.copies).push_back(std::move(copy));
    }
    return plan;
}

std::uint64_t RoomNeeded(const std::vector<PlannedCopy>& copies, std::uint64_t block)
{
    // Rounds up to whole blocks, which must not be 0 bytes: with 4096, 1 byte takes 4096 and 4097
    // take 8192.
    const auto blocks = [block](std::uint64_t bytes) { return (bytes + block - 1) / block * block; };
    std::uint64_t used = 0;
    std::uint64_t most = 0;
    for (const PlannedCopy& copy : copies) {
        used += blocks(copy.bytes);
        // The peak is noted before the replaced file's room is given back: 10 blocks over an old
        // 10, then 5 new ones, peak at 10 and end at 5. The min below keeps the unsigned sum from
        // wrapping when the old file was larger.
        most = std::max(most, used);
        if (copy.taken && copy.existing == ExistingTarget::Replace)
            used -= std::min(used, blocks(copy.takenBytes));
    }
    return most;
}

} // namespace tavo
