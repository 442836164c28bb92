#include "check_box.h"

#include "button_keys.h"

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

// Space presses the option; Return and Enter do not.
void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (!takeButtonPress(*this, *event, {KeyRole::Press}, [this] { emit remoteNext(); }))
        QCheckBox::keyPressEvent(event);
}

void CheckBox::keyReleaseEvent(QKeyEvent *event)
{
    if (!takeButtonRelease(*event, {KeyRole::Press}))
        QCheckBox::keyReleaseEvent(event);
}

} // namespace forms
