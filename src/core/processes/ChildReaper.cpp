/*
 * Finds child processes of this program by a command line argument and later collects those that
 * have ended. Both jobs read /proc afresh on each call, and both check the parent there, so a pid
 * that now belongs to another parent's process is neither listed nor waited for. The list of pids
 * is the caller's and is the only thing carried from one call to the next.
 */
#include "core/processes/ChildReaper.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

struct ProcState {
    char state = 0;
    pid_t parent = 0;
};

// Fields 3 and 4 of /proc/<pid>/stat; the name before them is in parentheses
// and may itself hold spaces and parentheses, so the last ')' ends it.
bool ReadState(pid_t pid, ProcState& out)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    // A process that is gone leaves an empty text without a ')'. The length test guarantees that
    // the parent's first digit is there to read.
    if (close == std::string::npos || close + 4 >= stat.size())
        return false;
    // In "42 (a b) S 7" the ')' is at 7, so the state is at 9 and the parent starts at 11.
    out.state = stat[close + 2];
    out.parent = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
    return true;
}

std::vector<std::string> Arguments(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> arguments;
    std::string argument;
    // The arguments are separated by zero bytes, so spaces inside one and empty ones are kept.
    while (std::getline(file, argument, '\0'))
        arguments.push_back(argument);
    return arguments;
}

} // namespace

std::vector<pid_t> ChildrenWithArgument(const std::string& argument)
{
    std::vector<pid_t> children;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return children;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc.get())) {
        // Processes are the entries named by a number; the rest of /proc is skipped.
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const auto pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        ProcState state;
        if (!ReadState(pid, state) || state.parent != self)
            continue;
        // The match is on a whole argument, not a part of one. An ended but uncollected child has
        // an empty command line, so children must be looked up while they still run.
        const std::vector<std::string> arguments = Arguments(pid);
        if (std::find(arguments.begin(), arguments.end(), argument) != arguments.end())
            children.push_back(pid);
    }
    return children;
}

void ReapEndedChildren(std::vector<pid_t>& children)
{
    const pid_t self = getpid();
    // The predicate has a side effect, the waitpid, which is sound because remove_if calls it
    // exactly once for each element.
    children.erase(std::remove_if(children.begin(), children.end(),
                       [self](pid_t pid) {
                           ProcState state;
                           if (!ReadState(pid, state))
                               return true; // gone: someone else collected it
                           if (state.parent != self)
                               return true;
                           // Only an ended child (state Z) is waited for, and WNOHANG keeps the
                           // call from blocking. If waitpid does not return the pid, the entry
                           // stays for the next call.
                           return state.state == 'Z' && waitpid(pid, nullptr, WNOHANG) == pid;
                       }),
        children.end());
}

} // namespace tavo
