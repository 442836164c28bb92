#pragma once

// The display the program opens its windows on. Unless the user named a
// platform of Qt's (QT_QPA_PLATFORM, -platform), a Wayland session takes
// Wayland where Qt's Wayland platform is installed, with X11 (XWayland) to
// fall back on, and X11 otherwise: Qt alone would first warn of a Wayland
// platform that is missing. Without any display, or with none that answers,
// the program leaves with one line on standard error and status 1, where
// Qt would print a page and abort.

#include <QString>

#include <memory>

class QApplication;

namespace app {

// What the choice depends on.
struct DisplaySetting
{
    QString platform;              // QT_QPA_PLATFORM
    QString waylandDisplay;        // WAYLAND_DISPLAY
    QString sessionType;           // XDG_SESSION_TYPE
    QString x11Display;            // DISPLAY
    bool platformArgument = false; // -platform on the command line
    bool waylandInstalled = false; // Qt's Wayland platform plugin
};

struct DisplayChoice
{
    QString platform; // QT_QPA_PLATFORM while the application starts; empty: Qt's own
    QString failure;  // why no window can open, one line; empty when one may
};

[[nodiscard]] DisplayChoice chooseDisplay(const DisplaySetting &setting);

// The line that says why the platform `setting.platform` did not start.
[[nodiscard]] QString unopenedDisplay(const DisplaySetting &setting);

// The setting of this process; the command line decides platformArgument.
[[nodiscard]] DisplaySetting currentDisplaySetting(int argc, const char *const *argv);

// Whether Qt finds a platform plugin for Wayland among its plugins.
[[nodiscard]] bool waylandPlatformInstalled();

// The application on the display chosen; null when there is none, after
// the line that says why. `argc` is kept by the application.
[[nodiscard]] std::unique_ptr<QApplication> openDisplay(int &argc, char **argv);

} // namespace app
