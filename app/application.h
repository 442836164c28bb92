#pragma once

class QApplication;

namespace forms {

// Name, version, icon, fonts and Qt's own texts in Simplified Chinese.
void SetUpApplication(QApplication &application);

} // namespace forms
