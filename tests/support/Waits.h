#pragma once
// Waiting in tests for work that ends later: on a worker thread, on a timer
// or on a later turn of the event loop. A test waits for the state it needs;
// the cap only stops a hang, so a busy machine makes a test slower, never red.

#include "platform/Sanitizers.h"

#include <QtCore/qtestsupport_core.h>

#include <chrono>
#include <functional>

namespace vt::test {

// How many times slower than the plain build this one runs. The sanitizers
// check every load and store of our code: the thread sanitizer makes the
// picture and decode work of a test about ten times slower, and a busy
// machine slows it again, so the caps grow with it. A hang still reaches
// the cap; it only takes longer to say so.
#if defined(VT_THREAD_SANITIZER)
inline constexpr int kSlowdown = 10;
#elif defined(VT_ADDRESS_SANITIZER)
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif

// Long enough that only a hang reaches it, even on a loaded two-core machine.
inline constexpr int kHangCapMs = 60'000 * kSlowdown;
inline constexpr std::chrono::milliseconds kHangCap{kHangCapMs};

// Runs the event loop until `done` holds; false only when it still does not
// after the cap.
inline bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kHangCapMs); }

}  // namespace vt::test
