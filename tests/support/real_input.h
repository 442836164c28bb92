#pragma once

// Real input through the X server (xdotool) in the display tests, and the
// waits for what it brings about: each wait polls the state it waits on,
// with the event loop running, until a deadline, and fails with a message
// that names that state, or the window that closed meanwhile.

#include "forms/form.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/real_deadline.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>

namespace test_support {

// Fails the test function with `failure`, a text from the helpers below,
// unless it is empty.
#define ZD_REQUIRE(failure)                                                                                            \
    do {                                                                                                               \
        const QString zdFailure = (failure);                                                                           \
        QVERIFY2(zdFailure.isEmpty(), qPrintable(zdFailure));                                                          \
    } while (false)

// xdotool run with `arguments`: whether it succeeded.
[[nodiscard]] inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// One key press and release through the X server, to the window that has
// the input focus.
[[nodiscard]] inline bool realKey(const char *key)
{
    return xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
}

// A key pressed and held, then released, through the X server.
[[nodiscard]] inline bool realKeyDown(const char *key)
{
    return xdotool({QStringLiteral("keydown"), QString::fromLatin1(key)});
}

[[nodiscard]] inline bool realKeyUp(const char *key)
{
    return xdotool({QStringLiteral("keyup"), QString::fromLatin1(key)});
}

// A real click at the centre of `widget`, through the X server.
[[nodiscard]] inline bool realClick(const QWidget &widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// A window as the X server has it, as xwininfo reports it: its place and
// size on the screen, and whether it is mapped and viewable.
struct XWindow
{
    QRect geometry;
    bool viewable = false;
};

[[nodiscard]] inline XWindow xWindow(const QWidget &window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    if (!xwininfo.waitForFinished())
        return {};
    const QString out = QString::fromLatin1(xwininfo.readAllStandardOutput());
    const auto field = [&out](const char *name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(out).captured(1).toInt();
    };
    return {QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")),
            out.contains(QStringLiteral("IsViewable"))};
}

// Every press of one key that reaches the program, counted once however
// far it is passed on, and how many of them the toolkit did not mark as
// repeats.
class PressCounter : public QObject
{
public:
    explicit PressCounter(Qt::Key key)
        : m_key(key)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    [[nodiscard]] int presses() const { return int(m_times.size()); }
    [[nodiscard]] int unmarked() const { return m_unmarked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *const key = static_cast<QKeyEvent *>(event);
            if (key->key() == m_key && !m_times.contains(key->timestamp())) {
                m_times.insert(key->timestamp());
                if (!key->isAutoRepeat())
                    ++m_unmarked;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::Key m_key;
    QSet<quint64> m_times;
    int m_unmarked = 0;
};

// The window that has the X input focus, which real keys go to; 0 when
// xdotool cannot tell.
[[nodiscard]] inline unsigned long xFocus()
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!process.waitForFinished())
        return 0;
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().toULong();
}

// A window that a wait watches, by the name its failure message gives it.
struct Watched
{
    const char *name;
    QPointer<const QWidget> window;
};

// Why a watched window can no longer be read, or an empty text.
[[nodiscard]] inline QString closedWindow(std::initializer_list<Watched> watched)
{
    for (const Watched &each : watched) {
        if (!each.window)
            return QStringLiteral("the %1 was destroyed").arg(QLatin1String(each.name));
        const auto *const form = qobject_cast<const forms::Form *>(each.window.data());
        if (form && form->isUnloaded())
            return QStringLiteral("the %1 was unloaded").arg(QLatin1String(each.name));
    }
    return {};
}

// Polls `state` until it holds: an empty text. Otherwise what went wrong:
// the deadline passed, or a watched window closed, after which `state` is
// never called again, so it may reach into the watched windows.
[[nodiscard]] inline QString waitFor(const char *what, const std::function<bool()> &state,
                                     std::initializer_list<Watched> watched = {},
                                     std::chrono::milliseconds deadline = kRealDeadline)
{
    QString closed;
    const bool done = QTest::qWaitFor(
        [&] {
            closed = closedWindow(watched);
            return !closed.isEmpty() || state();
        },
        int(deadline.count()));
    if (!closed.isEmpty())
        return QStringLiteral("%1 while waiting for %2").arg(closed, QLatin1String(what));
    if (!done)
        return QStringLiteral("waited %1 ms for %2").arg(deadline.count()).arg(QLatin1String(what));
    return {};
}

// Whether a window manager has announced itself on the root window.
[[nodiscard]] inline bool windowManagerRuns()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
}

// Starts openbox in `openbox` as the display's window manager and waits
// until it has taken the display; the text is empty, or what went wrong.
[[nodiscard]] inline QString startOpenbox(QProcess &openbox)
{
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!openbox.waitForStarted())
        return QStringLiteral("openbox does not start");
    if (QString failed = waitFor("openbox to take the display", windowManagerRuns, {}, std::chrono::seconds(20));
        !failed.isEmpty())
        return failed;
    // openbox announces itself before it has finished starting, and a window
    // mapped in between can stay unmanaged for good: unmapped, in no client
    // list, while openbox idles (seen about once in ten starts on a busy
    // machine). A window of the test's own that openbox shows proves it
    // ready; one it leaves out is followed by another, each given longer,
    // until the deadline.
    const QDeadlineTimer deadline(kRealDeadline);
    for (int wait = 250; !deadline.hasExpired(); wait = std::min(2 * wait, 4'000)) {
        QWidget probe;
        probe.setWindowTitle(QStringLiteral("window manager probe"));
        probe.resize(64, 64);
        probe.show();
        if (QTest::qWaitForWindowExposed(&probe, wait))
            return {};
    }
    return QStringLiteral("openbox showed no window within %1 ms").arg(kRealDeadline.count());
}

// Opens the draw window as a user does, by real clicks on the main window:
// its filter command, then its draw command. The draw window lands in
// `draw`; the text is empty, or what went wrong.
[[nodiscard]] inline QString openDrawByRealClicks(Form1 &main, QPointer<form2> &draw)
{
    main.Show();
    if (!QTest::qWaitForWindowExposed(&main, kRealTimeoutMs))
        return QStringLiteral("the main window never showed");
    if (!realClick(control(main, "Command1")))
        return QStringLiteral("xdotool failed to click the filter command");
    if (QString failed
        = waitFor("the filtered list", [&main] { return !main.Text2().isEmpty(); }, {{"main window", &main}});
        !failed.isEmpty())
        return failed;
    if (!realClick(control(main, "Command2")))
        return QStringLiteral("xdotool failed to click the draw command");
    if (QString failed
        = waitFor("the draw window", [] { return instances::loadedform2() != nullptr; }, {{"main window", &main}});
        !failed.isEmpty())
        return failed;
    draw = instances::loadedform2();
    return {};
}

} // namespace test_support
