#pragma once

class QApplication;

namespace app {

// The application's name, version and desktop file name. They need no
// application object, so the command line can be answered before one exists.
void SetNames();

// Names (SetNames), icon, fonts and Qt's own texts in Simplified Chinese.
void SetUpApplication(QApplication &application);

} // namespace app
