#pragma once

// The program's keyboard: every key press and release the program
// receives, followed once for all its windows (HeldKeys), so that a control
// can tell a new press from the repeats of a key held down, even when the
// focus moved to another control or window while the key was down. When the
// program loses the keyboard, every key counts as released: its release
// goes to the program that has the keyboard then.
//
// The program makes one with its main window, owned by the application.

#include "held_keys.h"

#include <QObject>

class QGuiApplication;
class QKeyEvent;

namespace forms {

class Keyboard : public QObject
{
    Q_OBJECT

public:
    // Follows the keys of `application`, which owns it; Keyboard::pressActs
    // answers from the first one made.
    explicit Keyboard(QGuiApplication &application);

    // Whether `event`, a press that reaches a control, acts: false for the
    // repeats of a key held down. With no Keyboard made, unless the toolkit
    // marked it a repeat.
    [[nodiscard]] static bool pressActs(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool acts(const QKeyEvent &event) const;

    HeldKeys m_keys;
    // The last key event recorded: the filter sees an event again at each
    // parent it is passed on to.
    const QEvent *m_lastEvent = nullptr;
    int m_lastType = 0;
    int m_lastKey = 0;
    quint64 m_lastTime = 0;
    bool m_lastRepeat = false;
    bool m_lastPressActs = true;
};

} // namespace forms
