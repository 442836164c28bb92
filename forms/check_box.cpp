#include "check_box.h"

#include "form.h"

#include <QKeyEvent>

namespace forms {

CheckBox::CheckBox(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect)
    : QCheckBox(caption, parent),
      Extent(*this, rect)
{
    setObjectName(name);
    // clicked, unlike toggled, comes from the user only: after the toggle.
    connect(this, &QCheckBox::clicked, this, &CheckBox::Click);
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        if (PressActs(*this, *event))
            click();
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void CheckBox::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QCheckBox::keyReleaseEvent(event);
}

} // namespace forms
