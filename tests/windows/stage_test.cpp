// The stage, the draw window full screen for an audience, on two offscreen
// screens: a laptop of 1280x800 that holds the main window and a projector
// of 1920x1080 to its right (stage_screens.json).

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWheelEvent>

namespace {

using test_support::control;
using test_support::runUntilMainClosed;

// The text that both the stage's notice and each message box are compared with once the pool of
// candidates is empty.
const QString kAllDrawn = QStringLiteral("已经随机完所有数据");
const QRect kLaptop(0, 0, 1280, 800);
const QRect kProjector(1280, 0, 1920, 1080);

// Runs the pending deferred deletions now, so a window that unloaded is really destroyed and a
// QPointer to it reads null at once, without waiting for the event loop to turn.
void flushUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The draw window's state as far as a key or click on the stage may change it.
struct DrawState
{
    // False when the draw window is null or unloaded; every other field but boxes then keeps its
    // default.
    bool loaded = false;
    bool rolling = false;
    bool startEnabled = false;
    bool stopEnabled = false;
    int option = 0;
    QStringList results;
    // Message boxes recorded so far, compared before and after an action to see whether it raised
    // one.
    int boxes = 0;
};

// Snapshots the draw window through its controls; the box count is taken first, so it is filled
// even when the draw window is gone.
DrawState stateOf(const form2 *draw, const forms::Interception &boxes)
{
    DrawState state;
    state.boxes = static_cast<int>(boxes.calls().size());
    if (!draw || draw->IsUnloaded())
        return state;
    state.loaded = true;
    state.rolling = draw->Timer1().isActive();
    state.startEnabled = draw->Command1().isEnabled();
    state.stopEnabled = draw->Command2().isEnabled();
    // The option's check box value, 0 off and 1 on, as followsTheDrawWindow checks after a click.
    state.option = control<forms::CheckBox>(*draw, "Check1").Value();
    // Results in list order, row 0 first.
    for (int i = 0; i < draw->List1().ListCount(); ++i)
        state.results << draw->List1().List(i);
    return state;
}

// What a key on the stage should do to the draw window.
enum class Effect {
    Nothing,
    Start,         // start: the timer rolls, start is off
    Commit,        // stop: one more result line
    AllDrawnAgain, // stop with the pool empty: the message again
};

// The draw window's states that decide what the stage's keys do.
enum class Situation {
    Idle,                // start on, stop off, timer off
    BeforeFirstTick,     // both off, rolling
    Rolling,             // start off, stop on
    ClearedWhileRolling, // start on, stop off, still rolling
    TickAfterClear,      // start on, stop on, rolling
    Exhausted,           // start off, stop on, timer off, nothing left to draw
};

// Row-title text for each situation; the empty string after the switch only serves values outside
// the enum.
const char *nameOf(Situation situation)
{
    switch (situation) {
    case Situation::Idle:
        return "idle";
    case Situation::BeforeFirstTick:
        return "rolling before the first tick";
    case Situation::Rolling:
        return "rolling";
    case Situation::ClearedWhileRolling:
        return "rolling after a clear";
    case Situation::TickAfterClear:
        return "rolling after a clear and a tick";
    case Situation::Exhausted:
        return "all drawn";
    }
    return "";
}

// A key to press on the stage, with its modifiers and the name used in the data row's title.
struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The bounding box of the pixels of `image` inside `area` that differ from `background`.
QRect inkBounds(const QImage &image, const QRect &area, QRgb background)
{
    // Starts empty, so an area with no differing pixel gives an empty rectangle.
    QRect ink;
    // Clipping keeps the scan-line reads inside the image when the area reaches past it.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // Reads each row as 32-bit QRgb values, which needs a 32-bit format; everyNameFits
        // converts the grab to Format_RGB32, whose pixels carry full alpha like QColor::rgb(), so
        // plain equality works.
        const auto *const line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (line[x] != background)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

QString firstGrapheme(const QString &text)
{
    // Grapheme boundaries keep a surrogate pair or joined emoji sequence whole: for "🎉王小明🎉" this
    // gives both halves of the first emoji, two QChars.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    return text.left(graphemes.toNextBoundary());
}

QString lastGrapheme(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // From the end, the previous boundary is where the last grapheme starts; mid from there takes
    // it whole.
    graphemes.toEnd();
    return text.mid(graphemes.toPreviousBoundary());
}

} // namespace

// Registers the enums with the meta-type system so they can be data columns and be read back by
// QFETCH.
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Situation)

class StageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void screenForTheStage_data();
    void screenForTheStage();
    void opensFullScreenAwayFromTheMainWindow_data();
    void opensFullScreenAwayFromTheMainWindow();
    void leavingRestoresTheDrawWindow_data();
    void leavingRestoresTheDrawWindow();
    void keysRunTheDrawWindowsHandlers_data();
    void keysRunTheDrawWindowsHandlers();
    void clicksDoNothing_data();
    void clicksDoNothing();
    void followsTheDrawWindow();
    void allDrawnMessageOverTheStage();
    void unloadingTheDrawWindowClosesTheStage_data();
    void unloadingTheDrawWindowClosesTheStage();
    void closingTheMainWindowEndsTheProgram();
    void cursorHidesWhenTheMouseRests();
    void everyNameFits_data();
    void everyNameFits();
    void oneLayoutPerCandidate();

