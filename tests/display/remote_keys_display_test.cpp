// The presenter's slips on a real desktop: an X display (Xvfb) with a window
// manager (openbox), driven by real keys from xdotool. Right and Return
// after leaving the stage keep the draw window and its results; results
// thrown away by back come back with Ctrl+Z in the draw window opened again,
// under the option they were drawn under, and closing the main window with
// them kept asks first;
// the remote works from the moment the draw window opens, and after a click
// on a result line; a key held while the presenter switches to another
// program and released there does not eat the next press; on the only
// screen, all drawn on the stage opens no box over it; a clear while the
// names roll leaves them to stop at the next press, and Ctrl+Z steps back
// through every set.

#include "app/application.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/real_input.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace test_support;

namespace {

// The draw window opened from the main window by real clicks, with the
// sample list filtered into Text2, holding the X input focus; the text is
// empty, or what went wrong.
QString openDrawWithFocus(Form1 &main, QPointer<form2> &draw)
{
    if (QString failed = openDrawByRealClicks(main, draw); !failed.isEmpty())
        return failed;
    const QPointer<form2> opened = draw;
    return waitFor("the keyboard's focus on the draw window",
                   [opened] { return xFocus() == static_cast<unsigned long>(opened->winId()); },
                   {{"draw window", opened.data()}});
}

} // namespace

class RemoteKeysDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rightAndReturnAfterTheStageKeepTheResults();
    void resultsComeBackAfterBack();
    void remoteFromTheMomentTheWindowOpens();
    void keyReleasedInAnotherProgramIsReleased();
    void allDrawnOnTheStageOpensNoBox();
    void clearWhileRollingAndEverySetBack();
    void cleanup();
    void cleanupTestCase();

private:
    QProcess m_windowManager;
    forms::Interception m_boxes;
};

void RemoteKeysDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(xdotool({QStringLiteral("version")}), "xdotool is missing");
    ZD_REQUIRE(startOpenbox(m_windowManager));
    app::setUpApplication(*qApp);
}

