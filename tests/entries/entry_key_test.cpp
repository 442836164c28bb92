/*
 * Checks how a raw entry becomes its comparison key: `entryKey`, `isBlankEntry` and
 * `appendEntryKey` are tested against a hand-written table and against `reference::Key`. They are
 * also run on each listed code point alone, doubled, at the ends of a name and inside one. The
 * three range tests `isWhiteSpace`, `isDefaultIgnorable` and `mayBeginIgnorable` are compared with
 * the reference lists over their whole input range. Both the table and the oracle must agree, so a
 * mistake in either one shows up as a failure.
 */
#include "entries/entry_key.h"

#include <gtest/gtest.h>

#include <string>

#include "code_points.h"
#include "test_text.h"
#include "tests/support/reference_rules.h"

namespace {

using entries::testing::CodePointCase;
using entries::testing::Escape;
using entries::testing::Kind;
using namespace std::string_view_literals;

// One table row: `name` becomes the test name, `entry` is the raw text, and `key` is the expected
// key after default-ignorable code points are left out anywhere and White_Space is then trimmed
// from both ends.
struct KeyCase
{
    const char *name;
    std::u16string_view entry;
    std::u16string_view key;

    friend void PrintTo(const KeyCase &c, std::ostream *os) { *os << Escape(c.entry); }
};

const KeyCase kKeyCases[] = {
    {"Empty", u"", u""},
    {"PlainName", u"张三", u"张三"},
    {"SpaceAfter", u"张三 ", u"张三"},
    {"IdeographicSpaceBefore", u"　张三", u"张三"},
    {"MixedWhiteSpaceBothEnds", u"\t \u00A0Anna Lee\u2003\u3000\r", u"Anna Lee"},
    {"InnerWhiteSpaceKept", u"Anna \t Lee", u"Anna \t Lee"},
    {"SpacesOnly", u"   ", u""},
    {"EveryKindOfWhiteSpace",
     u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029"
     u"\u202F\u205F\u3000",
     u""},
    {"LoneCrAndLfAtEnds", u"\nA\r", u"A"},
    {"SingleUnitName", u" x ", u"x"},
    {"NulIsShown", u" \0 "sv, u"\0"sv},
    {"EmojiPairKept", u" \xD83D\xDE00 ", u"\xD83D\xDE00"},
    // What a paste from a web page or a chat list brings along.
    {"ZeroWidthSpaceAfter", u"张三\u200B", u"张三"},
    {"ByteOrderMarkBefore", u"\uFEFF张三", u"张三"},
    {"SoftHyphenInside", u"Anna\u00ADLee", u"AnnaLee"},
    {"WordJoinerInside", u"张\u2060三", u"张三"},
    {"DirectionMarksAround", u"\u202B\u200F张三\u202C", u"张三"},
    {"InvisibleCharactersOnly", u"\u200B\uFEFF\u2060\u00AD\u3164\U000E0020", u""},
    {"InvisibleCharactersAndWhiteSpaceOnly", u" \u200B\u3000\uFEFF\t", u""},
    // Left out first, then trimmed: White_Space behind an invisible
    // character is at the end all the same.
    {"WhiteSpaceBehindInvisibleTrimmed", u"\uFEFF 张三 \u200B", u"张三"},
    {"WhiteSpaceBetweenInvisiblesTrimmed", u"张三\u200B \u200B\u3000", u"张三"},
    {"InnerWhiteSpaceNextToInvisibleKept", u"Anna\u200B Lee", u"Anna Lee"},
    // Emoji sequences lose their joiners and presentation selectors.
    {"FamilyJoinedByZeroWidthJoiners", u"👨\u200D👩\u200D👧", u"👨👩👧"},
    {"HeartWithEmojiPresentation", u"李四❤\uFE0F", u"李四❤"},
    {"KeycapSequence", u"1\uFE0F\u20E3", u"1\u20E3"},
    {"RainbowFlagSequence", u"🏳\uFE0F\u200D🌈", u"🏳🌈"},
    {"SkinToneModifierKept", u"👍🏽", u"👍🏽"},
    {"SubdivisionFlagLosesItsTags", u"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", u"🏴"},
    // Surrogates: a pair is one code point; a half alone is shown.
    {"LoneHighHalfOfATagKept", u"张三\xDB40", u"张三\xDB40"},
    {"LoneLowHalfOfATagKept", u"\xDC01张三", u"\xDC01张三"},
    {"HalvesOfATagInReverseKept", u"\xDC01\xDB40", u"\xDC01\xDB40"},
    {"LoneHighBeforeATag", u"\xDB40\xDB40\xDC01", u"\xDB40"},
    {"TagBeforeALoneLow", u"\xDB40\xDC01\xDC01", u"\xDC01"},
    {"HalvesAroundAnInvisibleStayHalves", u"\xD834\u200B\xDD73", u"\xD834\xDD73"},
    {"HalvesAroundWhiteSpaceKept", u"\xDB40 \xDC01", u"\xDB40 \xDC01"},
    // Seen on screen, so still part of the name.
    {"CaseKept", u"Anna", u"Anna"},
    {"FullWidthLettersKept", u"\uFF21nna", u"\uFF21nna"},
    {"DecomposedAccentKept", u"Jose\u0301", u"Jose\u0301"},
    {"CombiningMarkAfterInvisibleKept", u"e\u200B\u0301", u"e\u0301"},
    {"BrailleBlankKept", u"\u2800", u"\u2800"},
};

class EntryKeyTest : public ::testing::TestWithParam<KeyCase>
{};

TEST_P(EntryKeyTest, LeavesOutInvisiblesThenTrims)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(Escape(entries::entryKey(c.entry)), Escape(c.key));
    // An entry counts as blank exactly when its key is empty, so every row checks `isBlankEntry`
    // as well.
    EXPECT_EQ(entries::isBlankEntry(c.entry), c.key.empty());
    // The oracle must agree with the hand-written table, or it proves nothing.
    EXPECT_EQ(Escape(reference::Key(c.entry)), Escape(c.key));

