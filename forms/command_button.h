#pragma once

// A command button placed in twips. Space, Enter, Return and keypad Enter
// click it when it has the focus, at the press, and a held key clicks once
// (see button_keys.h). Disabling it while it has the focus leaves the focus
// waiting on its window rather than handing it to the next control, which
// could be a button the user never chose. A presentation remote's keys
// (KeyRole) never move the focus; its "next" raises remoteNext, for the
// window to decide what it means.

#include "extent.h"

#include <QPushButton>

namespace forms {

class CommandButton : public QPushButton, public Extent
{
    Q_OBJECT

public:
    CommandButton(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect);

    void SetFocus() { setFocus(Qt::OtherFocusReason); }

signals:
    void remoteNext();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace forms
