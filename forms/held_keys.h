#pragma once

// Tells a new press of a key from the repeats of a key held down, so that a
// held key acts once. A press acts only after its key was released. The
// toolkit's auto-repeat flag marks most repeats, but not all: X sends a held
// key as a release and a press with the same time, every few hundredths of
// a second, and when the press has not reached the program by the time the
// release is read, neither is marked. So a release followed by a press of
// the same key with the same time is a repeat too, not a release.
//
// Fed every press and release the program receives (Keyboard), it answers
// for each press whether it acts. Events without a time (0), as tests send them
// without one, never pair: there a release is always a release.

#include <QHash>
#include <QtGlobal>

class QKeyEvent;

namespace forms {

class HeldKeys
{
public:
    // Records a press of `key`; true when it acts.
    bool press(int key, quint64 timestamp, bool autoRepeat);
    void release(int key, quint64 timestamp, bool autoRepeat);

    bool press(const QKeyEvent &event);
    void release(const QKeyEvent &event);

    // Every key counts as released, its release gone to another program:
    // the next press of each acts.
    void releaseAll() { m_keys.clear(); }

    // Whether `key` counts as held down now.
    [[nodiscard]] bool isHeld(int key) const;

private:
    struct Key
    {
        bool down = false;
        // Released at `releasedAt`, unless a press with that time follows.
        bool releasePending = false;
        quint64 releasedAt = 0;
    };
    QHash<int, Key> m_keys;
};

} // namespace forms
