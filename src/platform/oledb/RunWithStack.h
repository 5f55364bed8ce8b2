#pragma once
// Runs work whose recursion the input decides on a stack sized for the input's
// bound: a thread of its own whose stack has the given size, which the caller
// waits for. The stack is address space until the work uses it.
#include <cstddef>
#include <functional>

namespace zb {

// False, with the work not run, when no such thread could be made.
bool RunWithStack(size_t stackBytes, const std::function<void()>& work);

}  // namespace zb
