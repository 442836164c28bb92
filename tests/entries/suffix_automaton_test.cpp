#include "entries/suffix_automaton.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "test_text.h"

namespace {

using entries::SuffixAutomaton;
using entries::testing::Escape;
using entries::testing::Random;

SuffixAutomaton::End AppendAll(SuffixAutomaton &automaton, SuffixAutomaton::End end, std::u16string_view text)
{
    for (const char16_t unit : text)
        end = automaton.Append(end, unit);
    return end;
}

TEST(SuffixAutomaton, StringsStayApart)
{
    SuffixAutomaton automaton(16);
    AppendAll(automaton, SuffixAutomaton::kStart, u"ab");
    AppendAll(automaton, SuffixAutomaton::kStart, u"cd");

    EXPECT_TRUE(automaton.Contains(u"ab"));
    EXPECT_TRUE(automaton.Contains(u"cd"));
    EXPECT_TRUE(automaton.Contains(u""));
    EXPECT_FALSE(automaton.Contains(u"bc"));
    EXPECT_FALSE(automaton.Contains(u"abcd"));
}

TEST(SuffixAutomaton, EarlierStringExtendedLater)
{
    SuffixAutomaton automaton(16);
    const SuffixAutomaton::End first = AppendAll(automaton, SuffixAutomaton::kStart, u"xy");
    AppendAll(automaton, SuffixAutomaton::kStart, u"yz");
    EXPECT_FALSE(automaton.Contains(u"y!"));

    automaton.Append(first, u'!');
    EXPECT_TRUE(automaton.Contains(u"xy!"));
    EXPECT_TRUE(automaton.Contains(u"y!"));
    EXPECT_FALSE(automaton.Contains(u"yz!"));
}

// A tag names one string, not the other strings of its state: "b" shares a
// state with "ab" while "b" only ever follows "a".
TEST(SuffixAutomaton, TagsNameExactStrings)
{
    SuffixAutomaton automaton(16);
    const SuffixAutomaton::End ab = AppendAll(automaton, SuffixAutomaton::kStart, u"ab");
    automaton.Tag(ab, 0);
    automaton.TagSuffixes(ab);
    AppendAll(automaton, ab, u"c");

    EXPECT_TRUE(automaton.IsTagged(u"ab", 0));
    EXPECT_FALSE(automaton.IsTagged(u"ab", 1));
    EXPECT_FALSE(automaton.IsTagged(u"b", 0));
    EXPECT_FALSE(automaton.IsTagged(u"abc", 0));
    EXPECT_TRUE(automaton.IsTaggedSuffix(u"b"));
    EXPECT_TRUE(automaton.IsTaggedSuffix(u""));
    EXPECT_FALSE(automaton.IsTaggedSuffix(u"bc"));
    EXPECT_FALSE(automaton.IsTaggedSuffix(u"a"));

    // "b" now also starts a string: the state splits, the tags must not move.
    AppendAll(automaton, SuffixAutomaton::kStart, u"bd");
    EXPECT_TRUE(automaton.IsTagged(u"ab", 0));
    EXPECT_FALSE(automaton.IsTagged(u"b", 0));
    EXPECT_TRUE(automaton.IsTaggedSuffix(u"b"));
    EXPECT_FALSE(automaton.IsTaggedSuffix(u"bd"));
}

// The strings given to an automaton and their tags, with plain answers to
// every question the automaton answers.
struct Mirror
{
    std::vector<std::u16string> strings;
    std::vector<SuffixAutomaton::End> ends;
    std::set<std::u16string> tagged[2];
    std::vector<std::u16string> suffixTagged;

    bool Contains(std::u16string_view text) const
    {
        for (const auto &s : strings) {
            if (s.find(text) != std::u16string::npos)
                return true;
        }
        return text.empty();
    }

    bool IsTaggedSuffix(std::u16string_view text) const
    {
        for (const auto &s : suffixTagged) {
            if (s.ends_with(text))
                return true;
        }
        return false;
    }

    // Append leaves a string's end where the string is the longest of its
    // state: it starts one of the strings, or two different units precede
    // it. Otherwise one unit always precedes it, and the state holds the
    // longer string too.
    bool IsEnd(std::u16string_view text) const
    {
        std::set<int> before;
        for (const auto &s : strings) {
            for (std::size_t at = s.find(text); at != std::u16string::npos; at = s.find(text, at + 1))
                before.insert(at == 0 ? -1 : s[at - 1]);
        }
        return before.count(-1) > 0 || before.size() > 1;
    }

    std::size_t LongestOccurringPrefix(std::u16string_view text) const
    {
        std::size_t n = 0;
        while (n < text.size() && Contains(text.substr(0, n + 1)))
            ++n;
        return n;
    }
};

struct RandomBuild
{
    const char *name;
    std::size_t expectedUnits;    // decides between the root's table and its hashed edges
    std::u16string_view alphabet; // empty: mostly a few letters, some any 16-bit unit
    int appends;

