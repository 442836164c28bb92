/*
 * Converts line breaks both ways around a QPlainTextEdit: every way in, setText and paste, turns
 * them into LF, and Text turns the document's paragraph separators into CR LF.
 */
#include "text_box.h"

#include <QMimeData>
#include <QTextDocument>

namespace forms {

TextBox::TextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QPlainTextEdit(parent), Extent(*this, rect)
{
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

QString TextBox::Text() const
{
    // toRawText, unlike toPlainText, keeps non-breaking spaces as they are;
    // the document separates its lines with U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void TextBox::setText(const QString &text)
{
    setPlainText(ToBoxLineBreaks(text));
}

bool TextBox::IsEmpty() const
{
    return document()->isEmpty();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        insertPlainText(ToBoxLineBreaks(source->text()));
}

QString ToBoxLineBreaks(const QString &text)
{
    QString result = text;
    // CR LF goes first: "a\r\nb" then becomes "a\nb", where replacing lone CRs first would give
    // two breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace forms
