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

} // namespace forms
