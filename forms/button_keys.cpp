/*
 * Decides for each key event whether a button keeps it: remote keys are always taken, a press-role
 * key clicks only when Keyboard::pressActs allows it, and its release is taken to match.
 */
#include "button_keys.h"

#include "keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace forms {

namespace {

bool playsAny(const QKeyEvent &event, std::initializer_list<KeyRole> roles)
{
    return std::any_of(roles.begin(), roles.end(), [&event](KeyRole role) { return hasRole(event, role); });
}

} // namespace

bool takeButtonPress(QAbstractButton &control, QKeyEvent &event, std::initializer_list<KeyRole> presses,
                     const std::function<void()> &next)
{
    // The remote test comes first, so a remote key that also plays a press role never clicks the
    // control.
    if (hasRole(event, KeyRole::Remote)) {
        event.accept();
        if (hasRole(event, KeyRole::Next) && Keyboard::pressActs(event))
            next();
        return true;
    }
    if (!playsAny(event, presses))
        return false;
    if (Keyboard::pressActs(event))
        control.click();
    event.accept();
    return true;
}

bool takeButtonRelease(QKeyEvent &event, std::initializer_list<KeyRole> presses)
{
    if (!playsAny(event, presses))
        return false;
    event.accept();
    return true;
}

} // namespace forms
