/*
 * Chooses Qt's platform before the QApplication exists and turns a failed start into one line on
 * standard error. openDisplay gathers the environment and command line through
 * currentDisplaySetting, adds whether a Wayland plugin is present, and lets chooseDisplay decide
 * between a platform list for QT_QPA_PLATFORM, nothing (Qt decides), or a failure line. While the
 * QApplication is built, a message handler waits for Qt's fatal message and asks unopenedDisplay
 * for the cause, reading back the platform left in the environment. The variable is removed once
 * the application stands.
 */
#include "display.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// The names QT_QPA_PLATFORM takes; "xcb" is Qt's X11 platform.
const QString kWayland = QStringLiteral("wayland");
const QString kX11 = QStringLiteral("xcb");

// The socket libwayland connects to when WAYLAND_DISPLAY is unset.
QString waylandSocket(const DisplaySetting &setting)
{
    return setting.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : setting.waylandDisplay;
}

void print(const QString &line)
{
    // Line and newline go out in one call, converted to the local 8-bit encoding.
    std::fputs(qPrintable(line + u'\n'), stderr);
}

// While the application starts: Qt's messages are about the platforms it
// tried and gave up, and in place of its abort when none starts comes the
// line that says why. It reads the platform from the environment, where
// openDisplay put it.
void reportUnopenedDisplay(QtMsgType type, const QMessageLogContext &, const QString &)
{
    // Warnings and debug messages of the start are dropped here, not passed to the previous
    // handler.
    if (type != QtFatalMsg)
        return;
    // With no arguments platformArgument stays false, so only the environment counts, and
    // QT_QPA_PLATFORM still holds what openDisplay or the user set.
    print(unopenedDisplay(currentDisplaySetting(0, nullptr)));
    // _Exit leaves at once with status 1, running no exit handlers or static destructors in the
    // half-built application.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

// A platform the user named, in the environment or on the command line, wins: both fields stay
// empty. Example: WAYLAND_DISPLAY=wayland-1, DISPLAY=:0 and the plugin installed give
// "wayland;xcb", so Qt tries Wayland, then X11; the same without the plugin gives "xcb".
DisplayChoice chooseDisplay(const DisplaySetting &setting)
{
    if (!setting.platform.isEmpty() || setting.platformArgument)
        return {};
    // A session counts as Wayland by its socket variable or by XDG_SESSION_TYPE alone.
    const bool waylandSession = !setting.waylandDisplay.isEmpty() || setting.sessionType == kWayland;
    const bool x11 = !setting.x11Display.isEmpty();
    if (waylandSession && setting.waylandInstalled)
        return {x11 ? kWayland + u';' + kX11 : kWayland, {}};
    if (x11)
        return {kX11, {}};
    if (waylandSession) {
        return {{},
                QStringLiteral("zevrin-draw: cannot open a window: this Wayland session has no X display, and Qt's "
                               "Wayland platform is not installed (Debian package qt6-wayland)")};
    }
    return {{},
            QStringLiteral("zevrin-draw: no display to open a window on: start it in a desktop session, or set "
                           "DISPLAY or WAYLAND_DISPLAY")};
}

// The cause follows the platform string; the two-platform case matches only the exact list
// chooseDisplay writes. Example: platform "xcb" with DISPLAY=:1 gives "... no X display answers at
// DISPLAY=:1".
QString unopenedDisplay(const DisplaySetting &setting)
{
    const QString wayland = waylandSocket(setting);
    QString why;
    if (setting.platform == kX11 && setting.x11Display.isEmpty())
        why = QStringLiteral("DISPLAY is not set");
    else if (setting.platform == kX11)
        why = QStringLiteral("no X display answers at DISPLAY=%1").arg(setting.x11Display);
    else if (setting.platform == kWayland)
        why = QStringLiteral("no Wayland compositor answers at %1").arg(wayland);
    else if (setting.platform == kWayland + u';' + kX11)
        why = QStringLiteral("neither the Wayland compositor at %1 nor the X display at DISPLAY=%2 answers")
                  .arg(wayland, setting.x11Display);
    else if (!setting.platform.isEmpty())
        why = QStringLiteral("Qt's platform \"%1\" did not start").arg(setting.platform);
    else
        why = QStringLiteral("Qt's platform did not start");
    return QStringLiteral("zevrin-draw: cannot open a window: ") + why;
}

DisplaySetting currentDisplaySetting(int argc, const char *const *argv)
{
    DisplaySetting setting{qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                           qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("DISPLAY")};
    // Qt takes -platform NAME with one dash or two.
    for (int i = 1; i + 1 < argc; ++i) {
        const QLatin1StringView argument(argv[i]);
        if (argument == QLatin1StringView("-platform") || argument == QLatin1StringView("--platform"))
            setting.platformArgument = true;
    }
    return setting;
}

// The folder in QT_QPA_PLATFORM_PLUGIN_PATH is searched first, then each library path's platforms
// folder; the first plugin whose metadata keys list "wayland" ends the search. Files that are no
// plugins yield no keys.
bool waylandPlatformInstalled()
{
    QStringList paths = QCoreApplication::libraryPaths();
    for (QString &path : paths)
        path += QStringLiteral("/platforms");
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        paths.prepend(own);
    for (const QString &path : std::as_const(paths)) {
        const QDir folder(path);
        for (const QString &file : folder.entryList(QDir::Files)) {
            // The plugin's metadata, read without loading it.
            const QPluginLoader plugin(folder.filePath(file));
            const QJsonArray keys
                = plugin.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            if (keys.contains(kWayland))
                return true;
        }
    }
    return false;
}

std::unique_ptr<QApplication> openDisplay(int &argc, char **argv)
{
    DisplaySetting setting = currentDisplaySetting(argc, argv);
    setting.waylandInstalled = waylandPlatformInstalled();
    const DisplayChoice choice = chooseDisplay(setting);
    if (!choice.failure.isEmpty()) {
        print(choice.failure);
        return nullptr;
    }
    // For the platform alone: programs started later, a browser for a
    // link, make their own choice.
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform.toLocal8Bit());
    // The handler covers only the constructor; later fatal messages reach the previous handler
    // again.
    const QtMessageHandler previous = qInstallMessageHandler(reportUnopenedDisplay);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    if (!choice.platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    return application;
}

} // namespace app
