#include "command_button.h"

#include "remote_keys.h"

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
    if (IsRemoteKey(*event)) {
        event->accept();
        if (IsRemoteNext(*event) && !event->isAutoRepeat())
            emit RemoteNext();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once, as Space does.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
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
