/*
 * Keeps a candidate list and a no-repetition pool copied from it, whose live part ends at
 * m_lastIndex. indexFor maps a random number onto 0 to m_lastIndex, and pickFromPool stores that
 * position in m_pickIndex, which picked, removePicked and commitPicked read, so a pool pick must
 * come first. Removals move the last live candidate into the freed slot, and counters throw on
 * overflow instead of wrapping.
 */
#include "draw_state.h"

#include "checked_int.h"
#include "entries/entry_key.h"
#include "entries/entry_list.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace draw {

void DrawState::load(std::u16string_view text)
{
    const std::vector<std::u16string_view> list = entries::SplitEntries(text);
    std::vector<std::u16string> candidates;
    candidates.reserve(list.size());
    for (const std::u16string_view entry : list) {
        // A blank line would win as an empty result that names nobody.
        if (!entries::isBlankEntry(entry))
            candidates.emplace_back(entry);
    }
    // The cast below needs the count to fit 32 bits; with no candidates, m_lastIndex becomes -1.
    if (candidates.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::overflow_error("candidate count does not fit 32 bits");
    m_lastIndex = checkedSub(static_cast<std::int32_t>(candidates.size()), 1);
    m_allEntries = std::move(candidates);
    // A copy, so drawing the pool down leaves allEntries whole for pickFromAll.
    m_pool = m_allEntries;
}

void DrawState::commitPicked(const std::function<void(const Result &result)> &record)
{
    record(Result{m_resultNo, picked(), true});
    advanceNumbering();
    removePicked();
}

void DrawState::advanceNumbering()
{
    m_resultNo = checkedAdd(m_resultNo, 1);
}

void DrawState::resumeNumbering(std::size_t count)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::overflow_error("result count does not fit 32 bits");
    // A count of exactly the 32-bit maximum passes the check above but throws here.
    m_resultNo = checkedAdd(static_cast<std::int32_t>(count), 1);
}

std::int32_t DrawState::indexFor(double r) const
{
    if (!(r >= 0.0 && r < 1.0))
        throw std::domain_error("random number outside [0, 1)");
    // With lastIndex 4 and r 0.73: floor(0.73 * 5) = floor(3.65) = 3.
    const double scaled = std::floor(r * (static_cast<double>(m_lastIndex) + 1.0));
    // An empty pool (lastIndex -1) gives scaled 0, which is above -1, so it throws.
    if (scaled < 0.0 || scaled > static_cast<double>(m_lastIndex))
        throw std::out_of_range("no candidate to pick");
    return static_cast<std::int32_t>(scaled);
}

const std::u16string &DrawState::pickFromAll(double r) const
{
    return m_allEntries.at(static_cast<std::size_t>(indexFor(r)));
}

const std::u16string &DrawState::pickFromPool(double r)
{
    m_pickIndex = indexFor(r);
    return m_pool.at(static_cast<std::size_t>(m_pickIndex));
}

const std::u16string &DrawState::picked() const
{
    // After removePicked lowers lastIndex, a pickIndex left above it is refused.
    if (m_pickIndex < 0 || m_pickIndex > m_lastIndex)
        throw std::out_of_range("pick index outside the pool");
    return m_pool.at(static_cast<std::size_t>(m_pickIndex));
}

void DrawState::removePicked()
{
    if (m_pickIndex < 0 || m_pickIndex > m_lastIndex)
        throw std::out_of_range("pick index outside the pool");
    // Pool [a, b, c] with pick 0: c is copied into slot 0, lastIndex falls to 1, and slot 2 keeps
    // a stale c.
    if (m_pickIndex != m_lastIndex)
        m_pool.at(static_cast<std::size_t>(m_pickIndex)) = m_pool.at(static_cast<std::size_t>(m_lastIndex));
    m_lastIndex = checkedSub(m_lastIndex, 1);
}

void DrawState::removeWinners(const std::vector<std::u16string_view> &winners)
{
    // How many more candidates each key still has to lose.
    std::unordered_map<std::u16string, std::size_t> owed;
    owed.reserve(winners.size());
    for (const std::u16string_view winner : winners)
        ++owed[entries::entryKey(winner)];
    // From the top down, so that the candidate moved into a freed slot has
    // already been looked at.
    for (std::int32_t index = m_lastIndex; index >= 0 && !owed.empty(); --index) {
        const auto slot = static_cast<std::size_t>(index);
        const auto debt = owed.find(entries::entryKey(m_pool.at(slot)));
        if (debt == owed.end())
            continue;
        if (--debt->second == 0)
            owed.erase(debt);
        // Pool [a, b, a] with winners [a]: index 2 matches and needs no move, lastIndex becomes 1,
        // and the loop ends with nothing owed.
        if (index != m_lastIndex)
            m_pool.at(slot) = m_pool.at(static_cast<std::size_t>(m_lastIndex));
        m_lastIndex = checkedSub(m_lastIndex, 1);
    }
}

bool hasCandidates(std::u16string_view text)
{
    // CR and LF are White_Space themselves, so the whole text is blank
    // exactly when every one of its entries is.
    return !entries::isBlankEntry(text);
}

} // namespace draw