    // Appending keeps what was there.
    std::u16string out = u"x ";
    // The output already holds "x ", ending in a space, and that space must still be there
    // afterwards: appending must not trim or clear what the caller put in `out`.
    entries::appendEntryKey(c.entry, out);
    EXPECT_EQ(Escape(out), Escape(u"x " + std::u16string(c.key)));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

class CodePointKeyTest : public ::testing::TestWithParam<CodePointCase>
{};

char32_t CodeOf(std::u16string_view c)
{
    // A single unit is its own code point, and two units are read as a high and low surrogate
    // pair. For example, D834 DD73 gives 0x10000 + (0x34 << 10) + 0x173 = 0x1D173.
    return c.size() == 1 ? c[0] : 0x10000 + ((char32_t(c[0]) - 0xD800) << 10) + (char32_t(c[1]) - 0xDC00);
}

// The code point alone, doubled, at either end of a name and inside it.
TEST_P(CodePointKeyTest, AloneAtTheEndsAndInside)
{
    const std::u16string c(GetParam().text);
    const Kind kind = GetParam().kind;
    EXPECT_EQ(entries::isDefaultIgnorable(CodeOf(c)), kind == Kind::Ignorable);
    // `isWhiteSpace` takes a single 16-bit unit, so only code points that fit in one unit are
    // checked with it.
    if (c.size() == 1) {
        EXPECT_EQ(entries::isWhiteSpace(c[0]), kind == Kind::WhiteSpace);
    }

    const bool shown = kind == Kind::Shown;
    EXPECT_EQ(Escape(entries::entryKey(c)), Escape(shown ? c : u""));
    EXPECT_EQ(Escape(entries::entryKey(c + c)), Escape(shown ? c + c : u""));
    EXPECT_EQ(entries::isBlankEntry(c), !shown);
    EXPECT_EQ(entries::isBlankEntry(c + c + u" "), !shown);
    EXPECT_EQ(Escape(entries::entryKey(c + u"名")), Escape(shown ? c + u"名" : u"名"));
    EXPECT_EQ(Escape(entries::entryKey(u"名" + c)), Escape(shown ? u"名" + c : u"名"));
    // Inside a name only ignorables are dropped. White_Space there is inner and stays, and any
    // other code point stays too.
    EXPECT_EQ(Escape(entries::entryKey(u"名" + c + u"字")),
              Escape(kind == Kind::Ignorable ? u"名字" : u"名" + c + u"字"));
    // For White_Space c, the outer " c " and " c" are trimmed, leaving "名". For an ignorable c, it
    // is removed first, leaving "  名 ", which trims to "名".
    EXPECT_EQ(Escape(entries::entryKey(u" " + c + u" 名 " + c)), Escape(shown ? c + u" 名 " + c : u"名"));
}

INSTANTIATE_TEST_SUITE_P(CodePoints, CodePointKeyTest, ::testing::ValuesIn(entries::testing::kCodePoints),
                         [](const auto &info) { return std::string(info.param.name); });

// The range tests against the plain lists, over every unit and code point.
TEST(IsWhiteSpace, AgreesWithTheListOnEveryUnit)
{
    // The loop counter is `char32_t` so that `unit <= 0xFFFF` can become false; a `char16_t`
    // counter would wrap to 0 and loop forever.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        EXPECT_EQ(entries::isWhiteSpace(c), reference::isWhiteSpace(c)) << "U+" << std::hex << unsigned(unit);
    }
}

TEST(IsDefaultIgnorable, AgreesWithTheListOnEveryCodePoint)
{
    // `ASSERT_EQ` stops at the first mismatch instead of reporting up to 0x110000 failures.
    for (char32_t code = 0; code <= 0x10FFFF; ++code)
        ASSERT_EQ(entries::isDefaultIgnorable(code), reference::isDefaultIgnorable(code))
            << "U+" << std::hex << unsigned(code);
}

// The quick test may pass over a unit only when no ignorable code point
// starts with it.
TEST(MayBeginIgnorable, HoldsForEveryUnitThatBeginsOne)
{
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        bool begins = false;
        // A high surrogate begins an ignorable when any of the 1024 low surrogates pairs with it
        // into one. A lone low surrogate never begins a code point, so `begins` stays false for
        // it.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            for (char32_t low = 0xDC00; low <= 0xDFFF; ++low)
                begins = begins || reference::isDefaultIgnorable(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            begins = reference::isDefaultIgnorable(unit);
        }
        ASSERT_EQ(entries::mayBeginIgnorable(c), begins) << "U+" << std::hex << unsigned(unit);
    }
}

} // namespace