private:
    // The main window with `candidates` in Text2, on `screen`, and the draw
    // window opened by its draw command, active, with ticks that show the
    // candidates in turn.
    form2 &openDraw(const QString &candidates, const QRect &screen = kLaptop)
    {
        Form1 &main = instances::Form1();
        main.Show();
        // Centering the main window on `screen` places it on that screen, which decides where the
        // stage may go.
        main.move(screen.center() - main.rect().center());
        main.Text2().setText(candidates);
        // Command2 of the main window opens the draw window; qFatal ends the whole run, since no
        // later step could work without it.
        test_support::click(main, "Command2");
        form2 *const draw = instances::Loadedform2();
        if (!draw)
            qFatal("the draw command opened nothing");
        // Candidates are separated by CRLF, so the count is separators plus one: "甲\r\n乙\r\n丙"
        // gives 3.
        const int count = static_cast<int>(candidates.count(QStringLiteral("\r\n"))) + 1;
        // Each call returns the middle of the next of `count` equal slices of [0, 1), in turn:
        // with 3 candidates 0.5/3, 1.5/3, 2.5/3, then 0.5/3 again. m_drawn is a member so cleanup
        // can restart the sequence.
        draw->setRandomSource([this, count] { return (m_drawn++ % count + 0.5) / count; });
        // The later F11 goes to the focus widget, so the draw window must hold the keyboard focus.
        draw->activateWindow();
        if (!QTest::qWaitForWindowActive(draw))
            qFatal("the draw window did not become active");
        return *draw;
    }

    // The stage opened by F11 in the draw window, shown.
    Stage &stageByF11(form2 &draw)
    {
        // openDraw left the focus inside the active draw window, so the key reaches it there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        Stage *const stage = draw.stage();
        // A stage that exists but is never exposed would swallow no key clicks, so either failure
        // ends the run.
        if (!stage || !QTest::qWaitForWindowExposed(stage))
            qFatal("F11 opened no stage");
        return *stage;
    }

    // Brings the draw window into `situation` through its own handlers.
    void enter(form2 &draw, Situation situation)
    {
        // Situations are reached by calling the handlers directly in order, so each tick happens
        // exactly where the sequence puts it. Idle needs nothing, as a freshly opened draw window
        // starts there.
        switch (situation) {
        case Situation::Idle:
            break;
        case Situation::BeforeFirstTick:
            draw.Command1_Click();
            break;
        case Situation::Rolling:
            draw.Command1_Click();
            draw.Timer1_Timer();
            break;
        case Situation::ClearedWhileRolling:
            draw.Command1_Click();
            draw.Timer1_Timer();
            // Command4 clears the results while the timer keeps running.
            draw.Command4_Click();
            break;
        case Situation::TickAfterClear:
            draw.Command1_Click();
            draw.Timer1_Timer();
            draw.Command4_Click();
            draw.Timer1_Timer();
            break;
        case Situation::Exhausted:
            // The draw window was opened on a single candidate with the
            // option on: one draw empties the pool, the next tick finds it so.
            draw.Command1_Click();
            draw.Timer1_Timer();
            // Command2 stops on the only candidate and commits it; the second start and tick then
            // meet the empty pool.
            draw.Command2_Click();
            draw.Command1_Click();
            draw.Timer1_Timer();
            break;
        }
    }

    // Draw counter read by the random sources set in openDraw and oneLayoutPerCandidate.
    int m_drawn = 0;
    // Records message boxes shown during a row; most rows expect none.
    forms::Interception m_boxes;
};

void StageTest::initTestCase()
{
    // The offscreen platform must offer exactly these two screens, laptop first, or every geometry
    // comparison below would be against the wrong screens.
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[0]->geometry(), kLaptop);
    QCOMPARE(screens[1]->geometry(), kProjector);
}

void StageTest::cleanup()
{
    // After each row: reset the form instances, destroy what they left for deferred deletion,
    // forget recorded boxes and restart the random sequence, so no row sees another's windows.
    instances::Reset();
    flushUnloads();
    m_boxes.clear();
    m_drawn = 0;
}

