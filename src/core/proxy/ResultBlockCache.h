#pragma once
// The proxy's copy of the variables of a block of results, read ahead in one
// call once a sizing run has answered its result count. It holds only what the
// core answered with success; every other read goes to the core as before, so
// a failure is seen at the read that fails, with its own code.
#include "platform/com/Variant.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zb {

class ResultBlockCache {
public:
    // A sizing run answered `count` results: reads of them may be fetched ahead.
    void StartRun(int32_t count);
    // The results may have changed: nothing is read ahead until the next run.
    void Forget();
    // The values may have changed (an input, a failed call): the copy goes,
    // later reads fetch again.
    void DropBlock();
    // The core cannot serve blocks: never again read ahead.
    void Disable();

    // True when the read is one of the block's names, of a result of the run,
    // outside the block held: a new block from `index` answers it.
    bool WantsBlockAt(int32_t index, std::string_view name) const;
    // Results from `index` on that a block may hold.
    int32_t ResultsFrom(int32_t index) const { return m_count - index; }
    // The first result after the block held.
    int32_t NextAfterBlock() const { return m_first + m_held; }

    // Takes a block reply for results from `first` on; false (and nothing
    // held) when the reply does not have the block's form.
    bool Store(int32_t first, std::vector<Variant> reply);

    // Moves the held value of the read into `value` (a second read of it goes
    // to the core); false when none is held.
    bool Take(int32_t index, std::string_view name, Variant& value);

private:
    bool m_enabled = true;
    int32_t m_count = 0;
    int32_t m_first = 0;
    int32_t m_held = 0;  // results in the block
    std::vector<std::optional<Variant>> m_values;  // by result, then by name
};

}  // namespace zb
