#pragma once

// A multi-line text box. Its Text is the box's lines joined by CR LF,
// whatever line endings came in: a lone CR or LF, written by the program or
// pasted from another program, becomes a line break of the box, so reading
// it back gives CR LF there. Plain text only; fast with a million lines.

#include "extent.h"

#include <QPlainTextEdit>

namespace forms {

class TextBox : public QPlainTextEdit, public Extent
{
    Q_OBJECT

public:
    TextBox(QWidget *parent, const QString &name, const TwipsRect &rect);

    [[nodiscard]] QString Text() const;
    void setText(const QString &text);
    [[nodiscard]] bool IsEmpty() const;

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

// Line breaks in the form the box stores them: CR LF and lone CR or LF all
// become LF, the break QPlainTextEdit turns into a new line.
[[nodiscard]] QString ToBoxLineBreaks(const QString &text);

} // namespace forms
