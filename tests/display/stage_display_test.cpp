// The stage on a real X display of 1920x1080 (Xvfb, xcb platform), driven
// by real key events from xdotool: F11 opens a window that covers the
// screen, Space and Space record one result, Esc leaves, and the draw
// window shows that result; PageDown held for two seconds on a loaded
// machine starts the draw once.

#include "app/application.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/real_input.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace test_support;

class StageDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysOpenDrawAndLeave();
    void heldPageDownActsOnce();
    void cleanupTestCase();

private:
    forms::Interception m_boxes;
};

void StageDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    QVERIFY2(xdotool({QStringLiteral("version")}), "xdotool is missing");
    app::setUpApplication(*qApp);
}

void StageDisplayTest::keysOpenDrawAndLeave()
{
    Form1 &main = instances::Form1();
    QPointer<form2> draw;
    ZD_REQUIRE(openDrawByRealClicks(main, draw));
    const QRect placed = draw->geometry();
    const std::initializer_list<Watched> windows{{"main window", &main}, {"draw window", draw.data()}};
    const auto xFocusOn = [](const QWidget *window) {
        return [window] { return xFocus() == static_cast<unsigned long>(window->winId()); };
    };

    ZD_REQUIRE(waitFor("the X input focus on the draw window", xFocusOn(draw), windows));

    QVERIFY(realKey("F11"));
    ZD_REQUIRE(waitFor(
        "the stage", [&] { return draw->stage() != nullptr; }, windows));
    const QPointer<Stage> stage = draw->stage();
    const std::initializer_list<Watched> onStage{
        {"main window", &main}, {"draw window", draw.data()}, {"stage", stage.data()}};
    QVERIFY(QTest::qWaitForWindowExposed(stage, kRealTimeoutMs));
    ZD_REQUIRE(waitFor(
        "the stage to cover the screen", [&] { return xWindow(*stage).geometry == QRect(0, 0, 1920, 1080); }, onStage));
    QVERIFY(xWindow(*stage).viewable);
    ZD_REQUIRE(waitFor(
        "the draw window to unmap", [&] { return !xWindow(*draw).viewable; }, onStage));
    ZD_REQUIRE(waitFor("the X input focus on the stage", xFocusOn(stage), onStage));

    QVERIFY(realKey("space"));
    ZD_REQUIRE(waitFor(
        "the first tick", [&] { return draw->Command2().isEnabled(); }, onStage));
    QVERIFY(draw->Timer1().isActive());
    QVERIFY(realKey("space"));
    ZD_REQUIRE(waitFor(
        "the first result", [&] { return draw->List1().ListCount() == 1; }, onStage));
    QVERIFY(!draw->Timer1().isActive());
    const QString line = draw->List1().List(0);
    QVERIFY2(line.startsWith(QStringLiteral("1：")), qPrintable(line));
    ZD_REQUIRE(waitFor(
        "the result on the stage", [&] { return stage->shown().results == QStringList{line}; }, onStage));

    QVERIFY(realKey("Escape"));
    ZD_REQUIRE(waitFor(
        "the stage to close", [&] { return draw->stage() == nullptr; }, windows));
    ZD_REQUIRE(waitFor(
        "the draw window to map again", [&] { return xWindow(*draw).viewable; }, windows));
    QVERIFY(draw->isVisible());
    QCOMPARE(draw->geometry(), placed);
    QCOMPARE(draw->List1().ListCount(), 1);
    QCOMPARE(control<QLineEdit>(*draw, "Text1").text(), line);
    QCOMPARE(instances::loadedform2(), draw.data());
    QVERIFY(m_boxes.calls().empty());
}

// The X server repeats a held key as a release and a press with the same
// time every few hundredths of a second; with the processors busy, Qt marks
// fewer of them as repeats.
void StageDisplayTest::heldPageDownActsOnce()
{
    form2 *const draw = instances::loadedform2();
    QVERIFY(draw);
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(draw->winId()), kRealTimeoutMs);
    QVERIFY(realKey("F11"));
    QTRY_VERIFY_WITH_TIMEOUT(draw->stage() != nullptr, kRealTimeoutMs);
    Stage &stage = *draw->stage();
    QTRY_COMPARE_WITH_TIMEOUT(xFocus(), static_cast<unsigned long>(stage.winId()), kRealTimeoutMs);
    const int results = draw->List1().ListCount();
    QVERIFY(!draw->Timer1().isActive());

    std::vector<std::unique_ptr<QProcess>> busy;
    for (int loop = 0; loop < 2; ++loop) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        QVERIFY(busy.back()->waitForStarted());
    }
    const PressCounter counter(Qt::Key_PageDown);
    const bool down = realKeyDown("Next");
    QTest::qWait(2000);
    const bool up = realKeyUp("Next");
    for (const auto &loop : busy) {
        loop->kill();
        loop->waitForFinished();
    }
    QVERIFY(down);
    QVERIFY(up);
    QTest::qWait(300); // the last repeats reach the program
    qInfo("PageDown held 2 s: %d presses reached the program, %d of them not marked as repeats", counter.presses(),
          counter.unmarked());
    QVERIFY2(counter.presses() > 10, "the X server did not repeat the held key");

    // One action: the draw started and rolls, and nothing was recorded.
    QVERIFY(draw->Timer1().isActive());
    QCOMPARE(draw->List1().ListCount(), results);
    QVERIFY(!draw->Command1().isEnabled());
    QCOMPARE(draw->stage(), &stage);
    QVERIFY(realKey("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(draw->stage() == nullptr, kRealTimeoutMs);
}

void StageDisplayTest::cleanupTestCase()
{
    instances::reset();
}

QTEST_MAIN(StageDisplayTest)
#include "stage_display_test.moc"
