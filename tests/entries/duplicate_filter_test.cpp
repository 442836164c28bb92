#include "entries/duplicate_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_text.h"
#include "tests/support/reference_rules.h"

namespace {

using entries::testing::Escape;
using entries::testing::Random;

struct FilterCase
{
    const char *name;
    std::u16string_view source;
    std::u16string_view expected;

    friend void PrintTo(const FilterCase &c, std::ostream *os) { *os << Escape(c.source); }
};

const FilterCase kFilterCases[] = {
    {"EmptySource", u"", u""},
    {"SingleEntry", u"A", u"A"},
    {"ExactRepeatsDropped", u"A\r\nB\r\nA\r\nB\r\nC", u"A\r\nB\r\nC"},
    {"ShorterInsideLongerDropped", u"Anna\r\nAnn", u"Anna"},
    {"LongerAfterShorterKept", u"Ann\r\nAnna", u"Ann\r\nAnna"},
    {"ExtraWordKept", u"Anna\r\nAnna Lee", u"Anna\r\nAnna Lee"},
    {"CaseMatters", u"Anna\r\nanna", u"Anna\r\nanna"},
    {"TrailingSpaceKept", u"Anna\r\nAnna ", u"Anna\r\nAnna "},
    {"WithoutTrailingSpaceDropped", u"Anna \r\nAnna", u"Anna "},
    {"TrailingEmptyEntryDropped", u"A\r\nB\r\n", u"A\r\nB"},
    {"EmptyEntryDroppedWhenResultNotEmpty", u"A\r\n\r\nB", u"A\r\nB"},
    {"EmptyFirstEntryKept", u"\r\nA", u"\r\nA"},
    {"EmptyEntryKeptWhileResultEmpty", u"\r\n", u"\r\n"},
    {"OnlyFirstEmptyEntryAfterEmptyStart", u"\r\n\r\n\r\nX", u"\r\n\r\nX"},
    {"TrailingEmptyAfterEmptyStart", u"\r\nX\r\n", u"\r\nX"},
    {"LeadingLfMatchesSeparator", u"X\r\nY\r\n\nY", u"X\r\nY"},
    {"TrailingCrMatchesSeparator", u"X\r\nY\r\nX\r", u"X\r\nY"},
    {"LastEntryHasNoCrYet", u"X\r\nX\r", u"X\r\nX\r"},
    {"CrLfAroundEntryIsSeparators", u"X\r\nY\r\n\nY\r", u"X\r\nY\r\n\nY\r"},
    {"LfCrAroundKeptEmptyEntry", u"\r\n\r\nB\r\n\n\r", u"\r\n\r\nB"},
    {"FirstEntryHasNoLfBefore", u"AB\r\n\nA", u"AB\r\n\nA"},
    {"LoneCrInsideEntryMatches", u"A\rB\r\nA\r", u"A\rB"},
    {"ChineseSubstring", u"张伟\r\n伟\r\n张\r\n张伟明", u"张伟\r\n张伟明"},
    {"NoMatchAcrossSeparatorInsideEntry", u"AB\r\nCD\r\nBC", u"AB\r\nCD\r\nBC"},
};

class FilterTest : public ::testing::TestWithParam<FilterCase>
{};

TEST_P(FilterTest, MatchesExpected)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(Escape(entries::FilterDuplicates(c.source)), Escape(c.expected));
    // The oracle must agree with the hand-written table, or it proves nothing.
    EXPECT_EQ(Escape(reference::Filter(c.source)), Escape(c.expected));
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, FilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto &info) { return std::string(info.param.name); });

bool Differs(std::u16string_view source)
{
    return entries::FilterDuplicates(source) != reference::Filter(source);
}