// Rows for StageScreen, which gets the screen rectangles and both window rectangles and gives the
// index of the stage's screen, or -1.
void StageTest::screenForTheStage_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QRect>("drawWindow");
    QTest::addColumn<int>("chosen");

    const QRect left(0, 0, 1280, 800);
    const QRect right(1280, 0, 1920, 1080);
    const QRect third(3200, 0, 1024, 768);
    const QRect onLeft(100, 100, 600, 400);
    const QRect onRight(1500, 100, 600, 400);
    const QRect onThird(3300, 100, 600, 400);

    QTest::newRow("no screen") << QList<QRect>{} << onLeft << onLeft << -1;
    // A single screen is used even though the main window is on it.
    QTest::newRow("one screen") << QList<QRect>{left} << onLeft << onLeft << 0;
    // Both windows on screen 0, so the stage takes the other one.
    QTest::newRow("both windows on the first of two") << QList<QRect>{left, right} << onLeft << onLeft << 1;
    QTest::newRow("both windows on the second of two") << QList<QRect>{left, right} << onRight << onRight << 0;
    // When the draw window is on a screen without the main window, that screen is chosen.
    QTest::newRow("draw window moved to the other screen") << QList<QRect>{left, right} << onLeft << onRight << 1;
    // This spans x 1000 to 1734: 280 pixels on the left screen and 455 on the right, so it counts
    // as on screen 1.
    QTest::newRow("draw window mostly on the other screen")
        << QList<QRect>{left, right} << onLeft << QRect(1000, 100, 735, 352) << 1;
    // x 1000 to 1699: 280 pixels left and 420 right, so the main window counts as on screen 1 and
    // the stage goes to 0.
    QTest::newRow("main window mostly on the second screen")
        << QList<QRect>{left, right} << QRect(1000, 100, 700, 500) << onRight << 0;
    // The draw window's own screen, 2, is free of the main window and is chosen.
    QTest::newRow("three screens, draw window on a free one")
        << QList<QRect>{left, right, third} << onRight << onThird << 2;
    // Both windows on screen 1: the row expects screen 0.
    QTest::newRow("three screens, both windows on the middle one")
        << QList<QRect>{left, right, third} << onRight << onRight << 0;
    // A main window on no screen blocks none: the draw window's screen 1 is chosen.
    QTest::newRow("main window off every screen")
        << QList<QRect>{left, right} << QRect(-900, -900, 10, 10) << onRight << 1;
    // With the draw window on no screen, the stage goes to screen 1, the one without the main
    // window.
    QTest::newRow("draw window off every screen")
        << QList<QRect>{left, right} << onLeft << QRect(-900, -900, 10, 10) << 1;
}

void StageTest::screenForTheStage()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, mainWindow);
    QFETCH(QRect, drawWindow);
    QFETCH(int, chosen);
    QCOMPARE(StageScreen(screens, mainWindow, drawWindow), chosen);
}

void StageTest::opensFullScreenAwayFromTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QRect>("mainScreen");
    QTest::addColumn<QRect>("stageScreen");

    // Each way to open the stage, with the main window on either screen; the stage must land on
    // the other one.
    for (const char *how : {"F11", "F5", "Shift+F5", "double-click on the display"}) {
        QTest::addRow("%s, main window on the laptop", how) << QString::fromLatin1(how) << kLaptop << kProjector;
        QTest::addRow("%s, main window on the projector", how) << QString::fromLatin1(how) << kProjector << kLaptop;
    }
}

void StageTest::opensFullScreenAwayFromTheMainWindow()
{
    QFETCH(QString, how);
    QFETCH(QRect, mainScreen);
    QFETCH(QRect, stageScreen);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"), mainScreen);
    QVERIFY(!draw.stage());
    // A double-click on Label1, the draw window's display, opens the stage too.
    if (how == QStringLiteral("double-click on the display")) {
        QTest::mouseDClick(&draw.Label1(), Qt::LeftButton);
    } else {
        // Only "Shift+F5" carries Shift; the F11 row picks F11 and both F5 rows pick F5.
        const Qt::KeyboardModifiers modifiers
            = how.startsWith(QStringLiteral("Shift")) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), how.endsWith(QStringLiteral("F11")) ? Qt::Key_F11 : Qt::Key_F5,
                        modifiers);
    }

    Stage *const stage = draw.stage();
    QVERIFY(stage);
    QVERIFY(stage->isWindow());
    QVERIFY(stage->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(stage->windowState().testFlag(Qt::WindowFullScreen));
    // Full screen means exactly the other screen's geometry.
    QCOMPARE(stage->geometry(), stageScreen);
    // The keys come to the stage.
    QTRY_COMPARE(QApplication::focusWidget(), stage);
    QVERIFY(!draw.isVisible()); // the stage stands in for it
    QCOMPARE(instances::Loadedform2(), &draw);

    // Opening again only brings the same stage to the front.
    draw.openStage();
    QCOMPARE(draw.stage(), stage);
    QVERIFY(m_boxes.calls().empty());
}

void StageTest::leavingRestoresTheDrawWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("leaveRolling");

    // Four ways out, each after two committed draws or with a third draw still rolling.
    for (const char *how : {"Esc", "F11", "F5", "window system close"}) {
        QTest::addRow("%s after two draws", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s while rolling", how) << QString::fromLatin1(how) << true;
    }
}

void StageTest::leavingRestoresTheDrawWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, leaveRolling);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    // Focus is put on start first, so the focus check after leaving sees where the handlers moved
    // it.
    control<forms::CommandButton>(draw, "Command1").SetFocus();
    // The draw window's place before the stage, which leaving must restore exactly.
    const QRect placed = draw.geometry();
    Stage &stage = stageByF11(draw);
    // QPointer turns null once the stage is destroyed, showing that leaving deletes it.
    QPointer<Stage> watched(&stage);

    // Each round is start, one tick, stop, all by Space on the stage: two rounds give two results.
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    // A third start and tick with no stop leaves the draw rolling when the stage is left.
    if (leaveRolling) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
    }
    const DrawState before = stateOf(&draw, m_boxes);
    const QString display = draw.Label1().Caption();
    QCOMPARE(before.results.size(), 2);

    if (how == QStringLiteral("window system close"))
        QVERIFY(!stage.close()); // refused as a close, taken as leaving
    else
        QTest::keyClick(&stage,
                        how == QStringLiteral("Esc")       ? Qt::Key_Escape
                            : how == QStringLiteral("F11") ? Qt::Key_F11
                                                           : Qt::Key_F5);

    // The stage is detached at once; it is destroyed by the deferred deletions flushed next.
    QVERIFY(!draw.stage());
    flushUnloads();
    QVERIFY(watched.isNull());
    // Leaving the stage does not unload the draw window.
    QCOMPARE(instances::Loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&draw));
    QCOMPARE(draw.geometry(), placed);
    QVERIFY(!draw.isMinimized());
    const DrawState after = stateOf(&draw, m_boxes);
    // Leaving must not stop, commit or restart the draw: results and button states match the
    // snapshot.
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.rolling, before.rolling);
    QCOMPARE(after.startEnabled, before.startEnabled);
    QCOMPARE(after.stopEnabled, before.stopEnabled);
    QCOMPARE(draw.Label1().Caption(), display);
    // Text1 shows the newest result line, here the second.
    QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), before.results.last());
    // The focus is where the handlers left it: on start after a stop, and
    // on stop while rolling, so that the next key acts as on the stage.
    QCOMPARE(QApplication::focusWidget()->objectName(),
             leaveRolling ? QStringLiteral("Command2") : QStringLiteral("Command1"));
    QVERIFY(m_boxes.calls().empty());
}

void StageTest::keysRunTheDrawWindowsHandlers_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<bool>("held");
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Effect>("effect");

    // What presentation remotes send for "next", and the keyboard's own.
    const Key advance[] = {
        {"Space", Qt::Key_Space, {}},       {"Enter", Qt::Key_Enter, {}},
        {"Return", Qt::Key_Return, {}},     {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"PageDown", Qt::Key_PageDown, {}}, {"Right", Qt::Key_Right, {}},
        {"Down", Qt::Key_Down, {}},
    };
    // "Back" and "blank screen" on remotes, and keys that would act on a
    // control of the draw window if the stage passed them on.
    const Key inert[] = {
        {"PageUp", Qt::Key_PageUp, {}},
        {"Left", Qt::Key_Left, {}},
        {"Up", Qt::Key_Up, {}},
        {"B", Qt::Key_B, {}},
        {"period", Qt::Key_Period, {}},
        {"Tab", Qt::Key_Tab, {}},
        {"Backspace", Qt::Key_Backspace, {}},
        {"Delete", Qt::Key_Delete, {}},
        {"Home", Qt::Key_Home, {}},
        {"End", Qt::Key_End, {}},
        {"C", Qt::Key_C, {}},
        {"W", Qt::Key_W, {}},
        {"1", Qt::Key_1, {}},
        {"F1", Qt::Key_F1, {}},
        {"F4", Qt::Key_F4, {}},
        {"Menu", Qt::Key_Menu, {}},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier},
        {"Ctrl+F11", Qt::Key_F11, Qt::ControlModifier},
    };
    // An advancing key runs start when start is on, else stop when stop is on, else nothing: idle,
    // cleared and tick-after-clear start, before-first-tick has both off, rolling commits and
    // all-drawn stops into the message.
    const std::pair<Situation, Effect> situations[] = {
        {Situation::Idle, Effect::Start},
        {Situation::BeforeFirstTick, Effect::Nothing},
        {Situation::Rolling, Effect::Commit},
        {Situation::ClearedWhileRolling, Effect::Start},
        // Both buttons on: start wins, as the rule says.
        {Situation::TickAfterClear, Effect::Start},
        {Situation::Exhausted, Effect::AllDrawnAgain},
    };
    // Each advancing key per situation, plus one held Space that must do nothing whatever the
    // situation.
    for (const auto &[situation, effect] : situations) {
        for (const Key &key : advance)
            QTest::addRow("%s, %s", key.name, nameOf(situation)) << key << false << situation << effect;
        QTest::addRow("Space held, %s", nameOf(situation))
            << Key{"Space", Qt::Key_Space, {}} << true << situation << Effect::Nothing;
    }
    // Inert keys are tried in idle, rolling and all drawn, which cover start on, stop on and the
    // empty pool.
    for (const Situation situation : {Situation::Idle, Situation::Rolling, Situation::Exhausted}) {
        for (const Key &key : inert)
            QTest::addRow("%s, %s", key.name, nameOf(situation)) << key << false << situation << Effect::Nothing;
    }
}

