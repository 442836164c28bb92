#pragma once

// A window of the program: its client area given in twips, shown modeless
// with an optional owner, unloaded once however often Unload is asked for.
// A window is loaded when it is constructed; subclasses run their own load
// steps at the end of their constructors. Unloading runs Form_Unload, hides
// the window and destroys it with its controls. Closing it by its close box
// or the window system asks Form_QueryUnload first, which may cancel.
//
// On Wayland a program can neither place its windows nor bring one back
// from minimised: the compositor never says that a window was minimised,
// and keeps activation to itself where it offers none (xdg-activation)
// that the toolkit can ask for. A window minimised by the program or by
// its own title bar (Qt draws that) is remembered as such until it is
// active again, and comes back by being mapped anew.

#include "unminimisable.h"

#include <QPointer>
#include <QWidget>

class QWindow;

namespace forms {

class Form : public QWidget, public Unminimisable
{
    Q_OBJECT

public:
    // The client area in twips.
    [[nodiscard]] float ScaleWidth() const;
    [[nodiscard]] float ScaleHeight() const;

    [[nodiscard]] QIcon Icon() const { return windowIcon(); }
    void setIcon(const QIcon &icon) { setWindowIcon(icon); }

    // Shows the window, centred on the screen the first time; brings it to
    // the front when it is already visible, back from minimised too.
    void Show(QWidget *owner = nullptr);
    void unminimise() override;
    // A request while an unload is under way has no effect.
    void Unload();
    [[nodiscard]] bool isUnloaded() const { return m_unloading; }

    // True while the focus waits on the window itself, where a command
    // button that was disabled while it had the focus left it.
    [[nodiscard]] bool focusWaiting() const { return focusWidget() == this; }

protected:
    // `owner` becomes the window's parent; the window stays a window of its own.
    Form(QWidget *owner, Qt::WindowFlags flags, float clientWidth, float clientHeight);

    virtual void Form_Resize() {}
    virtual void Form_Unload() {}
    // Runs when the user or the window system closes the window; setting
    // `cancel` keeps it open.
    virtual void Form_QueryUnload(bool &cancel) { Q_UNUSED(cancel); }

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void centreOnScreen();
    void followWindowState();

    bool m_unloading = false;
    bool m_placed = false;
    // Minimised where the window system does not say so (Wayland).
    bool m_minimisedUnseen = false;
    QPointer<QWindow> m_followedWindow;
};

// Whether the window system places every window itself, each time it maps
// it, and keeps the windows' places on the screen from the program
// (Wayland). There a window hidden and shown again comes back somewhere
// else; only the screen a window is on is known.
[[nodiscard]] bool windowSystemPlacesWindows();

} // namespace forms
