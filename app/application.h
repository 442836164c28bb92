#pragma once

class QApplication;
class QWidget;

namespace app {

// The application's name, zevrin-draw as the binary's, which is also the
// X11 window class; its version, organisation, and its desktop file's name,
// which is also the Wayland app id. They need no application object, so the
// command line can be answered before one exists.
void setNames();

// Names (setNames), icon, fonts, what screen readers are told of the
// program's widgets, and Qt's own texts in Simplified Chinese (in English
// where no font can show Chinese).
void setUpApplication(QApplication &application);

// Whether a font for Simplified Chinese is installed: without one no
// caption can be read.
[[nodiscard]] bool hasChineseFont();

// Without a font for Simplified Chinese, says so in one line on standard
// error and in a message box over `over`, in English and Chinese, naming
// the package to install; nothing otherwise.
void warnOfMissingChineseFont(QWidget *over);

} // namespace app
