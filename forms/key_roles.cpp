/*
 * Answers key roles from one constant table of role, key and allowed modifiers: hasRole scans it
 * for a row matching the event, and keySequences turns rows into shortcut sequences. Restore
 * bypasses the table and follows the platform's undo binding. The same key appears under several
 * roles, so each caller asks only for the role it handles.
 */
#include "key_roles.h"

#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace forms {

namespace {

// How strictly a binding checks the modifiers held with its key; the keypad flag is dropped before
// the check.
enum class Modifiers {
    None,        // alone
    NoneOrShift, // alone or with Shift
    Any,
};

struct Binding
{
    KeyRole role;
    Qt::Key key;
    Modifiers modifiers;
};

// Restore is the platform's undo, whatever its keys (below).
constexpr Binding kBindings[] = {
    {KeyRole::Press, Qt::Key_Space, Modifiers::Any},

    {KeyRole::Enter, Qt::Key_Return, Modifiers::None},
    {KeyRole::Enter, Qt::Key_Enter, Modifiers::None},

    {KeyRole::Next, Qt::Key_PageDown, Modifiers::None},
    {KeyRole::Next, Qt::Key_Right, Modifiers::None},
    {KeyRole::Next, Qt::Key_Down, Modifiers::None},

    {KeyRole::Remote, Qt::Key_PageDown, Modifiers::Any},
    {KeyRole::Remote, Qt::Key_Right, Modifiers::Any},
    {KeyRole::Remote, Qt::Key_Down, Modifiers::Any},
    {KeyRole::Remote, Qt::Key_PageUp, Modifiers::Any},
    {KeyRole::Remote, Qt::Key_Left, Modifiers::Any},
    {KeyRole::Remote, Qt::Key_Up, Modifiers::Any},

    {KeyRole::Advance, Qt::Key_Space, Modifiers::None},
    {KeyRole::Advance, Qt::Key_Return, Modifiers::None},
    {KeyRole::Advance, Qt::Key_Enter, Modifiers::None},
    {KeyRole::Advance, Qt::Key_PageDown, Modifiers::None},
    {KeyRole::Advance, Qt::Key_Right, Modifiers::None},
    {KeyRole::Advance, Qt::Key_Down, Modifiers::None},

    {KeyRole::Leave, Qt::Key_Escape, Modifiers::NoneOrShift},
    {KeyRole::Leave, Qt::Key_F11, Modifiers::NoneOrShift},
    {KeyRole::Leave, Qt::Key_F5, Modifiers::NoneOrShift},

    // F11 as in a browser, F5 (Shift+F5 on some remotes) as in a slide show.
    {KeyRole::Stage, Qt::Key_F11, Modifiers::None},
    {KeyRole::Stage, Qt::Key_F5, Modifiers::NoneOrShift},

    {KeyRole::NextInList, Qt::Key_Space, Modifiers::None},
    {KeyRole::NextInList, Qt::Key_Return, Modifiers::None},
    {KeyRole::NextInList, Qt::Key_Enter, Modifiers::None},
    {KeyRole::NextInList, Qt::Key_PageDown, Modifiers::None},

    {KeyRole::NextInText, Qt::Key_Return, Modifiers::None},
    {KeyRole::NextInText, Qt::Key_Enter, Modifiers::None},
    {KeyRole::NextInText, Qt::Key_PageDown, Modifiers::None},

    // What remotes send for "black screen", as slide shows take it; the
    // keypad's full stop counts too.
    {KeyRole::BlackOut, Qt::Key_B, Modifiers::None},
    {KeyRole::BlackOut, Qt::Key_Period, Modifiers::None},
};

// Example: Shift+F5 carries Shift only, so NoneOrShift accepts it and None rejects it;
// Ctrl+Shift+F5 fails both, since Ctrl remains after Shift is masked.
bool allows(Modifiers allowed, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    switch (allowed) {
    case Modifiers::None:
        return modifiers == Qt::NoModifier;
    case Modifiers::NoneOrShift:
        return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    case Modifiers::Any:
        return true;
    }
    // Reached only with a value outside the enumeration.
    return false;
}

} // namespace

bool hasRole(const QKeyEvent &event, KeyRole role)
{
    // Checked before the table, which has no Restore rows.
    if (role == KeyRole::Restore)
        return event.matches(QKeySequence::Undo);
    const auto binds = [&event, role](const Binding &binding) {
        return binding.role == role && binding.key == event.key() && allows(binding.modifiers, event.modifiers());
    };
    // One matching row is enough; rows for the same key under other roles never match, since the
    // role is compared first.
    return std::any_of(std::begin(kBindings), std::end(kBindings), binds);
}

QList<QKeySequence> keySequences(KeyRole role)
{
    if (role == KeyRole::Restore)
        return QKeySequence::keyBindings(QKeySequence::Undo);
    QList<QKeySequence> sequences;
    for (const Binding &binding : kBindings) {
        // Rows that take any modifier are skipped because no finite list of sequences covers them,
        // which leaves Press and Remote with an empty list.
        if (binding.role != role || binding.modifiers == Modifiers::Any)
            continue;
        sequences << QKeySequence(binding.key);
        // Example: Stage's F5 row yields F5 and Shift+F5, its F11 row only F11.
        if (binding.modifiers == Modifiers::NoneOrShift)
            sequences << QKeySequence(Qt::ShiftModifier | binding.key);
    }
    return sequences;
}

} // namespace forms