void StageTest::keysRunTheDrawWindowsHandlers()
{
    QFETCH(Key, key);
    QFETCH(bool, held);
    QFETCH(Situation, situation);
    QFETCH(Effect, effect);

    // All drawn needs a single candidate with the option on, as enter's Exhausted case says; the
    // others use three candidates.
    const bool exhausted = situation == Situation::Exhausted;
    form2 &draw = openDraw(exhausted ? QStringLiteral("甲") : QStringLiteral("甲\r\n乙\r\n丙"));
    if (exhausted)
        test_support::click(draw, "Check1");
    Stage &stage = stageByF11(draw);
    enter(draw, situation);
    const DrawState before = stateOf(&draw, m_boxes);

    if (held) {
        // The fifth argument marks the press as auto-repeat, as a held key produces; it is sent
        // with no release.
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, QStringLiteral(" "), true);
        QApplication::sendEvent(&stage, &press);
    } else {
        QTest::keyClick(&stage, key.key, key.modifiers);
    }

    const DrawState after = stateOf(&draw, m_boxes);
    QVERIFY(after.loaded);
    // Even Alt+F4 and Ctrl+W from the inert list must leave the stage open on a loaded draw
    // window.
    QCOMPARE(draw.stage(), &stage);
    QCOMPARE(after.option, before.option);
    switch (effect) {
    case Effect::Nothing:
        QCOMPARE(after.rolling, before.rolling);
        QCOMPARE(after.startEnabled, before.startEnabled);
        QCOMPARE(after.stopEnabled, before.stopEnabled);
        QCOMPARE(after.results, before.results);
        QCOMPARE(after.boxes, before.boxes);
        break;
    case Effect::Start:
        QVERIFY(after.rolling);
        QVERIFY(!after.startEnabled);
        // Whether stop is on after a start depends on the situation, so it is only required
        // unchanged.
        QCOMPARE(after.stopEnabled, before.stopEnabled);
        QCOMPARE(after.results, before.results);
        QCOMPARE(after.boxes, before.boxes);
        break;
    case Effect::Commit:
        QVERIFY(!after.rolling);
        QVERIFY(after.startEnabled);
        QVERIFY(!after.stopEnabled);
        QCOMPARE(after.results.size(), before.results.size() + 1);
        // Earlier results stay as the first rows; exactly one line is appended.
        QCOMPARE(after.results.mid(0, before.results.size()), before.results);
        // The new line is its number, a full-width colon and the caption on display: a third
        // result reads "3：" followed by the caption.
        QCOMPARE(after.results.last(), QStringLiteral("%1：%2").arg(after.results.size()).arg(draw.Label1().Caption()));
        QCOMPARE(after.boxes, before.boxes);
        break;
    case Effect::AllDrawnAgain:
        QVERIFY(!after.rolling);
        QVERIFY(after.startEnabled);
        QCOMPARE(after.results, before.results);
        // The stop raises exactly one box, with the all-drawn text, and leaves the timer off and
        // start on.
        QCOMPARE(after.boxes, before.boxes + 1);
        QCOMPARE(m_boxes.calls().back().text, kAllDrawn);
        break;
    }
}

void StageTest::clicksDoNothing_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<Situation>("situation");
    // Five kinds of mouse input, each tried in idle and in rolling.
    for (const char *click : {"left", "right", "middle", "double", "wheel"}) {
        for (const Situation situation : {Situation::Idle, Situation::Rolling})
            QTest::addRow("%s, %s", click, nameOf(situation)) << QString::fromLatin1(click) << situation;
    }
}

void StageTest::clicksDoNothing()
{
    QFETCH(QString, click);
    QFETCH(Situation, situation);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    enter(draw, situation);
    const DrawState before = stateOf(&draw, m_boxes);

    // The middle of the stage, the display, the results, the corners.
    const QPoint where[] = {stage.rect().center(), QPoint(stage.width() / 2, stage.height() / 3),
                            QPoint(stage.width() / 2, stage.height() * 2 / 3), QPoint(1, 1),
                            QPoint(stage.width() - 2, stage.height() - 2)};
    // Each input is given at all five points before the state is compared.
    for (const QPoint &point : where) {
        if (click == QStringLiteral("left"))
            QTest::mouseClick(&stage, Qt::LeftButton, {}, point);
        else if (click == QStringLiteral("right"))
            QTest::mouseClick(&stage, Qt::RightButton, {}, point);
        else if (click == QStringLiteral("middle"))
            QTest::mouseClick(&stage, Qt::MiddleButton, {}, point);
        else if (click == QStringLiteral("double"))
            QTest::mouseDClick(&stage, Qt::LeftButton, {}, point);
        else {
            // One wheel notch down, an angle delta of -120, sent straight to the stage.
            QWheelEvent wheel(point, stage.mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&stage, &wheel);
        }
    }

    const DrawState after = stateOf(&draw, m_boxes);
    QVERIFY(after.loaded);
    QCOMPARE(draw.stage(), &stage);
    // The clicks must neither close nor hide the stage.
    QVERIFY(stage.isVisible());
    QCOMPARE(after.rolling, before.rolling);
    QCOMPARE(after.startEnabled, before.startEnabled);
    QCOMPARE(after.stopEnabled, before.stopEnabled);
    QCOMPARE(after.option, before.option);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.boxes, before.boxes);
}

