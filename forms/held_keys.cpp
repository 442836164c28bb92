/*
 * Keeps a per-key record of the down state and of a pending release, so that a release stays
 * tentative until the next press shows whether it was half of a repeat pair.
 */
#include "held_keys.h"

#include <QKeyEvent>

namespace forms {

bool HeldKeys::press(int key, quint64 timestamp, bool autoRepeat)
{
    Key &state = m_keys[key];
    // Example: a release at time 500 then a press at 500 is a repeat and returns false; a press at
    // 520 acts. A press while the key is down with no pending release is a repeat too.
    const bool repeat = autoRepeat || (state.down && !state.releasePending)
        || (state.releasePending && timestamp != 0 && timestamp == state.releasedAt);
    state.down = true;
    state.releasePending = false;
    return !repeat;
}

void HeldKeys::release(int key, quint64 timestamp, bool autoRepeat)
{
    // A release marked as a repeat leaves the key down.
    if (autoRepeat)
        return;
    Key &state = m_keys[key];
    state.releasePending = true;
    state.releasedAt = timestamp;
}

bool HeldKeys::press(const QKeyEvent &event)
{
    return press(event.key(), event.timestamp(), event.isAutoRepeat());
}

void HeldKeys::release(const QKeyEvent &event)
{
    release(event.key(), event.timestamp(), event.isAutoRepeat());
}

bool HeldKeys::isHeld(int key) const
{
    const auto found = m_keys.constFind(key);
    return found != m_keys.constEnd() && found->down && !found->releasePending;
}

} // namespace forms
