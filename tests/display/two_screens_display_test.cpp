// The draw on a laptop with a projector: an X display of two screens side
// by side (Xvfb cut into two RandR monitors by two_screens.sh), openbox as
// the window manager, real input from xdotool. With the main window on the
// laptop and the stage on the projector, drawing every candidate through
// the stage's keys opens the all-drawn box on the laptop, over the main
// window, while the stage shows its own notice; a real key answers the box
// and the stage takes the keys back.

#include "app/application.h"
#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/real_input.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace test_support;

namespace {

const QRect kLaptop(0, 0, 1920, 1080);
const QRect kProjector(1920, 0, 1920, 1080);

// The message box on screen, or null.
QMessageBox *shownBox()
{
    for (QWidget *const window : QApplication::topLevelWidgets()) {
        if (auto *const box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// What the message box showed once it had the keys, read while its modal
// loop ran.
struct SeenBox
{
    QString title;
    QString text;
    QRect xGeometry;     // where the X server has it
    QString stageNotice; // what the stage said meanwhile
};

} // namespace

class TwoScreensDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void allDrawnOnTheStageAsksOnTheMainWindowsScreen();
    void cleanupTestCase();

private:
    QProcess m_windowManager;
};

void TwoScreensDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[0]->geometry(), kLaptop);
    QCOMPARE(screens[1]->geometry(), kProjector);
    QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "xdotool is missing");
    ZD_REQUIRE(startOpenbox(m_windowManager));
    app::setUpApplication(*qApp);
}

void TwoScreensDisplayTest::allDrawnOnTheStageAsksOnTheMainWindowsScreen()
{
    Form1 &main = instances::Form1();
    main.Text1().setText(QStringLiteral("甲\r\n乙\r\n丙"));
    QPointer<form2> draw;
    ZD_REQUIRE(openDrawByRealClicks(main, draw));
    const std::initializer_list<Watched> windows{{"main window", &main}, {"draw window", draw.data()}};
    ZD_REQUIRE(waitFor(
        "the main window on the laptop", [&] { return kLaptop.contains(xWindow(main).geometry); }, windows));

    // The operator drags the draw window to the projector and ticks the
    // option: each candidate wins once.
    QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("windowmove"), QString::number(draw->winId()),
                               QString::number(kProjector.x() + 400), QStringLiteral("300")})
            == 0);
    ZD_REQUIRE(waitFor(
        "the draw window on the projector, as the X server and the program see it",
        [&] { return kProjector.contains(xWindow(*draw).geometry) && xWindow(*draw).geometry == draw->geometry(); },
        windows));
    QVERIFY(realClick(control(*draw, "Check1")));
    ZD_REQUIRE(waitFor(
        "the option ticked", [&] { return control<forms::CheckBox>(*draw, "Check1").Value() == 1; }, windows));
    ZD_REQUIRE(waitFor(
        "the X input focus on the draw window", [&] { return xFocus() == static_cast<unsigned long>(draw->winId()); },
        windows));

    QVERIFY(realKey("F11"));
    ZD_REQUIRE(waitFor(
        "the stage", [&] { return draw->stage() != nullptr; }, windows));
    const QPointer<Stage> stage = draw->stage();
    const std::initializer_list<Watched> onStage{
        {"main window", &main}, {"draw window", draw.data()}, {"stage", stage.data()}};
    ZD_REQUIRE(waitFor(
        "the stage to cover the projector", [&] { return xWindow(*stage).geometry == kProjector; }, onStage));
    ZD_REQUIRE(waitFor(
        "the X input focus on the stage", [&] { return xFocus() == static_cast<unsigned long>(stage->winId()); },
        onStage));

    for (int result = 1; result <= 3; ++result) {
        QVERIFY(realKey("Next"));
        ZD_REQUIRE(waitFor(
            "a tick", [&] { return draw->Command2().isEnabled(); }, onStage));
        QVERIFY(realKey("Next"));
        ZD_REQUIRE(waitFor(
            "the result", [&] { return draw->List1().ListCount() == result; }, onStage));
    }
    const QStringList results = resultLines(*draw);

    // The box runs a modal loop of its own: a timer reads it from within and
    // answers it with a real key once it has the X input focus.
    std::optional<SeenBox> seen;
    bool answered = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, this, [&] {
        QMessageBox *const box = shownBox();
        if (answered || !box || xFocus() != static_cast<unsigned long>(box->winId()))
            return;
        seen = SeenBox{box->windowTitle(), box->text(), xWindow(*box).geometry,
                       stage ? stage->shown().notice : QStringLiteral("(the stage closed)")};
        answered = realKey("Return");
    });
    watch.start();
    // Start again: the first tick finds nobody left.
    QVERIFY(realKey("Next"));
    ZD_REQUIRE(waitFor(
        "the all-drawn box to take the keys and be answered", [&] { return answered; }, onStage));
    ZD_REQUIRE(waitFor(
        "the box to close", [] { return shownBox() == nullptr; }, onStage));
    watch.stop();

    QCOMPARE(seen->title, kAllDrawnBox.title);
    QCOMPARE(seen->text, kAllDrawnBox.text);
    QCOMPARE(seen->stageNotice, kAllDrawnBox.text);
    const QPoint centre = seen->xGeometry.center();
    const QScreen *const mainScreen = QGuiApplication::screenAt(xWindow(main).geometry.center());
    QVERIFY(mainScreen);
    QCOMPARE(mainScreen->geometry(), kLaptop);
    QVERIFY2(mainScreen->geometry().contains(centre),
             qPrintable(QStringLiteral("the box at %1,%2 %3x%4, off the main window's screen")
                            .arg(seen->xGeometry.x())
                            .arg(seen->xGeometry.y())
                            .arg(seen->xGeometry.width())
                            .arg(seen->xGeometry.height())));

    // The stage is still up, on the projector, with every result, and has
    // the keys again.
    QCOMPARE(draw->stage(), stage.data());
    QCOMPARE(xWindow(*stage).geometry, kProjector);
    ZD_REQUIRE(waitFor(
        "the X input focus back on the stage", [&] { return xFocus() == static_cast<unsigned long>(stage->winId()); },
        onStage));
    QCOMPARE(resultLines(*draw), results);
}

void TwoScreensDisplayTest::cleanupTestCase()
{
    instances::reset();
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

QTEST_MAIN(TwoScreensDisplayTest)
#include "two_screens_display_test.moc"