void RemoteKeysDisplayTest::rightAndReturnAfterTheStageKeepTheResults()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main, kRealTimeoutMs));
    QPointer<form2> opened;
    ZD_REQUIRE(openDrawWithFocus(main, opened));
    form2 &draw = *opened;

    QVERIFY(realKey("F11"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.stage() != nullptr, kRealTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw.stage()->winId()), kRealTimeoutMs);
    QVERIFY(realKey("space"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.Command2().isEnabled(), kRealTimeoutMs); // the first real tick
    QVERIFY(realKey("space"));
    QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 1, kRealTimeoutMs);
    const QString line = draw.List1().List(0);

    QVERIFY(realKey("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.stage() == nullptr, kRealTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw.winId()), kRealTimeoutMs);
    QVERIFY(realKey("Right"));
    // The second key a moment after the first, as a presenter's fingers do.
    QTest::qWait(50);
    QVERIFY(realKey("Return"));
    // Right started the next draw, and the focus went to stop at its first
    // tick: a Return that came after that tick stopped it, one that came
    // before did nothing, and Right then stops it.
    const QPointer<form2> kept = &draw;
    QTRY_VERIFY_WITH_TIMEOUT(!kept || instances::loadedform2() != kept || !draw.Timer1().isActive()
                                 || draw.Command2().isEnabled(),
                             kRealTimeoutMs);
    QVERIFY2(kept && instances::loadedform2() == kept, "the draw window closed");
    if (draw.Timer1().isActive())
        QVERIFY(realKey("Right"));
    QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 2, kRealTimeoutMs);

    QCOMPARE(instances::loadedform2(), &draw);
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
    QVERIFY(QTest::qWaitForWindowExposed(&main, kRealTimeoutMs));
    QPointer<form2> first;
    ZD_REQUIRE(openDrawWithFocus(main, first));

    // Drawn without repetition: the option comes back with the results.
    control<QAbstractButton>(*first, "Check1").click();
    QVERIFY(realClick(control(*first, "Command1")));
    for (int round = 1; round <= 3; ++round) {
        QTRY_VERIFY_WITH_TIMEOUT(first->Command2().isEnabled(), kRealTimeoutMs);
        QVERIFY(realKey("space"));
        QTRY_COMPARE_WITH_TIMEOUT(first->List1().ListCount(), round, kRealTimeoutMs);
        if (round < 3)
            QVERIFY(realKey("space"));
    }
    const QStringList lines = resultLines(*first);

    QVERIFY(realClick(control(*first, "Command3")));
    QTRY_VERIFY_WITH_TIMEOUT(!instances::loadedform2(), kRealTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(main.isActiveWindow(), kRealTimeoutMs);

    QPointer<form2> again;
    ZD_REQUIRE(openDrawWithFocus(main, again));
    QCOMPARE(again->List1().ListCount(), 0);
    QVERIFY(!control<QAbstractButton>(*again, "Check1").isChecked()); // a fresh window
    QVERIFY(realKey("ctrl+z"));
    QTRY_COMPARE_WITH_TIMEOUT(resultLines(*again), lines, kRealTimeoutMs);
    QCOMPARE(control<QLineEdit>(*again, "Text1").text(), lines.last());
    QVERIFY(control<QAbstractButton>(*again, "Check1").isChecked());

    // The next draw is numbered after them, and is none of their winners.
    QVERIFY(realClick(control(*again, "Command1")));
    QTRY_VERIFY_WITH_TIMEOUT(again->Command2().isEnabled(), kRealTimeoutMs);
    QVERIFY(realKey("space"));
    QTRY_COMPARE_WITH_TIMEOUT(again->List1().ListCount(), 4, kRealTimeoutMs);
    const QString fourth = again->List1().List(3);
    QVERIFY2(fourth.startsWith(resultLine(4, {})), qPrintable(fourth));
    for (const QString &line : lines)
        QVERIFY2(line.section(QChar(0xFF1A), 1) != fourth.section(QChar(0xFF1A), 1), qPrintable(fourth));
    QVERIFY(m_boxes.calls().empty());

    // Back again, and the main window closed: it asks, for the kept four.
    QVERIFY(realClick(control(*again, "Command3")));
    QTRY_VERIFY_WITH_TIMEOUT(!instances::loadedform2(), kRealTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(main.isActiveWindow(), kRealTimeoutMs);
    m_boxes.answerWith(forms::MsgBoxResult::No);
    QVERIFY(realKey("alt+F4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.calls().size(), std::size_t{1}, kRealTimeoutMs);
    QCOMPARE(m_boxes.calls().front().text, QStringLiteral("还有4条抽奖结果可以恢复，退出后将全部丢失。确定退出吗？"));
    QCOMPARE(instances::loadedForm1(), &main);
    QVERIFY(main.isVisible());
    m_boxes.clear();
}

// PageDown is the remote's "next"; the draw window's focus starts on the
// result list, and a click puts it back there.
void RemoteKeysDisplayTest::remoteFromTheMomentTheWindowOpens()
{
    Form1 &main = shownMain();
    QPointer<form2> opened;
    ZD_REQUIRE(openDrawWithFocus(main, opened));
    form2 &draw = *opened;
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &draw.List1(), kRealTimeoutMs);

    for (int round = 1; round <= 2; ++round) {
        QVERIFY(realKey("Next"));
        QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive(), kRealTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(draw.Command2().isEnabled(), kRealTimeoutMs); // the first real tick
        QVERIFY(realKey("Next"));
        QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), round, kRealTimeoutMs);
        QVERIFY(!draw.Timer1().isActive());
        // The presenter clicks the line just drawn: the remote goes on.
        QVERIFY(realClick(draw.List1()));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &draw.List1(), kRealTimeoutMs);
    }
    QVERIFY(m_boxes.calls().empty());
}