// Removes pieces of a failing input while it keeps failing, so the report
// shows a case small enough to reason about. A budget of tries keeps a long
// failing input from taking forever; the seed and case index replay it.
std::u16string Shrink(std::u16string source)
{
    int budget = 3000;
    for (std::size_t chunk = source.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
        bool removed = true;
        while (removed && budget > 0) {
            removed = false;
            for (std::size_t at = 0; at + chunk <= source.size() && budget > 0; --budget) {
                std::u16string smaller = source.substr(0, at) + source.substr(at + chunk);
                if (Differs(smaller)) {
                    source = std::move(smaller);
                    removed = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return source;
}

std::string EscapeShort(std::u16string_view text)
{
    constexpr std::size_t kShown = 400;
    if (text.size() <= kShown)
        return Escape(text);
    return Escape(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " units)";
}

// Runs `count` generated sources through both implementations and reports
// the first mismatch, shrunk, with the seed and index that reproduce it.
void Differential(const char *family, std::uint64_t seed, int count, const std::function<std::u16string(Random &)> &make)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const std::u16string source = make(random);
        const std::u16string got = entries::FilterDuplicates(source);
        const std::u16string want = reference::Filter(source);
        if (got == want)
            continue;
        const std::u16string small = Shrink(source);
        ADD_FAILURE() << family << " case " << i << " (seed " << seed << ", " << source.size()
                      << " units) differs from the rule.\n"
                      << "shrunk source: " << EscapeShort(small) << "\n"
                      << "    expected: " << EscapeShort(reference::Filter(small)) << "\n"
                      << "    actual:   " << EscapeShort(entries::FilterDuplicates(small));
        return;
    }
}

std::u16string RandomUnits(Random &random, std::size_t length, std::u16string_view alphabet)
{
    std::u16string out(length, u'\0');
    for (auto &c : out)
        c = alphabet[random.Below(alphabet.size())];
    return out;
}

// Separators weigh twice as much as the other units, so entries are short
// and lone CRs and LFs sit next to real separators.
constexpr std::u16string_view kSmallAlphabet = u"\r\r\n\n ab\u4E2D";

TEST(FilterDifferential, ShortUnitSoup)
{
    Differential("unit soup", 1, 40000, [](Random &r) { return RandomUnits(r, r.Below(48), kSmallAlphabet); });
}

// Entries that are copies, pieces, or CR/LF-padded copies of what came
// before: the cases where an entry and the separators of the result collide.
std::u16string CollidingList(Random &r, std::size_t entryCount, std::u16string_view alphabet, std::size_t maxFresh)
{
    std::vector<std::u16string> list;
    std::u16string source;
    for (std::size_t i = 0; i < entryCount; ++i) {
        std::u16string entry;
        const std::size_t kind = list.empty() ? 0 : r.Below(6);
        if (kind == 0 || kind == 1) {
            entry = RandomUnits(r, r.Below(maxFresh + 1), alphabet);
        } else {
            const std::u16string &old = list[r.Below(list.size())];
            if (kind == 2) {
                entry = old;
            } else if (kind == 3) {
                const std::size_t from = old.empty() ? 0 : r.Below(old.size());
                entry = old.substr(from, r.Below(old.size() - from + 1));
            } else if (kind == 4) {
                entry = (r.Chance(50) ? u"\n" : u"") + old + (r.Chance(50) ? u"\r" : u"");
            } else {
                // A piece of the source so far: may span separators, which
                // re-splits it into several entries.
                const std::size_t from = source.empty() ? 0 : r.Below(source.size());
                entry = source.substr(from, r.Below(std::min<std::size_t>(12, source.size() - from) + 1));
            }
        }
        if (i > 0)
            source += u"\r\n";
        source += entry;
        list.push_back(std::move(entry));
    }
    return source;
}

TEST(FilterDifferential, CollidingEntries)
{
    Differential("colliding entries", 2, 25000,
                 [](Random &r) { return CollidingList(r, 1 + r.Below(24), u"\r\nab\u4E2D", 5); });
}

TEST(FilterDifferential, LongTwoLetterLists)
{
    Differential("long two-letter lists", 3, 120,
                 [](Random &r) { return CollidingList(r, 200 + r.Below(1800), u"ab\r\n", 12); });
}

TEST(FilterDifferential, LongUnitSoup)
{
    Differential("long unit soup", 4, 60,
                 [](Random &r) { return RandomUnits(r, 1000 + r.Below(20000), u"\r\n\r\nab"); });
}

std::u16string WideUnits(Random &r, std::size_t length, unsigned separatorPercent)
{
    std::u16string out(length, u'\0');
    for (auto &c : out) {
        const unsigned pick = static_cast<unsigned>(r.Below(100));
        c = pick < separatorPercent ? u'\r' : pick < 2 * separatorPercent ? u'\n' : static_cast<char16_t>(r.Next());
    }
    return out;
}

// Every 16-bit value, surrogates and U+FFFF included. The long sources make
// the root and the states near it branch on tens of thousands of units.
TEST(FilterDifferential, WideAlphabet)
{
    Differential("wide alphabet", 5, 300, [](Random &r) { return WideUnits(r, r.Below(3000), 20); });
    Differential("long wide alphabet", 6, 4, [](Random &r) { return WideUnits(r, 70000 + r.Below(50000), 1); });
}

// The units at the ends of the range and lone surrogates, which a table
// indexed by unit or a packed key could mishandle; U+0000 is also what an
// unused edge slot holds.
TEST(FilterDifferential, BoundaryUnits)
{
    using namespace std::string_view_literals;
    constexpr std::u16string_view alphabet = u"\x0000\xFFFF\xD800\xDFFF\r\n\r\na"sv;
    static_assert(alphabet.size() == 9);
    Differential("boundary units", 8, 20000, [&](Random &r) { return RandomUnits(r, r.Below(40), alphabet); });
    Differential("long boundary lists", 9, 40,
                 [&](Random &r) { return CollidingList(r, 500 + r.Below(1500), alphabet, 12); });
}

// Lists like the real ones: short names from a small pool of characters,
// many repeats and names inside longer names, a stray CR or LF now and then.
TEST(FilterDifferential, NameLists)
{
    Differential("name lists", 10, 30, [](Random &r) {
        return CollidingList(r, 1000 + r.Below(4000), u"\u5F20\u738B\u674E\u4F1F\u82B3\u660E\u534E\u5A1F Ab\r\n", 4);
    });
}

// A few dozen units from anywhere in the 16-bit range and long lists of
// repeated and overlapping entries: deep states with many branches.
TEST(FilterDifferential, LongListsOverScatteredUnits)
{
    Differential("long lists, scattered units", 7, 6, [](Random &r) {
        std::u16string alphabet = u"\r\n";
        for (int i = 0; i < 40; ++i)
            alphabet += static_cast<char16_t>(r.Next());
        return CollidingList(r, 3000 + r.Below(2000), alphabet, 60);
    });
}

} // namespace
