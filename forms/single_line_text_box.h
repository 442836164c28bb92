#pragma once

// A single-line text box: the user can edit it; the program writes it. Text
// the program sets is shown from its first character, as a reader expects,
// not scrolled to its end where the caret of an edit would be.

#include "extent.h"

#include <QFont>
#include <QLineEdit>

namespace forms {

class SingleLineTextBox : public QLineEdit, public Extent
{
    Q_OBJECT

public:
    SingleLineTextBox(QWidget *parent, const QString &name, const TwipsRect &rect);

    [[nodiscard]] QString Text() const { return text(); }
    void setText(const QString &text);

    // Shows the text in the face of `largest`, at the largest size up to its
    // own, in quarter points, whose line fits the box's height, so that no
    // glyph is cut at the top or bottom. The size follows the text's first
    // few thousand units, since a glyph of a fallback face can make its
    // line taller.
    void fitFont(const QFont &largest);

    // The height that the box gives its line, in pixels.
    [[nodiscard]] int lineRoom() const;
    // The height of the line of `text` in `font`, as the box centres it.
    [[nodiscard]] static int lineHeight(const QFont &font, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();

    QFont m_largest;
    bool m_fitted = false;
};

} // namespace forms
