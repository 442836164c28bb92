#pragma once

// Two screens: the offscreen laptop and projector of
// tests/windows/stage_screens.json, which the stage tests run on (one real
// screen in the display tests), the draw window opened and active on one
// of them, and the stage opened by its key.

#include "tests/support/real_deadline.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/stage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>

namespace test_support {

// A laptop that holds the main window, and a projector to its right.
inline const QRect kLaptop(0, 0, 1280, 800);
inline const QRect kProjector(1280, 0, 1920, 1080);

// The screens are the laptop and the projector, in that order: for a test's
// initTestCase, whose failure skips the test.
inline void checkTwoScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[0]->geometry(), kLaptop);
    QCOMPARE(screens[1]->geometry(), kProjector);
}

// The main window with `candidates` in Text2, on `screen`, and the draw
// window opened by its draw command, active, with ticks that show the
// candidates in turn.
inline form2 &openDrawOn(const QString &candidates, const QRect &screen = kLaptop)
{
    Form1 &main = shownMain();
    main.move(screen.center() - main.rect().center());
    const int count = static_cast<int>(candidates.count(QStringLiteral("\r\n"))) + 1;
    return openActiveDraw(candidates, [count, drawn = 0]() mutable { return (drawn++ % count + 0.5) / count; });
}

// The stage opened by F11 in the draw window, shown. F11 is a shortcut of
// the draw window, which acts only while Qt has that window as its active
// one. On a real display without a window manager, a late focus change can
// leave Qt with the main window active while the keyboard is with the draw
// window, and asking for the draw window again then changes nothing that Qt
// would hear of: the keyboard goes to the main window and back, and F11 is
// pressed again. A key that reached the active draw window and opened
// nothing fails at once.
inline Stage &stageByF11(form2 &draw)
{
    const auto active = [&draw] { return QApplication::activeWindow() == &draw; };
    const QDeadlineTimer deadline(kRealDeadline);
    for (;;) {
        if (!active()) {
            QWidget *const other = QApplication::activeWindow();
            qWarning("stageByF11: Qt has %s as its active window; the draw window again",
                     other ? qPrintable(other->objectName()) : "none");
            if (other)
                other->activateWindow();
            QTest::qWait(50);
            draw.activateWindow();
            const QDeadlineTimer settle(2'000);
            while (!active() && !settle.hasExpired())
                QTest::qWait(10);
        }
        QWidget *const focus = draw.focusWidget();
        QTest::keyClick(focus ? focus : &draw, Qt::Key_F11);
        if (Stage *const stage = draw.stage()) {
            if (!QTest::qWaitForWindowExposed(stage, kRealTimeoutMs))
                qFatal("the stage was never shown");
            return *stage;
        }
        if (active() || deadline.hasExpired()) {
            const QWidget *const window = QApplication::activeWindow();
            qFatal("F11 opened no stage (the active window: %s)", window ? qPrintable(window->objectName()) : "none");
        }
    }
}

} // namespace test_support
