#pragma once

// The advance of each character in a font, measured once and remembered.
// Lines too long to lay out whole are measured by adding these up: an
// estimate that ignores kerning and shaping, close enough to scroll and
// place the caret in a line of a million characters. Wrapping sums them
// too, to tell without a layout that a line fits its box.

#include <QFont>
#include <QHash>
#include <QStringView>

#include <vector>

namespace forms {

class CharAdvances
{
public:
    explicit CharAdvances(const QFont &font);

    // The advance of the character starting at `index`; the second half of
    // a surrogate pair has none, the pair's advance is on the first half.
    [[nodiscard]] qreal advance(QStringView text, qsizetype index) const
    {
        const char16_t c = text[index].unicode();
        if (!QChar::isSurrogate(c) && c != u'\t' && !m_basic.empty()) {
            const float cached = m_basic[c];
            if (cached >= 0)
                return cached;
        }
        return measure(text, index);
    }
    // The width of text.first(end).
    [[nodiscard]] qreal width(QStringView text, qsizetype end) const;
    // The width of text when every character in it is a plain one, measured
    // before: not a control character, separator, tab or surrogate. Not a
    // number otherwise. Quick enough for a million lines.
    [[nodiscard]] float plainWidth(QStringView text) const;
    // The column whose left edge is nearest to x, never inside a surrogate
    // pair, searching from column `from` whose left edge is at `left`, and
    // no further than `to` (the end of the text when negative).
    [[nodiscard]] qsizetype column(QStringView text, qreal x, qsizetype from = 0, qreal left = 0,
                                   qsizetype to = -1) const;

    // Tabs are counted at the distance QTextLayout uses by default.
    static constexpr qreal kTabWidth = 80;

private:
    [[nodiscard]] qreal measure(QStringView text, qsizetype index) const;

    QFont m_font;
    // Cache of measurements; measuring does not change the font's widths.
    mutable std::vector<float> m_basic; // by UTF-16 code unit, negative until measured
    mutable std::vector<float> m_plain; // the same for plain characters, not a number for others
    mutable QHash<char32_t, qreal> m_supplementary;
};

} // namespace forms
