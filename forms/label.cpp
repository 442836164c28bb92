/*
 * A plain-text label that keeps the full caption while showing only its display prefix; with
 * AutoSize on, it resizes to its size hint whenever the caption or the font changes, and it raises
 * Click, doubleClicked and captionChanged.
 */
#include "label.h"

#include "strings.h"

#include <QMouseEvent>

namespace forms {

Label::Label(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect, AutoSize autoSize)
    : QLabel(parent),
      Extent(*this, rect),
      m_autoSize(autoSize)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCaption(caption);
}

void Label::setCaption(const QString &caption)
{
    const bool changed = caption != m_caption;
    m_caption = caption;
    // The text is set even when unchanged, refreshing the shown prefix and the size; only a
    // different caption emits captionChanged.
    setText(displayPrefix(caption, kDisplayLimit));
    fitCaption();
    if (changed)
        emit captionChanged();
}

void Label::fitCaption()
{
    if (m_autoSize == AutoSize::On)
        setPixelSize(sizeHint());
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A new font changes the caption's size, so an auto-sized label fits itself again.
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

} // namespace forms
