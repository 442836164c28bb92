/*
 * Starts the program: --help and --version are answered by a QCoreApplication that is destroyed
 * before openDisplay, since Qt keeps one application object at a time; then the window opens, the
 * font warning shows over it, and the event loop runs.
 */
#include "app/application.h"
#include "app/command_line.h"
#include "app/display.h"
#include "windows/form1.h"
#include "windows/instances.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    app::setNames();
    {
        // --help and --version answer on a terminal that may have no display,
        // which QApplication would need.
        const QCoreApplication terminal(argc, argv);
        if (const std::optional<QString> answer = app::commandLineAnswer(QCoreApplication::arguments())) {
            std::fputs(answer->toLocal8Bit().constData(), stdout);
            return 0;
        }
    }

    const std::unique_ptr<QApplication> application = app::openDisplay(argc, argv);
    if (!application)
        return 1;
    app::setUpApplication(*application);
    instances::Form1().Show();
    app::warnOfMissingChineseFont(&instances::Form1());
    const int status = QApplication::exec();
    // The forms go while the application still exists.
    instances::reset();
    return status;
}
