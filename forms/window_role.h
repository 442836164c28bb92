#pragma once

// Screen readers take a plain widget for a filler; the program's windows
// say they are windows, or dialogs where the window system is told so.

namespace forms {

// Makes Qt give every Form a window's or a dialog's role.
void InstallWindowRoles();

} // namespace forms
