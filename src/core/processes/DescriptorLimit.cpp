/*
 * Lifts the process's soft descriptor limit as far as its hard limit allows.
 */
#include "core/processes/DescriptorLimit.h"

namespace tavo {

rlim_t RaiseDescriptorLimit()
{
    struct rlimit limit { };
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return RLIM_INFINITY;
    if (limit.rlim_cur < limit.rlim_max) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // Copied only on success, so the value returned is the limit in force.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur;
}

} // namespace tavo
