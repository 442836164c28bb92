#include "form.h"

#include "handler.h"
#include "twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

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
    return ToTwips(width());
}

float Form::ScaleHeight() const
{
    return ToTwips(height());
}

void Form::Show(QWidget *owner)
{
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    if (!m_placed) {
        m_placed = true;
        centreOnScreen();
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    Form_Unload();
    hide();
    deleteLater();
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RunHandler([this] { Form_Resize(); });
}

void Form::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    RunHandler([this, &cancel] { Form_QueryUnload(cancel); });
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    RunHandler([this] { Unload(); });
}

void Form::centreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()).topLeft());
}

} // namespace forms
