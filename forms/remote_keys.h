#pragma once

// The keys a presentation remote sends: PageDown, Right and Down for "next",
// PageUp, Left and Up for "back". On a button or a check box they never
// move the focus, which only Tab, Shift+Tab and a click do: the user's next
// Return must not press a button the user never chose.

class QKeyEvent;

namespace forms {

// One of the remote's keys, with or without modifiers.
[[nodiscard]] bool IsRemoteKey(const QKeyEvent &event);
// The remote's "next": PageDown, Right or Down without a modifier (the
// keypad's arrows included).
[[nodiscard]] bool IsRemoteNext(const QKeyEvent &event);

} // namespace forms
