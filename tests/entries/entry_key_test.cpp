#include "entries/entry_key.h"

#include <gtest/gtest.h>

#include <string>

#include "test_text.h"
#include "tests/support/reference_rules.h"

namespace {

using entries::testing::Escape;
using namespace std::string_view_literals;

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
    {"ZeroWidthSpaceIsNotWhiteSpace", u"\u200B张三\u200B", u"\u200B张三\u200B"},
    {"ByteOrderMarkIsNotWhiteSpace", u"\uFEFF", u"\uFEFF"},
    {"NulIsNotWhiteSpace", u" \0 "sv, u"\0"sv},
    {"SurrogatesAreNotWhiteSpace", u" \xD83D\xDE00 ", u"\xD83D\xDE00"},
};

class EntryKeyTest : public ::testing::TestWithParam<KeyCase>
{};

TEST_P(EntryKeyTest, TrimsWhiteSpaceAtTheEndsOnly)
{
    const KeyCase &c = GetParam();
    const std::u16string_view key = entries::EntryKey(c.entry);
    EXPECT_EQ(Escape(key), Escape(c.key));
    EXPECT_EQ(entries::IsBlankEntry(c.entry), c.key.empty());
    // A view into the entry, not a copy.
    if (!key.empty()) {
        EXPECT_GE(key.data(), c.entry.data());
        EXPECT_LE(key.data() + key.size(), c.entry.data() + c.entry.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The range tests of IsWhiteSpace against the plain list, over every unit.
TEST(IsWhiteSpace, AgreesWithTheListOnEveryUnit)
{
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        EXPECT_EQ(entries::IsWhiteSpace(c), reference::IsWhiteSpace(c)) << "U+" << std::hex << unsigned(unit);
    }
}

} // namespace
