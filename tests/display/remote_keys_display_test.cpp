// The presenter's slips on a real desktop: an X display (Xvfb) with a window
// manager (openbox), driven by real keys from xdotool. Right and Return
// after leaving the stage keep the draw window and its results; results
// thrown away by back come back with Ctrl+Z in the draw window opened again.

#include "app/application.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace test_support;

namespace {

// One key press and release through the X server, to the window that has
// the input focus.
bool realKey(const char *key)
{
    const int status = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
    QTest::qWait(50);
    return status == 0;
}

// A real click at the centre of `widget`, through the X server.
bool realClick(const QWidget &widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
        == 0;
}

// The window that has the X input focus, which real keys go to.
unsigned long xFocus()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!xdotool.waitForFinished())
        return 0;
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed().toULong();
}

// Whether a window manager has announced itself on the root window.
bool windowManagerRuns()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
}

// The draw window opened from the main window by real clicks, with the
// sample list filtered into Text2, holding the X input focus.
form2 *openDrawByClicks(Form1 &main)
{
    if (main.Text2().IsEmpty() && !realClick(control(main, "Command1")))
        return nullptr;
    if (!QTest::qWaitFor([&main] { return !main.Text2().IsEmpty(); }))
        return nullptr;
    if (!realClick(control(main, "Command2")))
        return nullptr;
    if (!QTest::qWaitFor([] { return instances::Loadedform2() != nullptr; }))
        return nullptr;
    form2 *const draw = instances::Loadedform2();
    if (!QTest::qWaitFor([draw] { return xFocus() == static_cast<unsigned long>(draw->winId()); }))
        return nullptr;
    return draw;
}

} // namespace

class RemoteKeysDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rightAndReturnAfterTheStageKeepTheResults();
    void resultsComeBackAfterBack();
    void cleanup();
    void cleanupTestCase();

private:
    QProcess m_windowManager;
    forms::Interception m_boxes;
};

void RemoteKeysDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "xdotool is missing");
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY2(m_windowManager.waitForStarted(), "openbox is missing");
    QTRY_VERIFY2_WITH_TIMEOUT(windowManagerRuns(), "openbox did not take the display", 20'000);
    app::SetUpApplication(*qApp);
}

void RemoteKeysDisplayTest::rightAndReturnAfterTheStageKeepTheResults()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    form2 *const opened = openDrawByClicks(main);
    QVERIFY2(opened, "the draw window did not open with the keyboard's focus");
    form2 &draw = *opened;

    QVERIFY(realKey("F11"));
    QTRY_VERIFY(draw.stage() != nullptr);
    QTRY_COMPARE(xFocus(), static_cast<unsigned long>(draw.stage()->winId()));
    QVERIFY(realKey("space"));
    QTRY_VERIFY(draw.Command2().isEnabled()); // the first real tick
    QVERIFY(realKey("space"));
    QTRY_COMPARE(draw.List1().ListCount(), 1);
    const QString line = draw.List1().List(0);

    QVERIFY(realKey("Escape"));
    QTRY_VERIFY(draw.stage() == nullptr);
    QTRY_COMPARE(xFocus(), static_cast<unsigned long>(draw.winId()));
    QVERIFY(realKey("Right"));
    QVERIFY(realKey("Return"));
    // Right started the next draw, and the focus went to stop at its first
    // tick: a Return that came after that tick stopped it, one that came
    // before did nothing, and Right then stops it.
    const QPointer<form2> kept = &draw;
    QTRY_VERIFY(!kept || instances::Loadedform2() != kept || !draw.Timer1().isActive() || draw.Command2().isEnabled());
    QVERIFY2(kept && instances::Loadedform2() == kept, "the draw window closed");
    if (draw.Timer1().isActive())
        QVERIFY(realKey("Right"));
    QTRY_COMPARE(draw.List1().ListCount(), 2);

    QCOMPARE(instances::Loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QCOMPARE(draw.List1().List(0), line);
    const QString second = draw.List1().List(1);
    QVERIFY2(second.startsWith(resultLine(2, {})), qPrintable(second));
    QCOMPARE(control<QLineEdit>(draw, "Text1").text(), second);
    QVERIFY(m_boxes.calls().empty());
}

void RemoteKeysDisplayTest::resultsComeBackAfterBack()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    form2 *const first = openDrawByClicks(main);
    QVERIFY2(first, "the draw window did not open with the keyboard's focus");

    QVERIFY(realClick(control(*first, "Command1")));
    for (int round = 1; round <= 3; ++round) {
        QTRY_VERIFY(first->Command2().isEnabled());
        QVERIFY(realKey("space"));
        QTRY_COMPARE(first->List1().ListCount(), round);
        if (round < 3)
            QVERIFY(realKey("space"));
    }
    const QStringList lines = resultLines(*first);

    QVERIFY(realClick(control(*first, "Command3")));
    QTRY_VERIFY(!instances::Loadedform2());
    QTRY_VERIFY(main.isActiveWindow());

    form2 *const again = openDrawByClicks(main);
    QVERIFY2(again, "the draw window did not open again with the keyboard's focus");
    QCOMPARE(again->List1().ListCount(), 0);
    QVERIFY(realKey("ctrl+z"));
    QTRY_COMPARE(resultLines(*again), lines);
    QCOMPARE(control<QLineEdit>(*again, "Text1").text(), lines.last());

    // The next draw is numbered after them.
    QVERIFY(realClick(control(*again, "Command1")));
    QTRY_VERIFY(again->Command2().isEnabled());
    QVERIFY(realKey("space"));
    QTRY_COMPARE(again->List1().ListCount(), 4);
    QVERIFY2(again->List1().List(3).startsWith(resultLine(4, {})), qPrintable(again->List1().List(3)));
    QVERIFY(m_boxes.calls().empty());
}

void RemoteKeysDisplayTest::cleanup()
{
    instances::Reset();
}

void RemoteKeysDisplayTest::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

QTEST_MAIN(RemoteKeysDisplayTest)
#include "remote_keys_display_test.moc"
