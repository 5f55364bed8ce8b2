/*
 * Keeps one block of read-ahead values in a flat array indexed by result, then by name; m_first
 * and m_held give the results it covers and m_count the results of the run. StartRun and Forget
 * set the run, Store fills the block from a reply, Take hands each value out once, and Disable
 * ends read-ahead for good.
 */
#include "core/proxy/ResultBlockCache.h"

#include "core/contract/ResultBlock.h"

namespace zb {

void ResultBlockCache::StartRun(int32_t count)
{
    DropBlock();
    m_count = count;
}

void ResultBlockCache::Forget()
{
    // A count of zero makes WantsBlockAt refuse every index.
    StartRun(0);
}

void ResultBlockCache::DropBlock()
{
    m_values.clear();
    m_first = 0;
    m_held = 0;
}

void ResultBlockCache::Disable()
{
    Forget();
    m_enabled = false;
}

bool ResultBlockCache::WantsBlockAt(int32_t index, std::string_view name) const
{
    const bool inBlock = index >= m_first && index - m_first < m_held;
    // A name outside the block's list never asks for a block, so its read goes straight to the
    // core.
    return m_enabled && index >= 0 && index < m_count && !inBlock && ResultBlockNameIndex(name);
}

bool ResultBlockCache::Store(int32_t first, std::vector<Variant> reply)
{
    DropBlock();
    // Each result brings an HRESULT and a value for each of the twelve names, 24 values; a reply
    // of 48 values holds two results.
    constexpr size_t kPerResult = 2 * kResultBlockNames.size();
    const size_t results = reply.size() / kPerResult;
    // A reply claiming more results than the run has from `first` on is refused whole.
    if (reply.empty() || reply.size() % kPerResult != 0 || results > static_cast<size_t>(ResultsFrom(first)))
        return false;
    m_values.resize(results * kResultBlockNames.size());
    for (size_t k = 0; k < m_values.size(); ++k) {
        const Variant& answer = reply[2 * k];
        // One answer that is not VT_I4 drops the whole block, not just that value.
        if (answer.Type() != VT_I4) {
            DropBlock();
            return false;
        }
        // A value whose read failed stays empty, so Take misses and the read goes to the core for
        // its own failure code.
        if (SUCCEEDED(answer.GetI4()))
            m_values[k] = std::move(reply[2 * k + 1]);
    }
    m_first = first;
    m_held = static_cast<int32_t>(results);
    return true;
}

bool ResultBlockCache::Take(int32_t index, std::string_view name, Variant& value)
{
    const std::optional<size_t> position = ResultBlockNameIndex(name);
    if (!position || index < m_first || index - m_first >= m_held)
        return false;
    std::optional<Variant>& held =
        m_values[static_cast<size_t>(index - m_first) * kResultBlockNames.size() + *position];
    if (!held)
        return false;
    value = std::move(*held);
    held.reset();
    return true;
}

}  // namespace zb
