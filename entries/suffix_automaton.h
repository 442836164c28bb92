#pragma once

// An online suffix automaton over several strings of UTF-16 code units: it
// answers whether a text occurs inside any one of the strings added so far,
// in time proportional to the text. The strings are kept apart, so a text
// that would only occur across the boundary of two strings is not found.
//
// Besides occurrence it can tell, as fast, whether a text equals a string
// that was tagged (one of two tags), and whether it is a suffix of a string
// whose suffixes were tagged. The duplicate filter uses these to account for
// the separators around the entries without storing them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "edge_hash.h"

namespace entries {

class SuffixAutomaton
{
public:
    // Names the end of a string added so far.
    using End = std::uint32_t;

    // The end of the empty string: append to it to begin a new string.
    static constexpr End kStart = 0;

    // `expectedUnits`, the number of units likely to be appended, only
    // sizes the storage: small automata stay small, and large ones get a
    // direct table for the root, which has the most edges.
    explicit SuffixAutomaton(std::size_t expectedUnits);

    // Extends the string that ends at `end` by `unit`; returns its new end.
    // `end` is kStart or a value returned by Append. Adds at most two
    // states; throws std::length_error rather than pass 2^31 of them.
    End Append(End end, char16_t unit);

    // Whether `text` occurs in one of the strings; the empty text always does.
    [[nodiscard]] bool Contains(std::u16string_view text) const { return Walk(text) != kNone; }

    // Follows `text` from the start for as long as it occurs and returns how
    // many units that is. The states passed are left in `trail`, as many as
    // fit: trail[i] after i + 1 units.
    std::size_t Follow(std::u16string_view text, std::span<End> trail) const
    {
        std::uint32_t s = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            s = Find(s, text[i]);
            if (s == 0)
                return i;
            if (i < trail.size())
                trail[i] = s;
        }
        return text.size();
    }

    // Whether `end`, reached by following `length` units, is where Append
    // would have left that string, so that appending may go on from it. It
    // is not when the string only ever occurred after the same units.
    [[nodiscard]] bool IsEndOf(End end, std::size_t length) const { return At(end).len == length; }

    // Tags the string that ends at `end` with tag 0 or 1. Appending to it
    // later leaves the tag on the shorter string.
    void Tag(End end, int tag) { At(end).flags |= TagFlag(tag); }

    // Whether `text` is a string tagged with `tag`.
    [[nodiscard]] bool IsTagged(std::u16string_view text, int tag) const
    {
        const std::uint32_t s = Walk(text);
        // A state holds its longest string and some of that string's
        // suffixes; a tag belongs to the longest one, where Tag put it.
        return s != kNone && (At(s).flags & TagFlag(tag)) != 0 && At(s).len == text.size();
    }

    // Tags every suffix of the string that ends at `end`, the empty one
    // included.
    void TagSuffixes(End end);

    // Whether `text` is a suffix of a string passed to TagSuffixes.
    [[nodiscard]] bool IsTaggedSuffix(std::u16string_view text) const
    {
        const std::uint32_t s = Walk(text);
        return s != kNone && (At(s).flags & kSuffixTag) != 0;
    }

    [[nodiscard]] std::size_t StateCount() const { return m_stateCount; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kNoLink = kNone;

    static constexpr std::uint16_t kOverflow = 1;  // more edges in m_edges
    static constexpr std::uint16_t kSuffixTag = 2; // every string of the state
    static constexpr std::uint16_t TagFlag(int tag) { return static_cast<std::uint16_t>(4 << tag); }

    // The first two out-edges live in the state, the rest in m_edges. Most
    // states have one or two edges, and 24 bytes keep even an automaton
    // with two states per unit within budget.
    static constexpr int kInline = 2;
    struct State
    {
        std::uint32_t len;
        std::uint32_t link;
        std::uint32_t target[kInline]; // 0 marks a free slot; slots fill in order
        char16_t unit[kInline];
        char16_t head; // first edge in m_edges, when kOverflow is set
        std::uint16_t flags;
    };

    State &At(std::uint32_t s) { return m_blocks[s >> m_blockBits][s & m_blockMask]; }
    const State &At(std::uint32_t s) const { return m_blocks[s >> m_blockBits][s & m_blockMask]; }

    // The state that `text` leads to from the root, or kNone.
    [[nodiscard]] std::uint32_t Walk(std::u16string_view text) const
    {
        std::uint32_t s = 0;
        for (const char16_t unit : text) {
            s = Find(s, unit);
            if (s == 0)
                return kNone;
        }
        return s;
    }

    // The target of the edge from `s` on `unit`, or 0 (the root, which no
    // edge leads to) when there is none.
    [[nodiscard]] std::uint32_t Find(std::uint32_t s, char16_t unit) const
    {
        if (s == 0 && !m_root.empty())
            return m_root[unit];
        const State &state = At(s);
        // A free slot holds unit 0 and target 0, so matching it still says
        // "none", rightly: the slots after it and the overflow are empty too.
        for (int k = 0; k < kInline; ++k) {
            if (state.unit[k] == unit)
                return state.target[k];
        }
        if ((state.flags & kOverflow) == 0)
            return 0;
        const detail::EdgeHash::Edge *edge = m_edges.Find(s, unit);
        return edge != nullptr ? edge->target : 0;
    }

    std::uint32_t NewState();
    std::uint32_t &TargetOf(std::uint32_t s, char16_t unit);
    std::uint32_t AddIfAbsent(std::uint32_t s, char16_t unit, std::uint32_t target);
    std::uint32_t Clone(std::uint32_t q, std::uint32_t len);
    void Redirect(std::uint32_t from, char16_t unit, std::uint32_t oldTarget, std::uint32_t newTarget);

    // Blocks never move, so references to states survive new states, and
    // growing never holds two copies of the states.
    int m_blockBits;
    std::uint32_t m_blockMask;
    std::vector<std::unique_ptr<State[]>> m_blocks;
    std::size_t m_stateCount = 0;
    std::vector<std::uint32_t> m_root;
    detail::EdgeHash m_edges;
};

} // namespace entries
