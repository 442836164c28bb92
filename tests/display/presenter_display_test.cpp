// What a presenter does on a real X display (Xvfb, xcb platform, openbox as
// the window manager), with real keys from xdotool: Space held on the start
// button for two seconds while two busy loops load the machine starts the
// draw once and records nothing; Alt+F4 on the main window with results
// asks first, and Esc on the question changes nothing.

#include "app/application.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/real_input.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace test_support;

class PresenterDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void heldSpaceOnStartActsOnce();
    void closingTheMainWindowWithResultsAsks();
    void cleanupTestCase();

private:
    QProcess m_windowManager;
};

void PresenterDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    app::setUpApplication(*qApp);
    ZD_REQUIRE(startOpenbox(m_windowManager));

    Form1 &main = instances::Form1();
    main.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&main, kRealTimeoutMs));
    main.Text2().setText(QStringLiteral("甲\r\n乙\r\n丙\r\n丁"));
    QVERIFY(realClick(control(main, "Command2")));
    QTRY_VERIFY_WITH_TIMEOUT(instances::loadedform2() != nullptr, kRealTimeoutMs);
    form2 &draw = *instances::loadedform2();
    QVERIFY(QTest::qWaitForWindowExposed(&draw, kRealTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw.winId()), kRealTimeoutMs);
}

void PresenterDisplayTest::heldSpaceOnStartActsOnce()
{
    form2 &draw = *instances::loadedform2();
    draw.Command1().SetFocus();
    QTRY_VERIFY_WITH_TIMEOUT(draw.Command1().hasFocus(), kRealTimeoutMs);

    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        QVERIFY(busy.back()->waitForStarted());
    }
    const PressCounter spaces(Qt::Key_Space);
    QVERIFY(realKeyDown("space"));
    QTest::qWait(2000);
    QVERIFY(realKeyUp("space"));
    QTest::qWait(300);
    for (const auto &loop : busy) {
        loop->kill();
        loop->waitForFinished();
    }
    qInfo("Space held for 2 s: %d presses reached the program, %d of them not marked as repeats", spaces.presses(),
          spaces.unmarked());
    // The X server did repeat the key.
    QVERIFY2(spaces.presses() >= 10, qPrintable(QString::number(spaces.presses())));

    // One start: the draw rolls, stop has the focus, nothing was recorded.
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(!draw.Command1().isEnabled());
    QVERIFY(draw.Command2().hasFocus());
    QCOMPARE(draw.List1().ListCount(), 0);

    // The next real press acts: it stops.
    QVERIFY(realKey("space"));
    QTRY_COMPARE_WITH_TIMEOUT(draw.List1().ListCount(), 1, kRealTimeoutMs);
    QVERIFY(!draw.Timer1().isActive());
}

void PresenterDisplayTest::closingTheMainWindowWithResultsAsks()
{
    Form1 &main = instances::Form1();
    form2 &draw = *instances::loadedform2();
    QTRY_VERIFY_WITH_TIMEOUT(draw.Command1().hasFocus(), kRealTimeoutMs);
    QVERIFY(realKey("space"));
    QTRY_VERIFY_WITH_TIMEOUT(draw.Timer1().isActive(), kRealTimeoutMs);
    const QStringList results = resultLines(draw);
    QCOMPARE(results.size(), 1);

    QVERIFY(realClick(control(main, "Label1")));
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(main.winId()), kRealTimeoutMs);

    // While the question is open: note what it says, let the draw tick on,
    // then press Esc once it has the keys.
    QString seen;
    int ticks = 0;
    bool escaped = false;
    connect(&draw.Timer1(), &QTimer::timeout, this, [&ticks] { ++ticks; });
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, this, [&] {
        QMessageBox *const box = main.findChild<QMessageBox *>();
        if (escaped || !box || !box->isVisible())
            return;
        if (seen.isEmpty()) {
            seen = box->windowTitle() + u'|' + box->text();
            ticks = 0;
        }
        if (ticks < 5 || xFocus() != box->winId())
            return;
        escaped = realKey("Escape");
    });
    watch.start();
    QVERIFY(realKey("alt+F4"));
    QTRY_VERIFY2_WITH_TIMEOUT(escaped, qPrintable(QStringLiteral("the question: '%1'").arg(seen)), kRealTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!main.findChild<QMessageBox *>() || !main.findChild<QMessageBox *>()->isVisible(),
                             kRealTimeoutMs);
    watch.stop();

    QCOMPARE(seen, QStringLiteral("提示|抽奖窗口里还有1条结果，退出后将全部丢失。确定退出吗？"));
    QVERIFY2(ticks >= 5, "the draw stood still under the question");
    QTest::qWait(300);
    QCOMPARE(instances::loadedForm1(), &main);
    QVERIFY(main.isVisible());
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QCOMPARE(resultLines(draw), results);
    QVERIFY(draw.Timer1().isActive());
}

void PresenterDisplayTest::cleanupTestCase()
{
    instances::reset();
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

QTEST_MAIN(PresenterDisplayTest)
#include "presenter_display_test.moc"
