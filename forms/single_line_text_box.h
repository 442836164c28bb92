#pragma once

// A single-line text box: the user can edit it; the program writes it. Text
// the program sets is shown from its first character, as a reader expects,
// not scrolled to its end where the caret of an edit would be.

#include "extent.h"

#include <QLineEdit>

namespace forms {

class SingleLineTextBox : public QLineEdit, public Extent
{
    Q_OBJECT

public:
    SingleLineTextBox(QWidget *parent, const QString &name, const TwipsRect &rect);

    [[nodiscard]] QString Text() const { return text(); }
    void setText(const QString &text);
};

} // namespace forms
