#include "command_button.h"

#include "form.h"

#include <QKeyEvent>

namespace forms {

namespace {

// Space as the toolkit takes it, with any modifiers; Enter without any.
bool isClickKey(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Space)
        return true;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

CommandButton::CommandButton(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect)
    : QPushButton(caption, parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(*event)) {
        // At the press, not the release as the toolkit clicks on Space: a
        // release may turn out to be a held key's repeat.
        if (PressActs(*this, *event))
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent *event)
{
    if (isClickKey(*event)) {
        event->accept();
        return;
    }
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
