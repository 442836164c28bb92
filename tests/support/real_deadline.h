#pragma once

// How long a test on a real display waits for the window system: for a
// window to show, take the focus, or bring about what real input caused.
// Far longer than it ever takes on a quiet machine, so that a loaded one
// (a build beside the suite, two busy loops) fails nothing; a wait that
// runs out is a fault, not a slow machine.

#include <chrono>

namespace test_support {

inline constexpr std::chrono::milliseconds kRealDeadline{30'000};
// The same, for QtTest's QTRY_*_WITH_TIMEOUT and qWaitForWindow* calls.
inline constexpr int kRealTimeoutMs = int(kRealDeadline.count());

} // namespace test_support
