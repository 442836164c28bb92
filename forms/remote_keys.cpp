/*
 * Classifies key events into the remote's "next" and "back" groups of three keys each.
 */
#include "remote_keys.h"

#include <QKeyEvent>

namespace forms {

namespace {

bool isNextKey(int key)
{
    return key == Qt::Key_PageDown || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool isBackKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_Left || key == Qt::Key_Up;
}

} // namespace

bool IsRemoteKey(const QKeyEvent &event)
{
    return isNextKey(event.key()) || isBackKey(event.key());
}

bool IsRemoteNext(const QKeyEvent &event)
{
    // Only KeypadModifier is masked out, so the keypad's arrows count but Shift+Down does not.
    return isNextKey(event.key()) && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace forms
