// The stage on a real X display of 1920x1080 (Xvfb, xcb platform), driven
// by real key events from xdotool: F11 opens a window that covers the
// screen, Space and Space record one result, Esc leaves, and the draw
// window shows that result.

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
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

// The window that has the X input focus, which real keys go to.
unsigned long xFocus()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!xdotool.waitForFinished())
        return 0;
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed().toULong();
}

// Where the X server itself has the window, and whether it is mapped, as
// xwininfo reports it.
struct XWindow
{
    QRect geometry;
    bool viewable = false;
};

XWindow xWindow(const QWidget &window)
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

} // namespace

class StageDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysOpenDrawAndLeave();
    void cleanupTestCase();

private:
    forms::Interception m_boxes;
};

void StageDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "xdotool is missing");
    app::SetUpApplication(*qApp);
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
    QVERIFY(QTest::qWaitForWindowExposed(stage));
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
    QCOMPARE(instances::Loadedform2(), draw.data());
    QVERIFY(m_boxes.calls().empty());
}

void StageDisplayTest::cleanupTestCase()
{
    instances::Reset();
}

QTEST_MAIN(StageDisplayTest)
#include "stage_display_test.moc"
