#pragma once

// Opening the three windows as the user does, driving the draw window, and
// reading what it holds, in the window tests.

#include "forms/list_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/real_deadline.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QStringList>
#include <QStringView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The main window, loaded and shown as at the program's start.
inline Form1 &shownMain()
{
    Form1 &main = instances::Form1();
    main.Show();
    return main;
}

// Clicks the main window's draw command: the draw window it opened, or null.
inline form2 *openDraw(Form1 &main)
{
    click(main, "Command2");
    return instances::loadedform2();
}

// The main window shown with `candidates` in its Text2, and the draw window
// that its draw command opened.
inline form2 &openDrawWith(const QString &candidates)
{
    Form1 &main = shownMain();
    main.Text2().setText(candidates);
    form2 *const draw = openDraw(main);
    if (!draw)
        qFatal("the draw command opened nothing");
    return *draw;
}

// The About window, opened by the main window's About label.
inline Form3 &openAbout()
{
    click(shownMain(), "Label2");
    Form3 *const about = instances::loadedForm3();
    if (!about)
        qFatal("the About label opened nothing");
    return *about;
}

// Every window destroyed and the random sequence restarted: a fresh start
// for the next test.
inline void resetWindows()
{
    instances::reset();
    flushUnloads();
}

// The numbers r a draw window takes, one per rolling tick, from a script.
// Running past its end throws, which the handler boundary reports as a
// runtime error.
struct NumberScript
{
    std::vector<double> numbers;
    std::size_t taken = 0;

    [[nodiscard]] std::function<double()> source()
    {
        return [this] { return numbers.at(taken++); };
    }
    void feed(form2 &draw) { draw.setRandomSource(source()); }
    void clear()
    {
        numbers.clear();
        taken = 0;
    }
};

// Clicks the main window's draw command: the draw window it opened, taking
// its numbers from `script`, or null.
inline form2 *openDraw(Form1 &main, NumberScript &script)
{
    form2 *const draw = openDraw(main);
    if (draw)
        script.feed(*draw);
    return draw;
}

// Makes `window` the active window, as the user's click on it does, so that
// the keys go to it.
inline void activate(QWidget &window)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, kRealTimeoutMs))
        qFatal("%s did not become active", qPrintable(window.objectName()));
}

// The draw window as a presenter meets it: the main window shown with
// `candidates` in its Text2, the draw window opened by its draw command and
// active, its rolling ticks taking their numbers from `numbers`.
inline form2 &openActiveDraw(const QString &candidates, std::function<double()> numbers)
{
    form2 &draw = openDrawWith(candidates);
    draw.setRandomSource(std::move(numbers));
    activate(draw);
    return draw;
}

// A rolling tick, through the timer's own connection as a real one comes.
inline void tick(form2 &draw)
{
    if (!QMetaObject::invokeMethod(&draw.Timer1(), "timeout", Qt::DirectConnection))
        qFatal("the draw window's timer cannot be made to tick");
}

// Plays a script of the draw window's actions, separated by spaces: start,
// stop, back, clear and option click those controls; tick ticks. No event
// loop runs, so the real timer never fires.
inline void play(form2 &draw, QStringView actions)
{
    for (const QStringView action : actions.split(u' ', Qt::SkipEmptyParts)) {
        if (action == u"tick")
            tick(draw);
        else if (action == u"start")
            click(draw, "Command1");
        else if (action == u"stop")
            click(draw, "Command2");
        else if (action == u"back")
            click(draw, "Command3");
        else if (action == u"clear")
            click(draw, "Command4");
        else if (action == u"option")
            click(draw, "Check1");
        else
            qFatal("no draw window action %s", qPrintable(action.toString()));
    }
}

inline QStringList resultLines(const form2 &draw)
{
    QStringList lines;
    const auto &list = control<forms::ListBox>(draw, "List1");
    for (int i = 0; i < list.ListCount(); ++i)
        lines << list.List(i);
    return lines;
}

inline QStringList toList(const std::vector<std::u16string> &entries)
{
    QStringList list;
    for (const std::u16string &entry : entries)
        list << forms::toQString(entry);
    return list;
}

// The pool positions still in play, in pool order.
inline QStringList poolInPlay(const form2 &draw)
{
    const auto &pool = draw.state().pool();
    QStringList list;
    for (std::int32_t i = 0; i <= draw.state().lastIndex(); ++i)
        list << forms::toQString(pool.at(std::size_t(i)));
    return list;
}

// Closes the main window from inside the event loop and runs the loop, as
// the program does, until it ends: its exit status, or nothing when it still
// runs ten seconds later.
[[nodiscard]] inline std::optional<int> runUntilMainClosed()
{
    Form1 &main = instances::Form1();
    QTimer::singleShot(0, &main, [&main] { main.close(); });
    bool timedOut = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &safety, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    safety.start(10'000);
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    const int status = QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
    if (timedOut)
        return std::nullopt;
    return status;
}

} // namespace test_support
