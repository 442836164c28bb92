#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The text that --help or --version asks for, to be printed before the
// program leaves; nothing for any other command line, which the program
// ignores and opens its window as usual. Reads the application's name and
// version, so setNames runs first, and the program's name for the usage line
// from the application object, which may be a QCoreApplication: --help and
// --version need no display.
[[nodiscard]] std::optional<QString> commandLineAnswer(const QStringList &arguments);

} // namespace app
