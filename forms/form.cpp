#include "form.h"

#include "handler.h"
#include "twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <cmath>

namespace forms {

Form::Form(QWidget *owner, Qt::WindowFlags flags, float clientWidth, float clientHeight)
    : QWidget(owner, flags | Qt::Window)
{
    resize(static_cast<int>(std::lround(clientWidth / kTwipsPerPixel)),
           static_cast<int>(std::lround(clientHeight / kTwipsPerPixel)));
}

float Form::ScaleWidth() const
{
    return toTwips(width());
}

float Form::ScaleHeight() const
{
    return toTwips(height());
}

void Form::Show(QWidget *owner)
{
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    if (!m_placed) {
        m_placed = true;
        centreOnScreen();
    }
    unminimise();
    show();
    raise();
    // Where the compositor offers activation (xdg-activation on Wayland),
    // this also brings a window back that it minimised itself.
    activateWindow();
}

void Form::unminimise()
{
    if (m_minimisedUnseen) {
        m_minimisedUnseen = false;
        // A window mapped anew is shown, wherever it was before.
        hide();
        show();
    } else if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowState();
}

void Form::followWindowState()
{
    // Qt's own title bar minimises through the native window, past the
    // widget; the native window may change when the owner does.
    QWindow *const window = windowHandle();
    if (!window || window == m_followedWindow || !windowSystemPlacesWindows())
        return;
    m_followedWindow = window;
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            m_minimisedUnseen = true;
    });
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The user brought it back: the compositor made it the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_minimisedUnseen = false;
    // Minimised through the widget (showMinimized).
    if (event->type() == QEvent::WindowStateChange && isMinimized() && windowSystemPlacesWindows())
        m_minimisedUnseen = true;
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    Form_Unload();
    m_minimisedUnseen = false;
    hide();
    deleteLater();
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler([this] { Form_Resize(); });
}

void Form::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    runHandler([this, &cancel] { Form_QueryUnload(cancel); });
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    runHandler([this] { Unload(); });
}

bool windowSystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void Form::centreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()).topLeft());
}

} // namespace forms
