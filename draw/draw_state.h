#pragma once

// The draw window's state: the candidates of the last load, the pool of
// candidates not yet drawn (no-repetition mode), the number of the next
// result and the pool position of the candidate on display. The window's
// handlers decide when each operation runs; this class keeps the numbers
// and arrays consistent and checks every index and counter.

#include "results.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace draw {

class DrawState
{
public:
    // Fills allEntries and pool with the candidates of `text` (CR LF
    // separated): its entries that are not blank, in list order, repeated
    // ones each in its own slot. lastIndex becomes their highest index, -1
    // when there is none. resultNo and pickIndex are left alone.
    void load(std::u16string_view text);

    void resetNumbering() { m_resultNo = 1; }
    // resultNo + 1; throws std::overflow_error past the 32-bit maximum.
    void advanceNumbering();
    // After `count` result lines came back into an empty result list, which
    // numbers its lines 1 to count: resultNo becomes count + 1. Throws
    // std::overflow_error past the 32-bit maximum.
    void resumeNumbering(std::size_t count);

    // No candidate left in play: the pool is drawn empty, or the list held none.
    [[nodiscard]] bool exhausted() const { return m_lastIndex < 0; }

    // Int(r * (lastIndex + 1)) for 0 <= r < 1: an index from 0 to lastIndex.
    [[nodiscard]] std::int32_t indexFor(double r) const;

    // A rolling tick with repetition allowed: the entry at indexFor(r).
    [[nodiscard]] const std::u16string &pickFromAll(double r) const;
    // A rolling tick without repetition: remembers the pool position in
    // pickIndex and returns the candidate there.
    const std::u16string &pickFromPool(double r);
    // The candidate that the last pickFromPool chose.
    [[nodiscard]] const std::u16string &picked() const;
    // Takes the picked candidate out of the pool in constant time: the last
    // candidate in play moves into its slot and lastIndex falls by one.
    void removePicked();
    // A stop without repetition: hands `record` the result of the picked
    // candidate under the current number, then moves the number on, then
    // takes the candidate out of the pool. Numbering before the removal
    // means an overflow aborts the stop before the pool changes.
    void commitPicked(const std::function<void(const Result &result)> &record);
    // Takes one candidate in play out of the pool for each of `winners`,
    // one whose key (entries::entryKey) is the winner's, so that winners
    // brought back are not drawn again. A winner with no such candidate left
    // takes nothing; of several such candidates any one goes. Linear in the
    // pool and the winners.
    void removeWinners(const std::vector<std::u16string_view> &winners);

    [[nodiscard]] const std::vector<std::u16string> &allEntries() const { return m_allEntries; }
    [[nodiscard]] const std::vector<std::u16string> &pool() const { return m_pool; }
    [[nodiscard]] std::int32_t lastIndex() const { return m_lastIndex; }
    [[nodiscard]] std::int32_t resultNo() const { return m_resultNo; }
    [[nodiscard]] std::int32_t pickIndex() const { return m_pickIndex; }

private:
    std::vector<std::u16string> m_allEntries;
    std::vector<std::u16string> m_pool; // 0..lastIndex: not drawn yet; above: stale copies
    std::int32_t m_lastIndex = 0;
    std::int32_t m_resultNo = 0;
    std::int32_t m_pickIndex = 0;
};

// Whether `text` holds a candidate: an entry that is not blank.
[[nodiscard]] bool hasCandidates(std::u16string_view text);

} // namespace draw
