#pragma once

// What a key does in the program: one table of key roles that the command
// buttons, the option, the stage and the draw window all read. "Alone"
// means without a modifier; the keypad's counts as none.
//
// A presentation remote sends PageDown, Right or Down for "next" and
// PageUp, Left or Up for "back"; on a button or the option these never move
// the focus, which only Tab, Shift+Tab and a click do, so that the user's
// next Return cannot press a button the user never chose.

#include <QKeySequence>
#include <QList>

class QKeyEvent;

namespace forms {

enum class KeyRole {
    Press,   // Space, with any modifier: presses the focused button or option
    Enter,   // Return or Enter alone: presses the focused button
    Next,    // PageDown, Right or Down alone: the remote's "next"
    Remote,  // any of the remote's keys, with any modifier
    Advance, // Space, Return, Enter, PageDown, Right or Down alone: the stage's next step
    Leave,   // Esc, F11 or F5, alone or with Shift: off the stage
    Stage,   // F11, F5 or Shift+F5: onto the stage
    Restore, // the platform's undo (Ctrl+Z): the results thrown away back
    // The remote's next step in a control whose arrows are its own: in a
    // list Space, Return, Enter or PageDown alone; in a line of text, where
    // Space types, Return, Enter or PageDown alone
    NextInList,
    NextInText,
    // B or the full stop alone, a remote's "black screen": the stage goes black
    BlackOut,
};

// Whether the key of `event` plays `role`.
[[nodiscard]] bool hasRole(const QKeyEvent &event, KeyRole role);

// The key sequences of `role`, for a shortcut; empty for the roles that
// take any modifier (Press, Remote).
[[nodiscard]] QList<QKeySequence> keySequences(KeyRole role);

} // namespace forms
