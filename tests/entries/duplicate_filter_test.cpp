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
using namespace std::string_view_literals;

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
    {"SingleEntryKeptWithItsSpaces", u"  甲 ", u"  甲 "},
    {"ExactRepeatsDropped", u"A\r\nB\r\nA\r\nB\r\nC", u"A\r\nB\r\nC"},
    {"ShorterNameAfterLongerKept", u"Anna\r\nAnn", u"Anna\r\nAnn"},
    {"LongerNameAfterShorterKept", u"Ann\r\nAnna", u"Ann\r\nAnna"},
    {"NumberInsideEarlierNumberKept", u"10\r\n21\r\n1\r\n2", u"10\r\n21\r\n1\r\n2"},
    {"ChineseNameInsideLongerKept", u"李明华\r\n李明\r\n明", u"李明华\r\n李明\r\n明"},
    {"CaseMatters", u"Anna\r\nanna\r\nANNA", u"Anna\r\nanna\r\nANNA"},
    {"TrailingSpaceVariantDropped", u"张三\r\n张三 ", u"张三"},
    {"IdeographicSpaceVariantKeepsFirstAsTyped", u"　张三\r\n张三", u"　张三"},
    {"TabAndSpaceVariantsDropped", u"张三\t\r\n 张三\r\n 张三  \r\n李四", u"张三\t\r\n李四"},
    {"InnerSpacesCount", u"Anna Lee\r\nAnna  Lee\r\nAnnaLee", u"Anna Lee\r\nAnna  Lee\r\nAnnaLee"},
    {"ThreeBlankLinesGiveNothing", u"\r\n\r\n", u""},
    {"WhiteSpaceOnlyLinesGiveNothing", u" \r\n\t\r\n　\r\n\u00A0\u2003", u""},
    {"BlankLinesDroppedAnywhere", u"\r\n\r\nA\r\n \r\n\r\nB\r\n\t", u"A\r\nB"},
    {"TrailingSeparatorDropped", u"A\r\nB\r\n", u"A\r\nB"},
    {"LoneCrAndLfInsideEntriesCount", u"A\rB\r\nA\nB\r\nA\r\nA\rB", u"A\rB\r\nA\nB\r\nA"},
    {"LoneCrAndLfAtEndsAreWhiteSpace", u"A\r\n\nA\r\r\n\n\r\nB", u"A\r\nB"},
    {"CrBeforeSeparatorTrimmed", u"A\r\r\nA", u"A\r"},
    {"NoMatchAcrossSeparators", u"AB\r\nCD\r\nBC\r\nB", u"AB\r\nCD\r\nBC\r\nB"},
    {"InvisibleNonWhiteSpaceCounts", u"张三\r\n张三\u200B\r\n\uFEFF张三\r\n\u200B",
     u"张三\r\n张三\u200B\r\n\uFEFF张三\r\n\u200B"},
    {"SurrogatePairsCompareByUnits", u"😀\r\n😀 \r\n😁\r\n\xD83D", u"😀\r\n😁\r\n\xD83D"},
    {"NulIsNotWhiteSpace", u"\0\r\n\0 \r\nA\0"sv, u"\0\r\nA\0"sv},
    {"NulAtTheEndIsPartOfTheKey", u"ab\r\nab\0\r\nab\0\0\r\nab\0 "sv, u"ab\r\nab\0\r\nab\0\0"sv},
    {"RunsOfKeptEntriesAroundDrops", u"A\r\nB\r\nA\r\nC\r\nD\r\n\r\nE\r\nD\r\nF", u"A\r\nB\r\nC\r\nD\r\nE\r\nF"},
    {"LastEntryDuplicate", u"A\r\nB\r\nB", u"A\r\nB"},
    {"FirstEntryBlank", u" \r\nA\r\nA", u"A"},
};

class FilterTest : public ::testing::TestWithParam<FilterCase>
{};

