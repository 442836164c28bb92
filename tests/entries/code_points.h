#pragma once

// Code points as a key treats them, for the key's and the filter's tests:
// every White_Space code point, the first and last code point of every
// default-ignorable range with those just outside it, lone surrogates, and
// shown characters next to White_Space or easily taken for it.

#include <string_view>

namespace entries::testing {

enum class Kind {
    WhiteSpace, // trimmed at the ends of a key, kept inside it
    Ignorable,  // left out of a key wherever it stands
    Shown,      // part of the key
};

struct CodePointCase
{
    const char *name;
    std::u16string_view text; // one code point: one unit, or a surrogate pair
    Kind kind;
};

inline constexpr CodePointCase kCodePoints[] = {
    // White_Space, every one.
    {"U0009Tab", u"\t", Kind::WhiteSpace},
    {"U000ALineFeed", u"\n", Kind::WhiteSpace},
    {"U000BLineTabulation", u"\v", Kind::WhiteSpace},
    {"U000CFormFeed", u"\f", Kind::WhiteSpace},
    {"U000DCarriageReturn", u"\r", Kind::WhiteSpace},
    {"U0020Space", u" ", Kind::WhiteSpace},
    {"U0085NextLine", u"\u0085", Kind::WhiteSpace},
    {"U00A0NoBreakSpace", u"\u00A0", Kind::WhiteSpace},
    {"U1680OghamSpaceMark", u"\u1680", Kind::WhiteSpace},
    {"U2000EnQuad", u"\u2000", Kind::WhiteSpace},
    {"U2001EmQuad", u"\u2001", Kind::WhiteSpace},
    {"U2002EnSpace", u"\u2002", Kind::WhiteSpace},
    {"U2003EmSpace", u"\u2003", Kind::WhiteSpace},
    {"U2004ThreePerEmSpace", u"\u2004", Kind::WhiteSpace},
    {"U2005FourPerEmSpace", u"\u2005", Kind::WhiteSpace},
    {"U2006SixPerEmSpace", u"\u2006", Kind::WhiteSpace},
    {"U2007FigureSpace", u"\u2007", Kind::WhiteSpace},
    {"U2008PunctuationSpace", u"\u2008", Kind::WhiteSpace},
    {"U2009ThinSpace", u"\u2009", Kind::WhiteSpace},
    {"U200AHairSpace", u"\u200A", Kind::WhiteSpace},
    {"U2028LineSeparator", u"\u2028", Kind::WhiteSpace},
    {"U2029ParagraphSeparator", u"\u2029", Kind::WhiteSpace},
    {"U202FNarrowNoBreakSpace", u"\u202F", Kind::WhiteSpace},
    {"U205FMediumMathematicalSpace", u"\u205F", Kind::WhiteSpace},
    {"U3000IdeographicSpace", u"\u3000", Kind::WhiteSpace},
    // Next to White_Space, or looking blank, and shown.
    {"U0000Nul", std::u16string_view(u"\0", 1), Kind::Shown},
    {"U0008Backspace", u"\b", Kind::Shown},
    {"U000EShiftOut", u"\u000E", Kind::Shown},
    {"U001FUnitSeparator", u"\u001F", Kind::Shown},
    {"U0021ExclamationMark", u"!", Kind::Shown},
    {"U0084", u"\u0084", Kind::Shown},
    {"U0086", u"\u0086", Kind::Shown},
    {"U167F", u"\u167F", Kind::Shown},
    {"U1681", u"\u1681", Kind::Shown},
    {"U1FFF", u"\u1FFF", Kind::Shown},
    {"U2027", u"\u2027", Kind::Shown},
    {"U2030", u"\u2030", Kind::Shown},
    {"U205E", u"\u205E", Kind::Shown},
    {"U2800BraillePatternBlank", u"\u2800", Kind::Shown},
    {"U2FFF", u"\u2FFF", Kind::Shown},
    {"U3001IdeographicComma", u"\u3001", Kind::Shown},
    {"UFFFF", u"\uFFFF", Kind::Shown},
    // Default_Ignorable_Code_Point: each range's ends, and what lies on
    // either side (White_Space above where a range borders on it).
    {"U00ACNotSign", u"\u00AC", Kind::Shown},
    {"U00ADSoftHyphen", u"\u00AD", Kind::Ignorable},
    {"U00AERegisteredSign", u"\u00AE", Kind::Shown},
    {"U034E", u"\u034E", Kind::Shown},
    {"U034FCombiningGraphemeJoiner", u"\u034F", Kind::Ignorable},
    {"U0350", u"\u0350", Kind::Shown},
    {"U061B", u"\u061B", Kind::Shown},
    {"U061CArabicLetterMark", u"\u061C", Kind::Ignorable},
    {"U061D", u"\u061D", Kind::Shown},
    {"U115E", u"\u115E", Kind::Shown},
    {"U115FHangulChoseongFiller", u"\u115F", Kind::Ignorable},
    {"U1160HangulJungseongFiller", u"\u1160", Kind::Ignorable},
    {"U1161", u"\u1161", Kind::Shown},
    {"U17B3", u"\u17B3", Kind::Shown},
    {"U17B4KhmerVowelInherentAq", u"\u17B4", Kind::Ignorable},
    {"U17B5KhmerVowelInherentAa", u"\u17B5", Kind::Ignorable},
    {"U17B6", u"\u17B6", Kind::Shown},
    {"U180A", u"\u180A", Kind::Shown},
    {"U180BMongolianVariationSelector", u"\u180B", Kind::Ignorable},
    {"U180EMongolianVowelSeparator", u"\u180E", Kind::Ignorable},
    {"U180F", u"\u180F", Kind::Ignorable},
    {"U1810", u"\u1810", Kind::Shown},
    {"U200BZeroWidthSpace", u"\u200B", Kind::Ignorable},
    {"U200CZeroWidthNonJoiner", u"\u200C", Kind::Ignorable},
    {"U200DZeroWidthJoiner", u"\u200D", Kind::Ignorable},
    {"U200ELeftToRightMark", u"\u200E", Kind::Ignorable},
    {"U200FRightToLeftMark", u"\u200F", Kind::Ignorable},
    {"U2010Hyphen", u"\u2010", Kind::Shown},
    {"U202ALeftToRightEmbedding", u"\u202A", Kind::Ignorable},
    {"U202ERightToLeftOverride", u"\u202E", Kind::Ignorable},
    {"U2060WordJoiner", u"\u2060", Kind::Ignorable},
    {"U2065", u"\u2065", Kind::Ignorable},
    {"U206FNominalDigitShapes", u"\u206F", Kind::Ignorable},
    {"U2070SuperscriptZero", u"\u2070", Kind::Shown},
    {"U3163", u"\u3163", Kind::Shown},
    {"U3164HangulFiller", u"\u3164", Kind::Ignorable},
    {"U3165", u"\u3165", Kind::Shown},
    {"UFDFF", u"\uFDFF", Kind::Shown},
    {"UFE00VariationSelector1", u"\uFE00", Kind::Ignorable},
    {"UFE0FVariationSelector16", u"\uFE0F", Kind::Ignorable},
    {"UFE10", u"\uFE10", Kind::Shown},
    {"UFEFE", u"\uFEFE", Kind::Shown},
    {"UFEFFByteOrderMark", u"\uFEFF", Kind::Ignorable},
    {"UFF00", u"\uFF00", Kind::Shown},
    {"UFF9F", u"\uFF9F", Kind::Shown},
    {"UFFA0HalfwidthHangulFiller", u"\uFFA0", Kind::Ignorable},
    {"UFFA1", u"\uFFA1", Kind::Shown},
    {"UFFEF", u"\uFFEF", Kind::Shown},
    {"UFFF0", u"\uFFF0", Kind::Ignorable},
    {"UFFF8", u"\uFFF8", Kind::Ignorable},
    {"UFFF9InterlinearAnnotationAnchor", u"\uFFF9", Kind::Shown},
    // Beyond the Basic Multilingual Plane, as surrogate pairs.
    {"U1BC9F", u"\U0001BC9F", Kind::Shown},
    {"U1BCA0ShorthandFormatLetterOverlap", u"\U0001BCA0", Kind::Ignorable},
    {"U1BCA3ShorthandFormatUpStep", u"\U0001BCA3", Kind::Ignorable},
    {"U1BCA4", u"\U0001BCA4", Kind::Shown},
    {"U1D172", u"\U0001D172", Kind::Shown},
    {"U1D173MusicalSymbolBeginBeam", u"\U0001D173", Kind::Ignorable},
    {"U1D17AMusicalSymbolEndPhrase", u"\U0001D17A", Kind::Ignorable},
    {"U1D17B", u"\U0001D17B", Kind::Shown},
    {"U1F600Emoji", u"\U0001F600", Kind::Shown},
    {"UDFFFF", u"\U000DFFFF", Kind::Shown},
    {"UE0000", u"\U000E0000", Kind::Ignorable},
    {"UE0001LanguageTag", u"\U000E0001", Kind::Ignorable},
    {"UE007FCancelTag", u"\U000E007F", Kind::Ignorable},
    {"UE0100VariationSelector17", u"\U000E0100", Kind::Ignorable},
    {"UE0FFF", u"\U000E0FFF", Kind::Ignorable},
    {"UE1000", u"\U000E1000", Kind::Shown},
    {"U10FFFF", u"\U0010FFFF", Kind::Shown},
    // Surrogates without their other half stand for themselves, also the
    // halves of an ignorable code point.
    {"UD800LoneHighSurrogate", u"\xD800", Kind::Shown},
    {"UDBFFLoneHighSurrogate", u"\xDBFF", Kind::Shown},
    {"UDC00LoneLowSurrogate", u"\xDC00", Kind::Shown},
    {"UDFFFLoneLowSurrogate", u"\xDFFF", Kind::Shown},
    {"UD834HighHalfOfAMusicalControl", u"\xD834", Kind::Shown},
    {"UDB40HighHalfOfATag", u"\xDB40", Kind::Shown},
    {"UDC01LowHalfOfATag", u"\xDC01", Kind::Shown},
};

} // namespace entries::testing