void StageTest::followsTheDrawWindow()
{
    // Seven candidates, so the results outgrow the five rows the stage shows.
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙\r\n丁\r\n戊\r\n己\r\n庚"));
    Stage &stage = stageByF11(draw);
    // QTRY polls while processing events, since the stage may take up the draw window's caption
    // only after an event.
    QTRY_COMPARE(stage.shown().candidate, QStringLiteral("？？？？？？？"));
    QVERIFY(stage.shown().results.isEmpty());

    // Every tick, on the stage.
    QTest::keyClick(&stage, Qt::Key_Space);
    // Each tick's caption must reach the stage before the next tick.
    for (int tick = 0; tick < 3; ++tick) {
        draw.Timer1_Timer();
        QTRY_COMPARE(stage.shown().candidate, draw.Label1().Caption());
    }

    // Every stop: seven results, the stage shows the newest five, newest first.
    QTest::keyClick(&stage, Qt::Key_Space);
    // The first stop: the stage shows only row 0.
    QTRY_COMPARE(stage.shown().results, QStringList{draw.List1().List(0)});
    // Six more start, tick, stop rounds make seven results.
    for (int round = 0; round < 6; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    QCOMPARE(draw.List1().ListCount(), 7);
    QStringList newest;
    // Rows 6 down to 2: the five newest, newest first.
    for (int row = 6; row >= 2; --row)
        newest << draw.List1().List(row);
    QTRY_COMPARE(stage.shown().results, newest);
    QVERIFY(newest.first().startsWith(QStringLiteral("7：")));
    QVERIFY(stage.shown().notice.isEmpty()); // with repetition nothing runs out
    // Text1 holds the newest result, the stage's top line.
    QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), newest.first());

    // A clear empties the results and keeps the display.
    const QString display = draw.Label1().Caption();
    draw.Command4_Click();
    QTRY_VERIFY(stage.shown().results.isEmpty());
    QCOMPARE(stage.shown().candidate, display);

    // A result, then an option change, which clears the results too.
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer();
    QTest::keyClick(&stage, Qt::Key_Space);
    QTRY_COMPARE(stage.shown().results.size(), 1);
    // Clicking Check1 turns the option on, value 1, and clears the results as a clear would.
    control<forms::CheckBox>(draw, "Check1").click();
    QCOMPARE(control<forms::CheckBox>(draw, "Check1").Value(), 1);
    QTRY_VERIFY(stage.shown().results.isEmpty());
    QVERIFY(m_boxes.calls().empty());
}

void StageTest::allDrawnMessageOverTheStage()
{
    // Two candidates with the option on: two draws empty the pool.
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    test_support::click(draw, "Check1");
    Stage &stage = stageByF11(draw);

    QList<bool> timerOff;
    QList<QWidget *> over;
    // A local interception whose callback runs as each box appears, recording whether the timer
    // was already off and which window was active.
    forms::Interception boxes([&](const forms::MessageBoxCall &) {
        timerOff << !draw.Timer1().isActive();
        // The box's owner: the window the user is looking at.
        over << QApplication::activeWindow();
    });
    for (int round = 0; round < 2; ++round) {
        // Before each draw a candidate is still left, so no notice shows.
        QTRY_VERIFY(stage.shown().notice.isEmpty());
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    // The pool is empty: the room reads it on the stage, with the last
    // winner still on display.
    QTRY_COMPARE(stage.shown().notice, kAllDrawn);
    // The second result is "2：" and the name; mid(2) drops those two characters, leaving the name
    // still on display.
    QCOMPARE(stage.shown().candidate, draw.List1().List(1).mid(2));
    // Emptying the pool shows the notice on the stage but raises no box by itself.
    QVERIFY(boxes.calls().empty());

    // Starting on the empty pool: the tick raises the first box.
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer();                    // finds it so
    QTest::keyClick(&stage, Qt::Key_Space); // stop repeats the message
    // Two boxes, one at the tick and one at stop, both with the all-drawn text.
    QCOMPARE(boxes.calls().size(), std::size_t{2});
    for (const forms::MessageBoxCall &call : boxes.calls())
        QCOMPARE(call.text, kAllDrawn);
    QCOMPARE(timerOff, (QList<bool>{true, true}));
    // Both boxes came while the stage was the active window, so they stand over it and not over
    // the hidden draw window.
    QCOMPARE(over, (QList<QWidget *>{&stage, &stage}));
    // Neither box adds a result; two rows remain.
    QCOMPARE(draw.List1().ListCount(), 2);
    QCOMPARE(draw.stage(), &stage);

    // A clear refills the pool.
    draw.Command4_Click();
    QTRY_VERIFY(stage.shown().notice.isEmpty());
}

void StageTest::unloadingTheDrawWindowClosesTheStage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back command") << QStringLiteral("back command");
    QTest::newRow("close box") << QStringLiteral("close box");
    QTest::newRow("closing the main window") << QStringLiteral("closing the main window");
}