// The source in memory of exactly its length, with no terminator after it,
// so that the sanitizers catch a read past its end.
std::u16string Filtered(std::u16string_view source)
{
    const std::vector<char16_t> exact(source.begin(), source.end());
    return entries::FilterDuplicates({exact.data(), exact.size()});
}

TEST_P(FilterTest, MatchesExpected)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(Escape(Filtered(c.source)), Escape(c.expected));
    // The oracle must agree with the hand-written table, or it proves nothing.
    EXPECT_EQ(Escape(reference::Filter(c.source)), Escape(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Examples, FilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct UnitCase
{
    const char *name;
    char16_t unit;
    bool whiteSpace;

    friend void PrintTo(const UnitCase &c, std::ostream *os) { *os << Escape(std::u16string(1, c.unit)); }
};

// Every White_Space code point, and the units on either side of each range
// or that look blank without being White_Space.
const UnitCase kUnitCases[] = {
    {"U0009Tab", u'\t', true},
    {"U000ALineFeed", u'\n', true},
    {"U000BLineTabulation", u'\v', true},
    {"U000CFormFeed", u'\f', true},
    {"U000DCarriageReturn", u'\r', true},
    {"U0020Space", u' ', true},
    {"U0085NextLine", u'\u0085', true},
    {"U00A0NoBreakSpace", u'\u00A0', true},
    {"U1680OghamSpaceMark", u'\u1680', true},
    {"U2000EnQuad", u'\u2000', true},
    {"U2001EmQuad", u'\u2001', true},
    {"U2002EnSpace", u'\u2002', true},
    {"U2003EmSpace", u'\u2003', true},
    {"U2004ThreePerEmSpace", u'\u2004', true},
    {"U2005FourPerEmSpace", u'\u2005', true},
    {"U2006SixPerEmSpace", u'\u2006', true},
    {"U2007FigureSpace", u'\u2007', true},
    {"U2008PunctuationSpace", u'\u2008', true},
    {"U2009ThinSpace", u'\u2009', true},
    {"U200AHairSpace", u'\u200A', true},
    {"U2028LineSeparator", u'\u2028', true},
    {"U2029ParagraphSeparator", u'\u2029', true},
    {"U202FNarrowNoBreakSpace", u'\u202F', true},
    {"U205FMediumMathematicalSpace", u'\u205F', true},
    {"U3000IdeographicSpace", u'\u3000', true},
    {"U0000Nul", u'\0', false},
    {"U0008Backspace", u'\b', false},
    {"U000EShiftOut", u'\u000E', false},
    {"U001FUnitSeparator", u'\u001F', false},
    {"U0021ExclamationMark", u'!', false},
    {"U0084", u'\u0084', false},
    {"U0086", u'\u0086', false},
    {"U00A1", u'\u00A1', false},
    {"U00ADSoftHyphen", u'\u00AD', false},
    {"U167F", u'\u167F', false},
    {"U1681", u'\u1681', false},
    {"U180EMongolianVowelSeparator", u'\u180E', false},
    {"U1FFF", u'\u1FFF', false},
    {"U200BZeroWidthSpace", u'\u200B', false},
    {"U200CZeroWidthNonJoiner", u'\u200C', false},
    {"U200DZeroWidthJoiner", u'\u200D', false},
    {"U2027", u'\u2027', false},
    {"U202A", u'\u202A', false},
    {"U202E", u'\u202E', false},
    {"U2030", u'\u2030', false},
    {"U205E", u'\u205E', false},
    {"U2060WordJoiner", u'\u2060', false},
    {"U2FFF", u'\u2FFF', false},
    {"U3001IdeographicComma", u'\u3001', false},
    {"U3164HangulFiller", u'\u3164', false},
    {"UD800HighSurrogate", u'\xD800', false},
    {"UDFFFLowSurrogate", u'\xDFFF', false},
    {"UFEFFByteOrderMark", u'\uFEFF', false},
    {"UFFFF", u'\uFFFF', false},
};

class FilterUnitTest : public ::testing::TestWithParam<UnitCase>
{};

// The unit before, after and on both sides of a name that was kept first,
// then alone and doubled, then inside a name. White_Space only counts at
// the ends; any other unit makes a different name.
TEST_P(FilterUnitTest, AtTheEndsAndInside)
{
    const std::u16string c(1, GetParam().unit);
    const std::vector<std::u16string> source
        = {u"名", c + u"名", u"名" + c, c + u"名" + c, c, c + c, u"名" + c + u"字", u"名字"};
    std::u16string joined;
    for (const std::u16string &entry : source)
        joined += (joined.empty() ? u"" : u"\r\n") + entry;

    const std::vector<std::u16string> kept = GetParam().whiteSpace
        ? std::vector<std::u16string>{u"名", u"名" + c + u"字", u"名字"}
        : std::vector<std::u16string>{u"名", c + u"名", u"名" + c, c + u"名" + c, c, c + c, u"名" + c + u"字", u"名字"};
    std::u16string expected;
    for (const std::u16string &entry : kept)
        expected += (expected.empty() ? u"" : u"\r\n") + entry;

    EXPECT_EQ(Escape(Filtered(joined)), Escape(expected));
    EXPECT_EQ(Escape(reference::Filter(joined)), Escape(expected));
}

INSTANTIATE_TEST_SUITE_P(Units, FilterUnitTest, ::testing::ValuesIn(kUnitCases),
                         [](const auto &info) { return std::string(info.param.name); });

bool Differs(std::u16string_view source)
{
    return Filtered(source) != reference::Filter(source);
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
        const std::u16string got = Filtered(source);
        const std::u16string want = reference::Filter(source);
        if (got == want)
            continue;
        const std::u16string small = Shrink(source);
        ADD_FAILURE() << family << " case " << i << " (seed " << seed << ", " << source.size()
                      << " units) differs from the rule.\n"
                      << "shrunk source: " << EscapeShort(small) << "\n"
                      << "    expected: " << EscapeShort(reference::Filter(small)) << "\n"
                      << "    actual:   " << EscapeShort(Filtered(small));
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

// White_Space of one, two and three bytes in UTF-8, CR and LF among them.
constexpr std::u16string_view kPadding = u" \t\r\n\u0085\u00A0\u2003\u3000";

// Separators weigh twice as much as the other units, so entries are short
// and lone CRs and LFs sit next to real separators; spaces make blank
// entries and padded copies of short ones.
constexpr std::u16string_view kSmallAlphabet = u"\r\r\n\n \u3000\tab\u4E2D";

TEST(FilterDifferential, ShortUnitSoup)
{
    Differential("unit soup", 1, 40000, [](Random &r) { return RandomUnits(r, r.Below(48), kSmallAlphabet); });
}

// Entries that are copies of earlier ones as they stand or padded with
// White_Space, pieces of them, blank lines, and pieces of the source that
// may span separators: the cases where keys meet.
std::u16string CollidingList(Random &r, std::size_t entryCount, std::u16string_view alphabet, std::size_t maxFresh)
{
    std::vector<std::u16string> list;
    std::u16string source;
    for (std::size_t i = 0; i < entryCount; ++i) {
        std::u16string entry;
        const std::size_t kind = list.empty() ? r.Below(2) : r.Below(7);
        if (kind == 0) {
            entry = RandomUnits(r, r.Below(maxFresh + 1), alphabet);
        } else if (kind == 1) {
            entry = RandomUnits(r, r.Below(4), kPadding);
        } else {
            const std::u16string &old = list[r.Below(list.size())];
            if (kind == 2 || kind == 3) {
                entry = old;
            } else if (kind == 4) {
                entry = RandomUnits(r, r.Below(3), kPadding) + old + RandomUnits(r, r.Below(3), kPadding);
            } else if (kind == 5) {
                const std::size_t from = old.empty() ? 0 : r.Below(old.size());
                entry = old.substr(from, r.Below(old.size() - from + 1));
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
                 [](Random &r) { return CollidingList(r, 1 + r.Below(24), u"\r\n a\u3000b\u4E2D", 5); });
}

TEST(FilterDifferential, LongTwoLetterLists)
{
    Differential("long two-letter lists", 3, 120,
                 [](Random &r) { return CollidingList(r, 200 + r.Below(1800), u"ab\r\n ", 12); });
}

TEST(FilterDifferential, LongUnitSoup)
{
    Differential("long unit soup", 4, 60,
                 [](Random &r) { return RandomUnits(r, 1000 + r.Below(20000), u"\r\n\r\n ab"); });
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

// Every 16-bit value, surrogates and U+FFFF included.
TEST(FilterDifferential, WideAlphabet)
{
    Differential("wide alphabet", 5, 300, [](Random &r) { return WideUnits(r, r.Below(3000), 20); });
    Differential("long wide alphabet", 6, 4, [](Random &r) { return WideUnits(r, 70000 + r.Below(50000), 1); });
}

// The ends of the 16-bit range, lone surrogates, and the units on either
// side of each White_Space range, which a hand-written range test could
// get wrong by one.
TEST(FilterDifferential, BoundaryUnits)
{
    constexpr std::u16string_view alphabet
        = u"\x0000\xFFFF\xD800\xDFFF\r\n\r\na\x0008\x0009\x000D\x000E\x001F\x0020\x0021\x0084\x0085\x0086\x009F"
          u"\x00A0\x00A1\x1680\x1FFF\x2000\x200A\x200B\x2027\x2028\x2029\x202A\x202F\x205F\x2060\x3000\x3001"sv;
    Differential("boundary units", 8, 20000, [&](Random &r) { return RandomUnits(r, r.Below(40), alphabet); });
    Differential("long boundary lists", 9, 40,
                 [&](Random &r) { return CollidingList(r, 500 + r.Below(1500), alphabet, 12); });
}

// Keys a few units long over units that differ from one another in a single
// bit, low or high, and lengths on either side of what fits in a table
// slot: a key packed into fewer bits than it needs would merge two names.
TEST(FilterDifferential, KeysDifferingInOneBit)
{
    constexpr std::u16string_view alphabet = u"\x0061\x0065\x0063\x0261\x8061\x0021";
    Differential("keys differing in one bit", 11, 300, [&](Random &r) {
        std::vector<std::u16string> list;
        for (std::size_t i = 0, n = 200 + r.Below(800); i < n; ++i)
            list.push_back(RandomUnits(r, 1 + r.Below(6), alphabet));
        std::u16string source;
        for (const std::u16string &entry : list)
            source += (source.empty() ? u"" : u"\r\n") + entry;
        return source;
    });
}

// Lists like the real ones: short names from a small pool of characters,
// many repeats, some with a space or tab copied along, a stray CR or LF.
TEST(FilterDifferential, NameLists)
{
    Differential("name lists", 10, 30, [](Random &r) {
        return CollidingList(r, 1000 + r.Below(4000), u"\u5F20\u738B\u674E\u4F1F\u82B3\u660E\u534E\u5A1F Ab\r\n", 4);
    });
}

// Tens of thousands of different keys, from a few dozen units anywhere in
// the 16-bit range: a large table, long probe runs, keys of every length.
TEST(FilterDifferential, ManyKeysOverScatteredUnits)
{
    Differential("many keys, scattered units", 7, 6, [](Random &r) {
        std::u16string alphabet = u"\r\n ";
        for (int i = 0; i < 40; ++i)
            alphabet += static_cast<char16_t>(r.Next());
        return CollidingList(r, 20000 + r.Below(40000), alphabet, 8);
    });
}

} // namespace
