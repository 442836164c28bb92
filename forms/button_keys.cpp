#include "button_keys.h"

#include "form.h"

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
    if (hasRole(event, KeyRole::Remote)) {
        event.accept();
        if (hasRole(event, KeyRole::Next) && PressActs(control, event))
            next();
        return true;
    }
    if (!playsAny(event, presses))
        return false;
    if (PressActs(control, event))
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
