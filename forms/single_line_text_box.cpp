#include "single_line_text_box.h"

#include "strings.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

SingleLineTextBox::SingleLineTextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QLineEdit(parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &SingleLineTextBox::refit);
}

void SingleLineTextBox::setText(const QString &text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void SingleLineTextBox::fitFont(const QFont &largest)
{
    m_largest = largest;
    m_fitted = true;
    refit();
}

int SingleLineTextBox::lineRoom() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins()).height();
}

int SingleLineTextBox::lineHeight(const QFont &font, const QString &text)
{
    // The box centres the taller of the font's line and the text's ink.
    const QFontMetrics metrics(font);
    return std::max(metrics.height(), metrics.boundingRect(text).height());
}

void SingleLineTextBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    refit();
}

void SingleLineTextBox::refit()
{
    if (!m_fitted)
        return;
    const int room = lineRoom();
    // Measured over what the box can show, not a line of a million units.
    const QString line = displayPrefix(text(), kDisplayLimit);
    const qreal largest = m_largest.pointSizeF();
    const auto fits = [&](qreal points) {
        QFont font = m_largest;
        font.setPointSizeF(points);
        return lineHeight(font, line) <= room;
    };
    constexpr qreal kStep = 0.25;
    constexpr qreal kSmallest = 1;
    qreal points = largest;
    if (!fits(points)) {
        // Line heights grow with the size: start from the proportional
        // guess and settle on the quarter point.
        const int height = lineHeight(m_largest, line);
        points = std::max(kSmallest, std::min(std::floor(largest * room / height / kStep) * kStep, largest - kStep));
        while (points > kSmallest && !fits(points))
            points -= kStep;
        while (points + kStep < largest && fits(points + kStep))
            points += kStep;
    }
    QFont font = m_largest;
    font.setPointSizeF(points);
    if (font != this->font())
        setFont(font);
}

} // namespace forms
