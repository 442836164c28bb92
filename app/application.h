#pragma once

class QApplication;

namespace app {

// The application's name, zevrin-draw as the binary's, which is also the
// X11 window class; its version, organisation, and its desktop file's name,
// which is also the Wayland app id. They need no application object, so the
// command line can be answered before one exists.
void SetNames();

// Names (SetNames), icon, fonts and Qt's own texts in Simplified Chinese.
void SetUpApplication(QApplication &application);

} // namespace app
