#pragma once

// What screen readers are told of the forms layer's widgets: a Form is a
// window, or a dialog where the window system is told so, since a plain
// widget reads as a filler; a TextBox is multi-line editable text
// (TextBoxAccessible). Null for any other class. It is an accessible factory
// (QAccessible::InterfaceFactory), which the program installs once at
// start-up, alone or inside a factory of its own.

class QAccessibleInterface;
class QObject;
class QString;

namespace forms {

[[nodiscard]] QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

} // namespace forms
