#pragma once

// The processor time of the calling thread: the work itself, without the
// time spent waiting for a core that other programs hold.

#include <ctime>

namespace bench {

inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace bench