void StageTest::unloadingTheDrawWindowClosesTheStage()
{
    QFETCH(QString, how);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    QPointer<Stage> watched(&stage);
    QPointer<form2> drawWatched(&draw);

    // Command3 is the back command; a close box must be accepted by the draw window.
    if (how == QStringLiteral("back command"))
        draw.Command3_Click();
    else if (how == QStringLiteral("close box"))
        QVERIFY(draw.close());
    else
        QVERIFY(instances::Form1().close());
    // Visibility is checked only when the draw window unloads by itself: the stage must be hidden
    // at once and the main window shown.
    if (how != QStringLiteral("closing the main window")) {
        // Gone from the screen at once, before the main window comes back.
        QVERIFY(!stage.isVisible());
        QVERIFY(instances::Form1().isVisible());
    }
    // Once deferred deletions run, both the stage and the draw window must be destroyed and no
    // draw window stay loaded.
    flushUnloads();
    QVERIFY(watched.isNull());
    QVERIFY(drawWatched.isNull());
    QVERIFY(!instances::Loadedform2());
    QVERIFY(m_boxes.calls().empty());
}

void StageTest::closingTheMainWindowEndsTheProgram()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    stageByF11(draw);

    // The open stage keeps the program from ending no more than the draw
    // window would.
    const std::optional<int> status = runUntilMainClosed();
    // An empty result means the program did not end; ending must also give status 0.
    QVERIFY(status);
    QCOMPARE(*status, 0);
    QVERIFY(!instances::Loadedform2());
}

void StageTest::cursorHidesWhenTheMouseRests()
{
    form2 &draw = openDraw(QStringLiteral("甲"));
    Stage &stage = stageByF11(draw);

    // Two rounds; the second move lands 10 pixels right of the first, a real movement that must
    // show the cursor and restart the wait.
    for (int move = 0; move < 2; ++move) {
        QElapsedTimer rest;
        QTest::mouseMove(&stage, stage.rect().center() + QPoint(move * 10, 0));
        rest.start();
        QVERIFY(stage.cursor().shape() != Qt::BlankCursor);
        // The cursor must blank within 5 seconds of polling after the move...
        QTRY_COMPARE_WITH_TIMEOUT(stage.cursor().shape(), Qt::BlankCursor, 5000);
        // ...but not before about 1.9 seconds of rest, measured from the move.
        QVERIFY2(rest.elapsed() >= 1900, qPrintable(QString::number(rest.elapsed())));
    }
}

