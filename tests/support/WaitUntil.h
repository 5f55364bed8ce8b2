#pragma once
// Tests wait for a state, never for a time. A machine that runs every test at
// once, under the sanitizers and beside other work, can take long to get
// there, so the deadline is generous: it only ends a test that would hang.
#include <chrono>
#include <functional>

namespace zb::test {

inline constexpr std::chrono::milliseconds kStateDeadline = std::chrono::minutes(2);

// The deadline in the milliseconds that Qt's waits take.
inline constexpr int kStateDeadlineMs = static_cast<int>(kStateDeadline.count());

// Asks the condition again every few milliseconds until it holds (true) or
// the deadline has passed (false).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kStateDeadline);

}  // namespace zb::test