// The presenter holds the clicker's button, switches to the slides (here
// another program's window) and lets go there, then comes back: the next
// press acts.
void RemoteKeysDisplayTest::keyReleasedInAnotherProgramIsReleased()
{
    Form1 &main = shownMain();
    QPointer<form2> opened;
    ZD_REQUIRE(openDrawWithFocus(main, opened));
    form2 &draw = *opened;

    QProcess slides;
    slides.start(QStringLiteral("xmessage"),
                 {QStringLiteral("-name"), QStringLiteral("slides"), QStringLiteral("the slides")});
    QVERIFY(slides.waitForStarted());
    const auto stopSlides = qScopeGuard([&slides] {
        slides.kill();
        slides.waitForFinished();
    });
    // xdotool prints the window it found once it is mapped.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--classname"), QStringLiteral("slides")});
    QVERIFY(search.waitForFinished(kRealTimeoutMs));
    const QString other = QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    QVERIFY2(!other.isEmpty(), "the other program's window never showed");
    const auto activate = [](const QString &window) {
        return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    };
    QVERIFY(activate(QString::number(draw.winId())));
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw.winId()), kRealTimeoutMs);

    QVERIFY(realKeyDown("Next"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive(), kRealTimeoutMs);
    QVERIFY(activate(other));
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), other.toULong(), kRealTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationInactive, kRealTimeoutMs);
    QVERIFY(realKeyUp("Next"));

    QVERIFY(activate(QString::number(draw.winId())));
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw.winId()), kRealTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(draw.Command2().isEnabled(), kRealTimeoutMs);
    QVERIFY(realKey("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 1, kRealTimeoutMs);
    QVERIFY(!draw.Timer1().isActive());
    QVERIFY(m_boxes.calls().empty());
}

// One screen, the stage up, a list of two drawn out without repetition by
// the remote: the stage says so in large type, and further presses open no
// box over it.
void RemoteKeysDisplayTest::allDrawnOnTheStageOpensNoBox()
{
    QCOMPARE(QGuiApplication::screens().size(), 1);
    Form1 &main = shownMain();
    main.Text1().setText(QStringLiteral("甲\r\n乙"));
    QPointer<form2> opened;
    ZD_REQUIRE(openDrawWithFocus(main, opened));
    form2 &draw = *opened;
    control<QAbstractButton>(draw, "Check1").click();
    QVERIFY(control<QAbstractButton>(draw, "Check1").isChecked());
    QVERIFY(realKey("F11"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.stage() != nullptr, kRealTimeoutMs);
    Stage &stage = *draw.stage();
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(stage.winId()), kRealTimeoutMs);

    for (int round = 1; round <= 2; ++round) {
        QVERIFY(realKey("Next"));
        QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive() && draw.Command2().isEnabled(), kRealTimeoutMs);
        QVERIFY(realKey("Next"));
        QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), round, kRealTimeoutMs);
    }
    // The next run finds nothing left at its first tick.
    QVERIFY(realKey("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(stage.shown().notice, form2::allDrawnText(), kRealTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!draw.Timer1().isActive(), kRealTimeoutMs);
    for (int press = 0; press < 3; ++press) {
        QVERIFY(realKey("Next"));
        QTest::qWait(200);
        for (QWidget *const window : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMessageBox *>(window) || !window->isVisible(), "a box came over the stage");
    }
    QCOMPARE(draw.List1().ListCount(), 2);
    QCOMPARE(draw.stage(), &stage);
    QCOMPARE(xFocus(), static_cast<unsigned long>(stage.winId()));
    // The seam saw no box either.
    QVERIFY(m_boxes.calls().empty());
}

// Two sets cleared, a third drawn after a clear while the names rolled:
// one PageDown stops those, and Ctrl+Z steps back through all three.
void RemoteKeysDisplayTest::clearWhileRollingAndEverySetBack()
{
    Form1 &main = shownMain();
    QPointer<form2> opened;
    ZD_REQUIRE(openDrawWithFocus(main, opened));
    form2 &draw = *opened;
    QStringList sets;
    const auto drawOne = [&draw] {
        QVERIFY(realKey("Next"));
        QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive() && draw.Command2().isEnabled(), kRealTimeoutMs);
        QVERIFY(realKey("Next"));
        QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 1, kRealTimeoutMs);
    };
    for (int set = 0; set < 2; ++set) {
        drawOne();
        sets << draw.List1().List(0);
        QVERIFY(realClick(control(draw, "Command4")));
        QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 0, kRealTimeoutMs);
    }

    QVERIFY(realKey("Next"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive() && draw.Command2().isEnabled(), kRealTimeoutMs);
    QVERIFY(realClick(control(draw, "Command4")));
    QTRY_VERIFY_WITH_TIMEOUT(draw.Command1().isEnabled(), kRealTimeoutMs);
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(realKey("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 1, kRealTimeoutMs);
    QVERIFY(!draw.Timer1().isActive());
    sets << draw.List1().List(0);

    // Newest thrown away first; the one on display goes behind the others.
    for (const qsizetype expected : {1, 0, 2}) {
        QVERIFY(realKey("ctrl+z"));
        QTRY_COMPARE_WITH_TIMEOUT(resultLines(draw), QStringList{sets[expected]}, kRealTimeoutMs);
    }
    QVERIFY(m_boxes.calls().empty());
}

void RemoteKeysDisplayTest::cleanup()
{
    instances::reset();
}

void RemoteKeysDisplayTest::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

QTEST_MAIN(RemoteKeysDisplayTest)
#include "remote_keys_display_test.moc"
