#include "command_button.h"

namespace forms {

CommandButton::CommandButton(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect)
    : QPushButton(caption, parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setAutoDefault(false);
}

} // namespace forms
