#pragma once

class QApplication;

namespace app {

// Name, version, icon, fonts and Qt's own texts in Simplified Chinese.
void SetUpApplication(QApplication &application);

} // namespace app
