#pragma once

// A check box whose Value is 0 (unchecked) or 1 (checked); a user's click
// toggles it and then raises Click. Space toggles it at the press, and a
// held Space once (see button_keys.h). A presentation remote's keys
// (KeyRole) never move the focus; its "next" raises remoteNext.

#include "extent.h"

#include <QCheckBox>

namespace forms {

class CheckBox : public QCheckBox, public Extent
{
    Q_OBJECT

public:
    CheckBox(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect);

    [[nodiscard]] int Value() const { return isChecked() ? 1 : 0; }

signals:
    void Click();
    void remoteNext();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace forms
