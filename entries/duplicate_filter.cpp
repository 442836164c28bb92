#include "duplicate_filter.h"

#include <array>

#include "entry_list.h"
#include "suffix_automaton.h"

namespace entries {

namespace {

// Position of the CR of the first separator at or after `from`, or npos.
std::size_t NextSeparator(std::u16string_view text, std::size_t from)
{
    for (std::size_t i = from; i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            return i;
    }
    return std::u16string_view::npos;
}

// Tags in the automaton.
constexpr int kLaterEntryPrefix = 0; // prefixes of kept entries after the first
constexpr int kClosedLaterEntry = 1; // kept entries after the first that a separator follows

// The states a test passed through, so that adding the entry afterwards can
// start where the test stopped instead of at the root.
struct Trail
{
    std::array<SuffixAutomaton::End, 32> states{};
    std::size_t matched = 0; // units of the entry that were found

    // Adds `entry`, tagging its prefixes when it is not the first entry;
    // returns its end.
    SuffixAutomaton::End Add(SuffixAutomaton &automaton, std::u16string_view entry, bool tagPrefixes) const
    {
        SuffixAutomaton::End end = SuffixAutomaton::kStart;
        if (tagPrefixes)
            automaton.Tag(end, kLaterEntryPrefix);
        std::size_t from = 0;
        const std::size_t m = matched;
        if (m > 0 && m <= states.size() && automaton.IsEndOf(states[m - 1], m)) {
            if (tagPrefixes) {
                for (std::size_t i = 0; i < m; ++i)
                    automaton.Tag(states[i], kLaterEntryPrefix);
            }
            end = states[m - 1];
            from = m;
        }
        for (const char16_t unit : entry.substr(from)) {
            end = automaton.Append(end, unit);
            if (tagPrefixes)
                automaton.Tag(end, kLaterEntryPrefix);
        }
        return end;
    }
};

} // namespace

// An entry holds no CR LF, so any occurrence of it in the result lies inside
// one kept entry e plus the LF before e and the CR after it. The first kept
// entry has no LF before it, and the last one no CR after it yet.
//
// The automaton holds the kept entries alone; the separator units around
// them are accounted for by tags. A non-empty entry x occurs in the result
// exactly when one of these holds:
//   x occurs in some kept e;
//   x = y CR, and y is a suffix of a kept e that a separator follows;
//   x = LF y, and y is a prefix of a kept e after the first;
//   x = LF y CR, and y is a kept e after the first that a separator follows.
// Each test costs a few walks over x, instead of a scan of the result.
std::u16string FilterDuplicates(std::u16string_view source)
{
    std::u16string result;
    std::size_t sep = NextSeparator(source, 0);
    result.reserve(source.size());
    result.assign(source.substr(0, sep));
    if (sep == std::u16string_view::npos)
        return result;

    SuffixAutomaton automaton(source.size());
    // The last kept entry goes into the automaton only once another entry
    // has to be tested against it.
    std::u16string_view pending = source.substr(0, sep);
    bool havePending = true;
    bool pendingIsFirst = true;
    Trail trail, pendingTrail;
    SuffixAutomaton::End lastEnd = SuffixAutomaton::kStart;

    while (sep != std::u16string_view::npos) {
        const std::size_t start = sep + kSeparator.size();
        sep = NextSeparator(source, start);
        const std::u16string_view entry
            = source.substr(start, sep == std::u16string_view::npos ? std::u16string_view::npos : sep - start);

        if (havePending) {
            lastEnd = pendingTrail.Add(automaton, pending, !pendingIsFirst);
            havePending = false;
        }

        bool found;
        trail.matched = 0;
        if (entry.empty()) {
            // The empty entry occurs in any non-empty result.
            found = !result.empty();
        } else {
            const std::size_t n = entry.size();
            const bool lf = entry.front() == u'\n';
            const bool cr = entry.back() == u'\r';
            trail.matched = automaton.Follow(entry, trail.states);
            found = trail.matched == n || (cr && automaton.IsTaggedSuffix(entry.substr(0, n - 1)))
                || (lf && automaton.IsTagged(entry.substr(1), kLaterEntryPrefix))
                || (lf && cr && n >= 2 && automaton.IsTagged(entry.substr(1, n - 2), kClosedLaterEntry));
        }
        if (found)
            continue;

        // The separator now follows the previous kept entry.
        automaton.TagSuffixes(lastEnd);
        if (!pendingIsFirst)
            automaton.Tag(lastEnd, kClosedLaterEntry);
        result += kSeparator;
        result += entry;
        pending = entry;
        pendingTrail = trail;
        pendingIsFirst = false;
        havePending = true;
    }
    return result;
}

} // namespace entries
