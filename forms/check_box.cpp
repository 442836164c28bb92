#include "check_box.h"

namespace forms {

CheckBox::CheckBox(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect)
    : QCheckBox(caption, parent),
      Extent(*this, rect)
{
    setObjectName(name);
    // clicked, unlike toggled, comes from the user only: after the toggle.
    connect(this, &QCheckBox::clicked, this, &CheckBox::Click);
}

} // namespace forms
