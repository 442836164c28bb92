#pragma once

// A window of the program: its client area given in twips, shown modeless
// with an optional owner, unloaded once however often Unload is asked for.
// A window is loaded when it is constructed; subclasses run their own load
// steps at the end of their constructors. Unloading runs Form_Unload, hides
// the window and destroys it with its controls.
//
// Every window follows every key the program receives (HeldKeys), so that
// its controls can tell a held key's repeats from new presses even when the
// focus moved while the key was down.

#include "held_keys.h"

#include <QWidget>

class QKeyEvent;

namespace forms {

class Form : public QWidget
{
    Q_OBJECT

public:
    // The client area in twips.
    [[nodiscard]] float ScaleWidth() const;
    [[nodiscard]] float ScaleHeight() const;

    [[nodiscard]] QIcon Icon() const { return windowIcon(); }
    void setIcon(const QIcon &icon) { setWindowIcon(icon); }

    // Shows the window, centred on the screen the first time; brings it to
    // the front when it is already visible.
    void Show(QWidget *owner = nullptr);
    // A request while an unload is under way has no effect.
    void Unload();
    [[nodiscard]] bool IsUnloaded() const { return m_unloading; }

    // True while the focus waits on the window itself, where a command
    // button that was disabled while it had the focus left it.
    [[nodiscard]] bool FocusWaiting() const { return focusWidget() == this; }

    // Whether `event`, a press that reaches a control of this window, acts:
    // false for the repeats of a key held down.
    [[nodiscard]] bool pressActs(const QKeyEvent &event) const;

protected:
    // `owner` becomes the window's parent; the window stays a window of its own.
    Form(QWidget *owner, Qt::WindowFlags flags, float clientWidth, float clientHeight);

    virtual void Form_Resize() {}
    virtual void Form_Unload() {}

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centreOnScreen();

    bool m_unloading = false;
    bool m_placed = false;

    HeldKeys m_heldKeys;
    // The last key event recorded: the filter sees an event again at each
    // parent it is passed on to.
    const QEvent *m_lastKeyEvent = nullptr;
    int m_lastKeyType = 0;
    int m_lastKey = 0;
    quint64 m_lastKeyTime = 0;
    bool m_lastKeyRepeat = false;
    bool m_lastPressActs = true;
};

// Whether `event`, a press that reaches `control`, acts: as its window
// answers, or, outside the program's windows, unless it is marked a repeat.
[[nodiscard]] bool PressActs(const QWidget &control, const QKeyEvent &event);

} // namespace forms
