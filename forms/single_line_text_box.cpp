#include "single_line_text_box.h"

#include <limits>

namespace forms {

SingleLineTextBox::SingleLineTextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QLineEdit(parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setMaxLength(std::numeric_limits<int>::max());
}

void SingleLineTextBox::setText(const QString &text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

} // namespace forms