void StageTest::everyNameFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("elided");

    // 100,000 characters built from code points in the 0x5000-wide range starting at 0x4E00.
    QString longName;
    for (int i = 0; i < 100'000; ++i)
        longName += QChar(0x4E00 + (i * 7919) % 0x5000);
    QString longHebrew;
    // The phrase is repeated to at least 300 characters, then a last word is added so the text
    // ends in a letter, not the phrase's trailing space.
    while (longHebrew.size() < 300)
        longHebrew += QStringLiteral("שלום עליכם חברים יקרים ");
    longHebrew += QStringLiteral("סוף");

    // Whether each name must be elided on each screen; every row here expects the same on both.
    const struct
    {
        const char *row;
        QString name;
        bool elidedOnProjector;
        bool elidedOnLaptop;
    } names[] = {
        {"1 character", QStringLiteral("张"), false, false},
        {"3 characters", QStringLiteral("王小明"), false, false},
        {"7 characters", QStringLiteral("欧阳司马诸葛明"), false, false},
        {"30 characters", QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"), true, true},
        {"100,000 characters", longName, true, true},
        {"Latin", QStringLiteral("Alexandra Konstantinopoulou"), false, false},
        {"mixed scripts", QStringLiteral("市场部-王小明-工号10023"), false, false},
        {"right to left", QStringLiteral("שלום עליכם"), false, false},
        {"Arabic", QStringLiteral("محمد عبد الله"), false, false},
        {"long right to left", longHebrew, true, true},
        {"emoji", QStringLiteral("🎉王小明🎉"), false, false},
        {"emoji sequence", QStringLiteral("👨‍👩‍👧‍👦 张家"), false, false},
    };
    for (const auto &name : names) {
        QTest::addRow("%s on the projector", name.row) << name.name << kProjector << name.elidedOnProjector;
        QTest::addRow("%s on the laptop", name.row) << name.name << kLaptop << name.elidedOnLaptop;
    }
}

void StageTest::everyNameFits()
{
    QFETCH(QString, name);
    QFETCH(QRect, screen);
    QFETCH(bool, elided);

    // The stage goes to the screen without the main window.
    form2 &draw = openDraw(QStringLiteral("甲\r\n") + name, screen == kLaptop ? kProjector : kLaptop);
    Stage &stage = stageByF11(draw);
    QCOMPARE(stage.geometry(), screen);
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer(); // 甲
    draw.Timer1_Timer(); // the name
    QCOMPARE(draw.Label1().Caption(), name);
    // Converted to RGB32 for inkBounds, which reads 32-bit pixels.
    const QImage image = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Stage::Shown &shown = stage.shown();
    QCOMPARE(shown.candidate, name);

    // The minimum size is a twelfth of the screen height: 90 on the projector, about 66.7 on the
    // laptop, with half a pixel of rounding allowed.
    const qreal minimum = screen.height() / 12.0;
    QVERIFY(qAbs(stage.minimumPixelSize() - minimum) <= 0.5);
    QVERIFY2(shown.candidatePixelSize >= stage.minimumPixelSize(),
             qPrintable(QString::number(shown.candidatePixelSize)));
    const QRectF box = shown.candidateRect;
    QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() <= stage.width() && box.bottom() <= stage.height(),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    // At most 90% of the width and half the height, each with half a pixel of rounding: 1728 by
    // 540 on the projector.
    QVERIFY(box.width() <= screen.width() * 0.9 + 0.5);
    QVERIFY(box.height() <= screen.height() * 0.5 + 0.5);

    if (elided) {
        // Elision only happens once shrinking has reached the minimum size; the visible text then
        // holds U+2026, the horizontal ellipsis, and is shorter than the name.
        QCOMPARE(shown.candidatePixelSize, stage.minimumPixelSize());
        QVERIFY(shown.candidateVisible.contains(QChar(0x2026)));
        QVERIFY(shown.candidateVisible.size() < name.size());
        // Both ends stay in view.
        QVERIFY2(shown.candidateVisible.startsWith(firstGrapheme(name)), qPrintable(shown.candidateVisible));
        QVERIFY2(shown.candidateVisible.endsWith(lastGrapheme(name)), qPrintable(shown.candidateVisible));
    } else {
        // As large as it fits: it fills the width, or the height allowed,
        // a little under half, which leaves a row for the all-drawn notice.
        QVERIFY2(box.width() >= screen.width() * 0.9 - 1 || box.height() >= screen.height() * 0.46 - 1,
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        QCOMPARE(shown.candidateVisible, name);
    }

    // What was painted lies where the stage says, inside the stage, clear of
    // its edges, and as tall as text of at least the minimum size is.
    const QRgb background = stage.palette().color(QPalette::Base).rgb();
    // Only the top 58% is scanned: int(1080 × 0.58) = 626 rows on the projector.
    const QRect ink = inkBounds(image, QRect(0, 0, screen.width(), int(screen.height() * 0.58)), background);
    QVERIFY(!ink.isEmpty());
    // Glyphs may overhang their box by a quarter of the pixel size each way, 22.5 pixels at size
    // 90.
    const qreal reach = shown.candidatePixelSize / 4;
    QVERIFY2(box.adjusted(-reach, -reach, reach, reach).contains(QRectF(ink)),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // No ink on the first or last column or the top row: the text stays clear of the edges.
    QVERIFY(ink.left() > 0 && ink.right() < screen.width() - 1);
    QVERIFY(ink.top() > 0);
    // Ink at least 30% of the minimum size tall: 27 pixels on the projector, 20 on the laptop.
    QVERIFY2(ink.height() >= minimum * 0.3, qPrintable(QString::number(ink.height())));
}

void StageTest::oneLayoutPerCandidate()
{
    const QStringList names{QStringLiteral("甲"), QStringLiteral("乙丙"), QStringLiteral("丁戊己"),
                            QStringLiteral("Alexandra Konstantinopoulou"), QStringLiteral("市场部-王小明-工号10023")};
    form2 &draw = openDraw(names.join(QStringLiteral("\r\n")));
    // Replaces openDraw's source: m_drawn × 7 mod 5 runs 0, 2, 4, 1, 3 and repeats, so every five
    // calls visit each slice once, out of order.
    draw.setRandomSource([this] { return (m_drawn++ * 7 % 5 + 0.5) / 5; });
    Stage &stage = stageByF11(draw);
    // The caption before the first tick is counted too, hence names.size() + 1 distinct captions.
    QSet<QString> shown{draw.Label1().Caption()};
    QTest::keyClick(&stage, Qt::Key_Space);
    for (int tick = 0; tick < 60; ++tick) {
        draw.Timer1_Timer();
        shown << draw.Label1().Caption();
        // Lets the stage handle each caption before the next tick.
        QCoreApplication::processEvents();
    }
    QCOMPARE(shown.size(), names.size() + 1);
    // The 60 ticks return to each name repeatedly, yet the stage must have built one layout per
    // distinct caption, not one per tick.
    QCOMPARE(stage.candidateLayouts(), int(shown.size()));
}

QTEST_MAIN(StageTest)
#include "stage_test.moc"
