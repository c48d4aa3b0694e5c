#pragma once

#include <sys/resource.h>

namespace tavo {

// Raises the soft limit on open descriptors to the hard one, as browsers do,
// and returns the soft limit it leaves. The web engine holds a descriptor for
// each piece of shared memory it hands its render process: under a soft limit
// of 256 quick folder switching ran out of them and the program died (SIGBUS).
// A limit that cannot be raised stays as it was.
rlim_t RaiseDescriptorLimit();

} // namespace tavo
