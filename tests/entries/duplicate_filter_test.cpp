#include "entries/duplicate_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "code_points.h"
#include "test_text.h"
#include "tests/support/reference_rules.h"

namespace {

using entries::testing::CodePointCase;
using entries::testing::Escape;
using entries::testing::Kind;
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
    {"InvisibleCharactersDoNotCount", u"张三\r\n张三\u200B\r\n\uFEFF张三\r\n张\u2060三\r\n李四", u"张三\r\n李四"},
    {"FirstKeptWithItsInvisibleCharacters", u"\uFEFF张三\r\n李四\r\n张三\r\n李四\u200B", u"\uFEFF张三\r\n李四"},
    {"InvisibleOnlyLinesGiveNothing", u"\u200B\r\n\uFEFF\r\n \u2060\u3000\r\n\U000E0001", u""},
    {"InvisibleOnlyLinesDropped", u"\u200B\r\n张三\r\n\u00AD \r\n李四", u"张三\r\n李四"},
    {"LongKeyFromSourceThenRewritten", u"Anna Lee\r\nAnna\u200B Lee\r\n\uFEFFAnna Lee \u200B", u"Anna Lee"},
    {"LongKeyRewrittenThenFromSource", u"Anna\u200B Lee\r\nAnna Lee\r\nAnna Lee\u2060", u"Anna\u200B Lee"},
    {"LongKeysRewrittenAlike", u"\u200BAnna Lee\r\nAnna\u00AD Lee\r\nAnna\u00ADLee", u"\u200BAnna Lee\r\nAnna\u00ADLee"},
    {"ShortKeysRewritten", u"张\u200D三\r\n张三\r\n\u200B张\r\n张", u"张\u200D三\r\n\u200B张"},
    {"ManyRewrittenKeys", u"a\u200Bbcd\r\nab\u200Bcde\r\nabc\u200Bdef\r\nabcd\r\nabcde\r\nabcdef\r\nabcd\u200Be",
     u"a\u200Bbcd\r\nab\u200Bcde\r\nabc\u200Bdef"},
    {"ShownHighHalfNoInvisibleAfterAll", u"𝄞𝄞𝄞\r\n𝄞𝄞𝄞 \r\n𝄞𝄞\r\n\u200B𝄞𝄞", u"𝄞𝄞𝄞\r\n𝄞𝄞"},
    {"EmojiJoinersDoNotCount", u"👨\u200D👩\u200D👧\r\n👨👩👧\r\n❤\uFE0F\r\n❤", u"👨\u200D👩\u200D👧\r\n❤\uFE0F"},
    {"LoneHalvesOfATagCount",
     u"A\xDB40\r\nA\r\n\xDC01"
     u"A\r\nA\U000E0001",
     u"A\xDB40\r\nA\r\n\xDC01"
     u"A"},
    {"FullWidthAndHalfWidthDiffer", u"Anna\r\n\uFF21nna\r\nＡｎｎａ", u"Anna\r\n\uFF21nna\r\nＡｎｎａ"},
    {"ComposedAndDecomposedDiffer", u"Jos\u00E9\r\nJose\u0301", u"Jos\u00E9\r\nJose\u0301"},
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
    return entries::filterDuplicates({exact.data(), exact.size()});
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

class FilterCodePointTest : public ::testing::TestWithParam<CodePointCase>
{};

// The code point before, after and on both sides of a name that was kept
// first, then alone and doubled, then inside a name. White_Space only
// counts inside, an ignorable code point nowhere; any other makes a
// different name.
TEST_P(FilterCodePointTest, AtTheEndsAndInside)
{
    const std::u16string c(GetParam().text);
    const std::vector<std::u16string> source
        = {u"名", c + u"名", u"名" + c, c + u"名" + c, c, c + c, u"名" + c + u"字", u"名字"};
    std::u16string joined;
    for (const std::u16string &entry : source)
        joined += (joined.empty() ? u"" : u"\r\n") + entry;

    std::vector<std::u16string> kept;
    switch (GetParam().kind) {
    case Kind::WhiteSpace:
        kept = {u"名", u"名" + c + u"字", u"名字"};
        break;
    case Kind::Ignorable:
        kept = {u"名", u"名" + c + u"字"};
        break;
    case Kind::Shown:
        kept = source;
        break;
    }
    std::u16string expected;
    for (const std::u16string &entry : kept)
        expected += (expected.empty() ? u"" : u"\r\n") + entry;

    EXPECT_EQ(Escape(Filtered(joined)), Escape(expected));
    EXPECT_EQ(Escape(reference::Filter(joined)), Escape(expected));
}

INSTANTIATE_TEST_SUITE_P(CodePoints, FilterCodePointTest, ::testing::ValuesIn(entries::testing::kCodePoints),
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

// Invisible characters, and the halves of two invisible code points beyond
// the Basic Multilingual Plane (U+E0001, U+1D173), which meet as pairs or
// stay lone halves.
constexpr std::u16string_view kInvisible = u"\u200B\uFEFF\u00AD\u2060\u200D\uFE0F\xDB40\xDC01\xD834\xDD73";

// Separators weigh twice as much as the other units, so entries are short
// and lone CRs and LFs sit next to real separators; spaces make blank
// entries and padded copies of short ones.
constexpr std::u16string_view kSmallAlphabet = u"\r\r\n\n \u3000\tab\u4E2D";

TEST(FilterDifferential, ShortUnitSoup)
{
    Differential("unit soup", 1, 40000, [](Random &r) { return RandomUnits(r, r.Below(48), kSmallAlphabet); });
}

// Entries that are copies of earlier ones as they stand, padded with
// White_Space or with invisible characters put in anywhere, pieces of them,
// blank lines, and pieces of the source that may span separators: the cases
// where keys meet.
std::u16string CollidingList(Random &r, std::size_t entryCount, std::u16string_view alphabet, std::size_t maxFresh)
{
    std::vector<std::u16string> list;
    std::u16string source;
    for (std::size_t i = 0; i < entryCount; ++i) {
        std::u16string entry;
        const std::size_t kind = list.empty() ? r.Below(2) : r.Below(8);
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
                entry = old;
                for (std::size_t k = 1 + r.Below(2); k > 0; --k)
                    entry.insert(r.Below(entry.size() + 1), 1, kInvisible[r.Below(kInvisible.size())]);
            } else if (kind == 6) {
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
        c = pick < separatorPercent ? u'\r' : pick < 2 * separatorPercent ? u'\n' : static_cast<char16_t>(r.next());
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
// side of each White_Space and default-ignorable range, which a hand-written
// range test could get wrong by one. The surrogates meet as the pairs at
// the ends of the ignorable ranges beyond the Basic Multilingual Plane, as
// pairs just outside them, or as lone halves.
TEST(FilterDifferential, BoundaryUnits)
{
    constexpr std::u16string_view alphabet
        = u"\x0000\xFFFF\xD800\xDFFF\r\n\r\na\x0008\x0009\x000D\x000E\x001F\x0020\x0021\x0084\x0085\x0086\x009F"
          u"\x00A0\x00A1\x1680\x1FFF\x2000\x200A\x200B\x2027\x2028\x2029\x202A\x202F\x205F\x2060\x3000\x3001"
          u"\x00AC\x00AD\x00AE\x034F\x061C\x115F\x1160\x17B4\x17B5\x180B\x180F\x1810\x200F\x2010\x202E\x206F"
          u"\x2070\x3164\x3165\xFDFF\xFE00\xFE0F\xFE10\xFEFF\xFFA0\xFFF0\xFFF8\xFFF9"
          u"\xD82F\xD834\xDB40\xDB43\xDB44\xDC00\xDC9F\xDCA0\xDCA3\xDD73\xDD7A\xDD7B"sv;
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

// Names pasted from web pages and chat lists: repeats with invisible
// characters before, after and inside, lines of them alone, lone halves.
TEST(FilterDifferential, InvisibleCharacters)
{
    Differential("invisible characters", 12, 3000, [](Random &r) {
        return CollidingList(r, 1 + r.Below(40), u"\u5F20\u738B\u674E Ab\u200B\uFEFF\xDB40\xDC01", 6);
    });
    Differential("long invisible lists", 13, 30, [](Random &r) {
        return CollidingList(r, 1000 + r.Below(4000), u"\u5F20\u738B\u674E\u4F1F\u82B3 A\u200B\u2060", 8);
    });
}

// Tens of thousands of different keys, from a few dozen units anywhere in
// the 16-bit range: a large table, long probe runs, keys of every length.
TEST(FilterDifferential, ManyKeysOverScatteredUnits)
{
    Differential("many keys, scattered units", 7, 6, [](Random &r) {
        std::u16string alphabet = u"\r\n ";
        for (int i = 0; i < 40; ++i)
            alphabet += static_cast<char16_t>(r.next());
        return CollidingList(r, 20000 + r.Below(40000), alphabet, 8);
    });
}

} // namespace
