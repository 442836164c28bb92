#include "suffix_automaton.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace entries {

namespace {

// A 256 KiB table for the root pays off only when it is a small part of the
// whole automaton.
constexpr std::size_t kDenseRootFrom = std::size_t{1} << 16;

// Blocks of 2^8 states for tiny inputs up to 2^14 for large ones: little
// waste at either end, few block pointers.
int BlockBitsFor(std::size_t expectedUnits)
{
    return std::clamp(static_cast<int>(std::bit_width(expectedUnits)), 8, 14);
}

// State numbers stay below 2^31; an append adds at most two states.
constexpr std::size_t kMaxStates = std::size_t{1} << 31;

} // namespace

SuffixAutomaton::SuffixAutomaton(std::size_t expectedUnits)
    : m_blockBits(BlockBitsFor(expectedUnits)),
      m_blockMask((std::uint32_t{1} << m_blockBits) - 1),
      m_edges(expectedUnits)
{
    if (expectedUnits >= kDenseRootFrom)
        m_root.assign(std::size_t{1} << 16, 0);
    const std::uint32_t root = NewState();
    At(root).link = kNoLink;
}

std::uint32_t SuffixAutomaton::NewState()
{
    if (m_stateCount >= kMaxStates)
        throw std::length_error("suffix automaton: too many states");
    const auto s = static_cast<std::uint32_t>(m_stateCount);
    if ((s >> m_blockBits) == m_blocks.size())
        m_blocks.push_back(std::make_unique_for_overwrite<State[]>(std::size_t{1} << m_blockBits));
    At(s) = State{};
    ++m_stateCount;
    return s;
}

// Only for an edge known to exist.
std::uint32_t &SuffixAutomaton::TargetOf(std::uint32_t s, char16_t unit)
{
    if (s == 0 && !m_root.empty())
        return m_root[unit];
    State &state = At(s);
    for (int k = 0; k < kInline; ++k) {
        if (state.unit[k] == unit && state.target[k] != 0)
            return state.target[k];
    }
    return m_edges.Find(s, unit)->target;
}

std::uint32_t SuffixAutomaton::AddIfAbsent(std::uint32_t s, char16_t unit, std::uint32_t target)
{
    if (s == 0 && !m_root.empty()) {
        std::uint32_t &slot = m_root[unit];
        if (slot != 0)
            return slot;
        slot = target;
        return 0;
    }
    State &state = At(s);
    for (int k = 0; k < kInline; ++k) {
        if (state.target[k] == 0) {
            state.unit[k] = unit;
            state.target[k] = target;
            return 0;
        }
        if (state.unit[k] == unit)
            return state.target[k];
    }
    const char16_t next = (state.flags & kOverflow) != 0 ? state.head : unit;
    const std::uint32_t existing = m_edges.InsertIfAbsent({s, target, unit, next});
    if (existing != 0)
        return existing;
    state.head = unit;
    state.flags |= kOverflow;
    return 0;
}

// The clone takes the shorter strings of q: it keeps q's edges and suffix
// tag (suffixes of a tagged suffix are tagged suffixes too), but not the
// string tags, which belong to q's longest string.
std::uint32_t SuffixAutomaton::Clone(std::uint32_t q, std::uint32_t len)
{
    const std::uint32_t c = NewState();
    State &copy = At(c);
    copy = At(q);
    copy.len = len;
    copy.flags &= kOverflow | kSuffixTag;
    if ((copy.flags & kOverflow) == 0)
        return c;
    // The chain is re-read through lookups, as inserting may move the slots.
    for (char16_t unit = copy.head;;) {
        const detail::EdgeHash::Edge edge = *m_edges.Find(q, unit);
        m_edges.InsertIfAbsent({c, edge.target, unit, edge.next});
        if (edge.next == unit)
            break;
        unit = edge.next;
    }
    return c;
}

// Every suffix of a state with an edge on `unit` has one too, so the walk
// only stops at the first edge that leads elsewhere.
void SuffixAutomaton::Redirect(std::uint32_t from, char16_t unit, std::uint32_t oldTarget, std::uint32_t newTarget)
{
    for (std::uint32_t p = from; p != kNoLink; p = At(p).link) {
        std::uint32_t &target = TargetOf(p, unit);
        if (target != oldTarget)
            return;
        target = newTarget;
    }
}

SuffixAutomaton::End SuffixAutomaton::Append(End end, char16_t unit)
{
    const std::uint32_t len = At(end).len + 1;

    // The extended string already occurs, in some other string: reuse its
    // state if that state's longest string is this one, else split off a
    // state that does end here.
    if (const std::uint32_t q = Find(end, unit); q != 0) {
        if (At(q).len == len)
            return q;
        const std::uint32_t c = Clone(q, len);
        Redirect(end, unit, q, c);
        At(q).link = c;
        return c;
    }

    const std::uint32_t cur = NewState();
    At(cur).len = len;
    std::uint32_t p = end;
    std::uint32_t q = 0;
    for (; p != kNoLink; p = At(p).link) {
        q = AddIfAbsent(p, unit, cur);
        if (q != 0)
            break;
    }
    if (p == kNoLink) {
        At(cur).link = 0;
    } else if (At(p).len + 1 == At(q).len) {
        At(cur).link = q;
    } else {
        const std::uint32_t c = Clone(q, At(p).len + 1);
        Redirect(p, unit, q, c);
        At(q).link = c;
        At(cur).link = c;
    }
    return cur;
}

// The suffixes of a string are the strings of the states on its suffix-link
// path. A tagged state's whole path is tagged already, so each state is
// tagged once over all calls.
void SuffixAutomaton::TagSuffixes(End end)
{
    for (std::uint32_t s = end; s != kNoLink; s = At(s).link) {
        State &state = At(s);
        if ((state.flags & kSuffixTag) != 0)
            return;
        state.flags |= kSuffixTag;
    }
}

} // namespace entries
