/*
 * Measures advances lazily and caches them in two 65536-entry tables by UTF-16 code unit, plus a
 * hash by code point for supplementary characters. measure fills m_basic and, for plain
 * characters, m_plain; plainWidth reads m_plain alone, so it only knows characters measured
 * before. width and column walk advance across a range.
 */
#include "char_advances.h"

#include <QFontMetricsF>

#include <limits>

namespace forms {

namespace {

// Controls, surrogates and line or paragraph separators stay out of m_plain, so any of them makes
// plainWidth not a number.
bool isPlain(char16_t c)
{
    switch (QChar::category(char32_t(c))) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

} // namespace

CharAdvances::CharAdvances(const QFont &font)
    : m_font(font)
{}

qreal CharAdvances::measure(QStringView text, qsizetype index) const
{
    const char16_t c = text[index].unicode();
    if (!QChar::isSurrogate(c) && c != u'\t') {
        // Allocated on first use; a negative entry means not yet measured.
        if (m_basic.empty())
            m_basic.assign(0x10000, -1.0F);
        float &cached = m_basic[c];
        if (cached < 0) {
            cached = float(QFontMetricsF(m_font).horizontalAdvance(QChar(c)));
            if (m_plain.empty())
                m_plain.assign(0x10000, std::numeric_limits<float>::quiet_NaN());
            if (isPlain(c))
                m_plain[c] = cached;
        }
        return cached;
    }
    if (c == u'\t')
        return kTabWidth;
    // A valid pair is measured as one two-unit string and cached by its code point; its whole
    // advance lands on the high half.
    if (QChar::isHighSurrogate(c) && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text[index + 1].unicode());
        const auto found = m_supplementary.constFind(code);
        if (found != m_supplementary.constEnd())
            return *found;
        const qreal measured = QFontMetricsF(m_font).horizontalAdvance(text.sliced(index, 2).toString());
        m_supplementary.insert(code, measured);
        return measured;
    }
    // The low half of a pair adds nothing, so summing advances counts the pair once.
    if (QChar::isLowSurrogate(c) && index > 0 && text[index - 1].isHighSurrogate())
        return 0;
    // A lone surrogate is drawn as a replacement glyph of some width.
    return QFontMetricsF(m_font).horizontalAdvance(QChar(QChar::ReplacementCharacter));
}

qreal CharAdvances::width(QStringView text, qsizetype end) const
{
    qreal x = 0;
    for (qsizetype i = 0; i < end; ++i)
        x += advance(text, i);
    return x;
}

float CharAdvances::plainWidth(QStringView text) const
{
    if (m_plain.empty())
        return std::numeric_limits<float>::quiet_NaN();
    // Four sums side by side, so that one addition need not wait for the
    // last; a character not plain makes a sum not a number.
    const float *const plain = m_plain.data();
    const char16_t *const units = text.utf16();
    const qsizetype size = text.size();
    float sums[4] = {0, 0, 0, 0};
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        sums[0] += plain[units[i]];
        sums[1] += plain[units[i + 1]];
        sums[2] += plain[units[i + 2]];
        sums[3] += plain[units[i + 3]];
    }
    for (; i < size; ++i)
        sums[0] += plain[units[i]];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

qsizetype CharAdvances::column(QStringView text, qreal x, qsizetype from, qreal left, qsizetype to) const
{
    if (to < 0 || to > text.size())
        to = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const qreal step = advance(text, i);
        // Zero-width steps, such as a pair's low half, are skipped, so the returned column never
        // falls inside a pair.
        if (step == 0)
            continue;
        // A column is chosen once x lies left of this character's midpoint: with left 10 and step
        // 8, x 13.9 returns i, x 14 moves on.
        if (x < left + step / 2)
            return i;
        left += step;
    }
    return to;
}

} // namespace forms
