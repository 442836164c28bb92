/*
 * Installs one application-wide event filter that feeds each key event to a HeldKeys once and
 * remembers the verdict for the last press, so a control can later ask whether that press acts.
 * The filter sees an event again as it travels on to parents, so the last event's address and
 * fields are compared to skip those repeats. Losing application activation clears every held key.
 */
#include "keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace forms {

namespace {

const Keyboard *programKeyboard()
{
    const QCoreApplication *const application = QCoreApplication::instance();
    // The constructor makes each Keyboard a direct child of the application; the first such child
    // found answers.
    return application ? application->findChild<const Keyboard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

Keyboard::Keyboard(QGuiApplication &application)
    : QObject(&application)
{
    application.installEventFilter(this);
}

bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The application is told when none of its windows is active any more.
    if (type == QEvent::ApplicationStateChange
        && static_cast<const QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
        m_keys.releaseAll();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *const key = static_cast<const QKeyEvent *>(event);
    // The address alone could match a new event allocated where an old one was freed, so type,
    // key, time and repeat flag must match too.
    const bool seen = event == m_lastEvent && type == m_lastType && key->key() == m_lastKey
        && key->timestamp() == m_lastTime && key->isAutoRepeat() == m_lastRepeat;
    if (!seen) {
        m_lastEvent = event;
        m_lastType = type;
        m_lastKey = key->key();
        m_lastTime = key->timestamp();
        m_lastRepeat = key->isAutoRepeat();
        if (type == QEvent::KeyPress)
            m_lastPressActs = m_keys.press(*key);
        else
            m_keys.release(*key);
    }
    return QObject::eventFilter(watched, event);
}

bool Keyboard::acts(const QKeyEvent &event) const
{
    const bool recorded = &event == m_lastEvent && m_lastType == QEvent::KeyPress && event.key() == m_lastKey
        && event.timestamp() == m_lastTime && event.isAutoRepeat() == m_lastRepeat;
    // An event other than the last recorded press falls back to the toolkit's repeat flag.
    return recorded ? m_lastPressActs : !event.isAutoRepeat();
}

bool Keyboard::pressActs(const QKeyEvent &event)
{
    const Keyboard *const keyboard = programKeyboard();
    return keyboard ? keyboard->acts(event) : !event.isAutoRepeat();
}

} // namespace forms
