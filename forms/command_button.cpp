#include "command_button.h"

#include "button_keys.h"

#include <QKeyEvent>

namespace forms {

CommandButton::CommandButton(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect)
    : QPushButton(caption, parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    if (!takeButtonPress(*this, *event, {KeyRole::Press, KeyRole::Enter}, [this] { emit remoteNext(); }))
        QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!takeButtonRelease(*event, {KeyRole::Press, KeyRole::Enter}))
        QPushButton::keyReleaseEvent(event);
}

bool CommandButton::focusNextPrevChild(bool next)
{
    // Qt calls this on a focused button it has just disabled, to pass the
    // focus on; the user's next key would then press whatever comes next.
    if (!isEnabled() && window()->focusWidget() == this) {
        window()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QPushButton::focusNextPrevChild(next);
}

} // namespace forms
