#pragma once

// The keys of a command button and of a check box, by the table of key
// roles: the remote's keys never move the focus, and its "next" runs
// `next`; the keys that press the control click it at the press, not at
// the release as the toolkit does, since a release may turn out to be a
// held key's repeat, and a held key clicks once (Keyboard).

#include "key_roles.h"

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QKeyEvent;

namespace forms {

// Takes `event`, a press that reached `control`, when it is one of the
// remote's keys or plays one of the roles in `presses`; false for any other
// key, which the control handles as usual.
[[nodiscard]] bool takeButtonPress(QAbstractButton &control, QKeyEvent &event, std::initializer_list<KeyRole> presses,
                                   const std::function<void()> &next);
// Takes the release of a key that plays one of the roles in `presses`: the
// press already clicked.
[[nodiscard]] bool takeButtonRelease(QKeyEvent &event, std::initializer_list<KeyRole> presses);

} // namespace forms
