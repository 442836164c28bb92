#pragma once

// A command button placed in twips.

#include "extent.h"

#include <QPushButton>

namespace forms {

class CommandButton : public QPushButton, public Extent
{
    Q_OBJECT

public:
    CommandButton(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect);

    void SetFocus() { setFocus(Qt::OtherFocusReason); }
};

} // namespace forms
