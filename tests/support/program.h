#pragma once

// The program itself and its desktop file, for the real-display tests that
// start the one or read the other. CTest's environment names them
// (ZD_PROGRAM, ZD_DESKTOP_FILE), where the test is registered; compiled in,
// they would keep a folder's tests from sharing one precompiled header.

#include <QString>
#include <QtGlobal>

namespace test_support {

[[nodiscard]] inline QString pathFromEnvironment(const char *variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s is not set: run the test through CTest", variable);
    return path;
}

[[nodiscard]] inline QString programPath()
{
    return pathFromEnvironment("ZD_PROGRAM");
}

[[nodiscard]] inline QString desktopFilePath()
{
    return pathFromEnvironment("ZD_DESKTOP_FILE");
}

} // namespace test_support