    friend void PrintTo(const RandomBuild &b, std::ostream *os) { *os << b.name; }
};

using namespace std::string_view_literals;

const RandomBuild kBuilds[] = {
    {"ThreeLetters", 64, u"abc", 400},
    {"ThreeLettersDenseRoot", 1 << 20, u"abc", 400},
    {"TwoLettersManyStrings", 64, u"ab", 3000},
    {"WideUnits", 64, u"", 3000},
    {"WideUnitsDenseRoot", 1 << 20, u"", 3000},
    // The ends of the unit range and a lone surrogate: U+0000 is also what
    // a free edge slot holds.
    {"BoundaryUnits", 64, u"a\x0000\xFFFF\xD800"sv, 3000},
    {"BoundaryUnitsDenseRoot", 1 << 20, u"a\x0000\xFFFF\xD800"sv, 3000},
};

class SuffixAutomatonRandom : public ::testing::TestWithParam<RandomBuild>
{};

// Strings are grown in random order, new ones started, earlier prefixes
// forked (resuming from a followed trail, as the filter does), strings and
// suffixes tagged. After each step every answer must match the plain one,
// for texts that occur, texts that only occur across two strings, prefixes,
// suffixes and random texts.
TEST_P(SuffixAutomatonRandom, AgreesWithPlainSearch)
{
    const RandomBuild &build = GetParam();
    Random r(static_cast<std::uint64_t>(build.appends) * 31 + build.expectedUnits);
    auto unit = [&]() -> char16_t {
        if (build.alphabet.empty())
            return r.Chance(70) ? static_cast<char16_t>(u'a' + r.Below(4)) : static_cast<char16_t>(r.Next());
        return build.alphabet[r.Below(build.alphabet.size())];
    };

    SuffixAutomaton automaton(build.expectedUnits);
    Mirror mirror;
    std::size_t appendCalls = 0;
    std::array<SuffixAutomaton::End, 8> trail{};
    for (int step = 0; step < build.appends; ++step) {
        const std::size_t pick = r.Below(100);
        if (mirror.strings.empty() || pick < 10) {
            mirror.strings.emplace_back();
            mirror.ends.push_back(SuffixAutomaton::kStart);
        } else if (pick < 15) {
            const std::u16string &from = mirror.strings[r.Below(mirror.strings.size())];
            const std::u16string prefix = from.substr(r.Below(from.size() + 1), r.Below(10));
            const std::size_t m = automaton.Follow(prefix, trail);
            ASSERT_EQ(m, mirror.LongestOccurringPrefix(prefix)) << Escape(prefix);
            SuffixAutomaton::End end = SuffixAutomaton::kStart;
            std::size_t done = 0;
            if (m > 0 && m <= trail.size()) {
                ASSERT_EQ(automaton.IsEndOf(trail[m - 1], m), mirror.IsEnd(prefix.substr(0, m)))
                    << Escape(prefix.substr(0, m));
                if (automaton.IsEndOf(trail[m - 1], m)) {
                    end = trail[m - 1];
                    done = m;
                }
            }
            end = AppendAll(automaton, end, std::u16string_view(prefix).substr(done));
            appendCalls += prefix.size() - done;
            mirror.strings.push_back(prefix);
            mirror.ends.push_back(end);
        } else if (pick < 20) {
            const std::size_t which = r.Below(mirror.strings.size());
            const int tag = static_cast<int>(r.Below(2));
            automaton.Tag(mirror.ends[which], tag);
            mirror.tagged[tag].insert(mirror.strings[which]);
        } else if (pick < 23) {
            const std::size_t which = r.Below(mirror.strings.size());
            automaton.TagSuffixes(mirror.ends[which]);
            mirror.suffixTagged.push_back(mirror.strings[which]);
        }
        const std::size_t which = r.Chance(60) ? mirror.strings.size() - 1 : r.Below(mirror.strings.size());
        const char16_t c = unit();
        mirror.ends[which] = automaton.Append(mirror.ends[which], c);
        mirror.strings[which] += c;
        ++appendCalls;

        std::vector<std::u16string> probes;
        const std::u16string &s = mirror.strings[r.Below(mirror.strings.size())];
        const std::size_t from = r.Below(s.size() + 1);
        probes.push_back(s.substr(from, r.Below(s.size() - from + 1)));
        probes.push_back(s.substr(0, r.Below(s.size() + 1)));
        probes.push_back(s.substr(from));
        const std::u16string &t = mirror.strings[r.Below(mirror.strings.size())];
        probes.push_back(s.substr(from) + t.substr(0, r.Below(t.size() + 1)));
        std::u16string randomText;
        for (std::size_t n = 1 + r.Below(4); n > 0; --n)
            randomText += unit();
        probes.push_back(randomText);

        for (const auto &probe : probes) {
            ASSERT_EQ(automaton.Contains(probe), mirror.Contains(probe)) << "step " << step << ", " << Escape(probe);
            for (const int tag : {0, 1}) {
                ASSERT_EQ(automaton.IsTagged(probe, tag), mirror.tagged[tag].count(probe) > 0)
                    << "step " << step << ", tag " << tag << ", " << Escape(probe);
            }
            ASSERT_EQ(automaton.IsTaggedSuffix(probe), mirror.IsTaggedSuffix(probe))
                << "step " << step << ", suffix " << Escape(probe);
        }
    }

    // Every substring of every string must be found.
    for (const auto &s : mirror.strings) {
        for (std::size_t from = 0; from < s.size(); ++from) {
            for (std::size_t n = 1; from + n <= s.size() && n <= 12; ++n)
                ASSERT_TRUE(automaton.Contains(s.substr(from, n))) << Escape(s.substr(from, n));
        }
    }
    // Each append adds at most two states, the root aside.
    EXPECT_LE(automaton.StateCount(), 1 + 2 * appendCalls);
}

INSTANTIATE_TEST_SUITE_P(Builds, SuffixAutomatonRandom, ::testing::ValuesIn(kBuilds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
