#pragma once

// A single-line text box: the user can edit it; the program writes it.

#include "extent.h"

#include <QLineEdit>

namespace forms {

class SingleLineTextBox : public QLineEdit, public Extent
{
    Q_OBJECT

public:
    SingleLineTextBox(QWidget *parent, const QString &name, const TwipsRect &rect);

    [[nodiscard]] QString Text() const { return text(); }
};

} // namespace forms
