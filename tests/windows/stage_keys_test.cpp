// The stage's keys and clicks, and its lifetime beside the draw window,
// on the two offscreen screens of stage_screens.json: the keys of a remote
// run the draw window's handlers, its "black screen" blacks the stage out
// until the next key, nothing else on the stage acts, leaving brings the
// draw window back as it was, unloading the draw window or ending the
// program takes the stage with it, a held key acts once, and the keys come
// back to the stage when another window of the program closes.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/stage.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace {

using namespace test_support;

// The draw window's state as far as a key or click on the stage may change it.
struct DrawState
{
    bool loaded = false;
    bool rolling = false;
    bool startEnabled = false;
    bool stopEnabled = false;
    int option = 0;
    QStringList results;
    int boxes = 0;
    QString display;
};

DrawState stateOf(const form2 *draw, const forms::Interception &boxes)
{
    DrawState state;
    state.boxes = static_cast<int>(boxes.calls().size());
    if (!draw || draw->isUnloaded())
        return state;
    state.loaded = true;
    state.rolling = draw->Timer1().isActive();
    state.startEnabled = draw->Command1().isEnabled();
    state.stopEnabled = draw->Command2().isEnabled();
    state.option = control<forms::CheckBox>(*draw, "Check1").Value();
    for (int i = 0; i < draw->List1().ListCount(); ++i)
        state.results << draw->List1().List(i);
    state.display = draw->Label1().Caption();
    return state;
}

// Whether every pixel of what `stage` paints is black.
bool paintsBlack(Stage &stage)
{
    const QImage image = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *const line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qGray(pixel) != 0; }))
            return false;
    }
    return !image.isNull();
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

struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Situation)

class StageKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void leavingRestoresTheDrawWindow_data();
    void leavingRestoresTheDrawWindow();
    void keysRunTheDrawWindowsHandlers_data();
    void keysRunTheDrawWindowsHandlers();
    void clicksDoNothing_data();
    void clicksDoNothing();
    void unloadingTheDrawWindowClosesTheStage_data();
    void unloadingTheDrawWindowClosesTheStage();
    void closingTheMainWindowEndsTheProgram();
    void keysComeBackWhenAnotherWindowCloses_data();
    void keysComeBackWhenAnotherWindowCloses();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void blackOutAndBack_data();
    void blackOutAndBack();
    void pointerHiddenWhileBlack_data();
    void pointerHiddenWhileBlack();
    void heldBlackOutKeyActsOnce_data();
    void heldBlackOutKeyActsOnce();

private:
    // Brings the draw window into `situation` through its own handlers.
    void enter(form2 &draw, Situation situation)
    {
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
            draw.Command2_Click();
            draw.Command1_Click();
            draw.Timer1_Timer();
            break;
        }
    }

    forms::Interception m_boxes;
};

void StageKeysTest::initTestCase()
{
    checkTwoScreens();
}

void StageKeysTest::cleanup()
{
    resetWindows();
    m_boxes.clear();
}

void StageKeysTest::leavingRestoresTheDrawWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("leaveRolling");

    for (const char *how : {"Esc", "F11", "F5", "window system close"}) {
        QTest::addRow("%s after two draws", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s while rolling", how) << QString::fromLatin1(how) << true;
    }
}

void StageKeysTest::leavingRestoresTheDrawWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, leaveRolling);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙\r\n丙"));
    control<forms::CommandButton>(draw, "Command1").SetFocus();
    const QRect placed = draw.geometry();
    Stage &stage = stageByF11(draw);
    QPointer<Stage> watched(&stage);

    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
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

    QVERIFY(!draw.stage());
    flushUnloads();
    QVERIFY(watched.isNull());
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&draw));
    QCOMPARE(draw.geometry(), placed);
    QVERIFY(!draw.isMinimized());
    const DrawState after = stateOf(&draw, m_boxes);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.rolling, before.rolling);
    QCOMPARE(after.startEnabled, before.startEnabled);
    QCOMPARE(after.stopEnabled, before.stopEnabled);
    QCOMPARE(draw.Label1().Caption(), display);
    QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), before.results.last());
    // The focus is where the handlers left it: on start after a stop, and
    // on stop while rolling, so that the next key acts as on the stage.
    QCOMPARE(QApplication::focusWidget()->objectName(),
             leaveRolling ? QStringLiteral("Command2") : QStringLiteral("Command1"));
    QVERIFY(m_boxes.calls().empty());
}

void StageKeysTest::keysRunTheDrawWindowsHandlers_data()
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
    // "Back" and "black screen" on remotes (which blacks out only the stage),
    // and keys that would act on a control of the draw window if the stage
    // passed them on.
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
    const std::pair<Situation, Effect> situations[] = {
        {Situation::Idle, Effect::Start},
        {Situation::BeforeFirstTick, Effect::Nothing},
        {Situation::Rolling, Effect::Commit},
        // Names rolling stop, whatever the buttons say.
        {Situation::ClearedWhileRolling, Effect::Commit},
        {Situation::TickAfterClear, Effect::Commit},
        {Situation::Exhausted, Effect::AllDrawnAgain},
    };
    for (const auto &[situation, effect] : situations) {
        for (const Key &key : advance)
            QTest::addRow("%s, %s", key.name, nameOf(situation)) << key << false << situation << effect;
        QTest::addRow("Space held, %s", nameOf(situation))
            << Key{"Space", Qt::Key_Space, {}} << true << situation << Effect::Nothing;
    }
    for (const Situation situation : {Situation::Idle, Situation::Rolling, Situation::Exhausted}) {
        for (const Key &key : inert)
            QTest::addRow("%s, %s", key.name, nameOf(situation)) << key << false << situation << Effect::Nothing;
    }
}

void StageKeysTest::keysRunTheDrawWindowsHandlers()
{
    QFETCH(Key, key);
    QFETCH(bool, held);
    QFETCH(Situation, situation);
    QFETCH(Effect, effect);

    const bool exhausted = situation == Situation::Exhausted;
    form2 &draw = openDrawOn(exhausted ? QStringLiteral("甲") : QStringLiteral("甲\r\n乙\r\n丙"));
    if (exhausted)
        test_support::click(draw, "Check1");
    Stage &stage = stageByF11(draw);
    enter(draw, situation);
    const DrawState before = stateOf(&draw, m_boxes);

    if (held) {
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, QStringLiteral(" "), true);
        QApplication::sendEvent(&stage, &press);
    } else {
        QTest::keyClick(&stage, key.key, key.modifiers);
    }

    const DrawState after = stateOf(&draw, m_boxes);
    QVERIFY(after.loaded);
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
        QCOMPARE(after.stopEnabled, before.stopEnabled);
        QCOMPARE(after.results, before.results);
        QCOMPARE(after.boxes, before.boxes);
        break;
    case Effect::Commit:
        QVERIFY(!after.rolling);
        QVERIFY(after.startEnabled);
        QVERIFY(!after.stopEnabled);
        QCOMPARE(after.results.size(), before.results.size() + 1);
        QCOMPARE(after.results.mid(0, before.results.size()), before.results);
        QCOMPARE(after.results.last(), QStringLiteral("%1：%2").arg(after.results.size()).arg(draw.Label1().Caption()));
        QCOMPARE(after.boxes, before.boxes);
        break;
    case Effect::AllDrawnAgain:
        QVERIFY(!after.rolling);
        QVERIFY(after.startEnabled);
        QCOMPARE(after.results, before.results);
        QCOMPARE(after.boxes, before.boxes + 1);
        QCOMPARE(m_boxes.calls().back().text, kAllDrawnBox.text);
        break;
    }
}

void StageKeysTest::clicksDoNothing_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<Situation>("situation");
    for (const char *click : {"left", "right", "middle", "double", "wheel"}) {
        for (const Situation situation : {Situation::Idle, Situation::Rolling})
            QTest::addRow("%s, %s", click, nameOf(situation)) << QString::fromLatin1(click) << situation;
    }
}

void StageKeysTest::clicksDoNothing()
{
    QFETCH(QString, click);
    QFETCH(Situation, situation);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    enter(draw, situation);
    const DrawState before = stateOf(&draw, m_boxes);

    // The middle of the stage, the display, the results, the corners.
    const QPoint where[] = {stage.rect().center(), QPoint(stage.width() / 2, stage.height() / 3),
                            QPoint(stage.width() / 2, stage.height() * 2 / 3), QPoint(1, 1),
                            QPoint(stage.width() - 2, stage.height() - 2)};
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
            QWheelEvent wheel(point, stage.mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&stage, &wheel);
        }
    }

    const DrawState after = stateOf(&draw, m_boxes);
    QVERIFY(after.loaded);
    QCOMPARE(draw.stage(), &stage);
    QVERIFY(stage.isVisible());
    QCOMPARE(after.rolling, before.rolling);
    QCOMPARE(after.startEnabled, before.startEnabled);
    QCOMPARE(after.stopEnabled, before.stopEnabled);
    QCOMPARE(after.option, before.option);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.boxes, before.boxes);
}

void StageKeysTest::unloadingTheDrawWindowClosesTheStage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back command") << QStringLiteral("back command");
    QTest::newRow("close box") << QStringLiteral("close box");
    QTest::newRow("closing the main window") << QStringLiteral("closing the main window");
}

void StageKeysTest::unloadingTheDrawWindowClosesTheStage()
{
    QFETCH(QString, how);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    QPointer<Stage> watched(&stage);
    QPointer<form2> drawWatched(&draw);

    if (how == QStringLiteral("back command"))
        draw.Command3_Click();
    else if (how == QStringLiteral("close box"))
        QVERIFY(draw.close());
    else
        QVERIFY(instances::Form1().close());
    if (how != QStringLiteral("closing the main window")) {
        // Gone from the screen at once, before the main window comes back.
        QVERIFY(!stage.isVisible());
        QVERIFY(instances::Form1().isVisible());
    }
    flushUnloads();
    QVERIFY(watched.isNull());
    QVERIFY(drawWatched.isNull());
    QVERIFY(!instances::loadedform2());
    QVERIFY(m_boxes.calls().empty());
}

void StageKeysTest::closingTheMainWindowEndsTheProgram()
{
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    stageByF11(draw);

    // The open stage keeps the program from ending no more than the draw
    // window would.
    const std::optional<int> status = runUntilMainClosed();
    QVERIFY(status);
    QCOMPARE(*status, 0);
    QVERIFY(!instances::loadedform2());
}

void StageKeysTest::keysComeBackWhenAnotherWindowCloses_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("About window") << QStringLiteral("About window");
    QTest::newRow("a dialog over the main window") << QStringLiteral("dialog");
}

// A remote's keys reach only the active window: after the operator used
// another window on the laptop, "next" must work on the stage again.
void StageKeysTest::keysComeBackWhenAnotherWindowCloses()
{
    QFETCH(QString, window);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    QTRY_COMPARE(QApplication::focusWidget(), &stage);

    Form1 &main = instances::Form1();
    QDialog dialog(&main);
    QWidget *other = &dialog;
    if (window == QStringLiteral("About window")) {
        other = &instances::Form3();
        instances::Form3().Show(&main);
    } else {
        dialog.show();
    }
    other->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), other);

    if (other == &dialog)
        dialog.accept();
    else
        instances::Form3().Unload();
    QTRY_COMPARE(QApplication::activeWindow(), &stage);
    QTRY_COMPARE(QApplication::focusWidget(), &stage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QVERIFY(draw.Timer1().isActive());

    // A window that only opens takes nothing away on its own.
    QVERIFY(m_boxes.calls().empty());
}

void StageKeysTest::heldKeyActsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("marked");

    for (const auto &[name, key] : {std::pair{"PageDown", Qt::Key_PageDown}, std::pair{"Space", Qt::Key_Space},
                                    std::pair{"Return", Qt::Key_Return}, std::pair{"Right", Qt::Key_Right}}) {
        QTest::addRow("%s, repeats unmarked", name) << int(key) << false;
        QTest::addRow("%s, repeats marked", name) << int(key) << true;
    }
}

// X sends a held key as a release and a press with the same time, every
// 40 ms; under load the toolkit leaves some of them unmarked as repeats.
void StageKeysTest::heldKeyActsOnce()
{
    QFETCH(int, key);
    QFETCH(bool, marked);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙\r\n丙"));
    Stage &stage = stageByF11(draw);
    const auto send = [&stage, key](QEvent::Type type, quint64 time, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0, QString(), repeat);
        event.setTimestamp(time);
        QApplication::sendEvent(&stage, &event);
    };
    const auto hold = [&](quint64 from, quint64 to) {
        send(QEvent::KeyPress, from, false);
        for (quint64 time = from + 500; time < to; time += 40) {
            send(QEvent::KeyRelease, time, marked);
            send(QEvent::KeyPress, time, marked);
            draw.Timer1_Timer();
        }
        send(QEvent::KeyRelease, to, false);
    };

    hold(1000, 3000); // held 2 s: start, once
    QVERIFY(draw.Timer1().isActive());
    QCOMPARE(draw.List1().ListCount(), 0);
    hold(3100, 5100); // again: stop, once
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(draw.List1().ListCount(), 1);
    QCOMPARE(draw.stage(), &stage);
}

void StageKeysTest::blackOutAndBack_data()
{
    QTest::addColumn<Key>("out");
    QTest::addColumn<Key>("back");
    QTest::addColumn<Situation>("situation");

    const Key blackOut[] = {
        {"B", Qt::Key_B, {}},
        {"full stop", Qt::Key_Period, {}},
        {"keypad full stop", Qt::Key_Period, Qt::KeypadModifier},
    };
    // Each would act on a stage that is not black: the remote's "next", its
    // leaving keys, its "back", a key the stage ignores.
    const Key other[] = {
        {"Space", Qt::Key_Space, {}},
        {"PageDown", Qt::Key_PageDown, {}},
        {"Return", Qt::Key_Return, {}},
        {"Right", Qt::Key_Right, {}},
        {"Esc", Qt::Key_Escape, {}},
        {"F11", Qt::Key_F11, {}},
        {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier},
        {"PageUp", Qt::Key_PageUp, {}},
        {"letter", Qt::Key_A, {}},
    };
    for (const Situation situation : {Situation::Idle, Situation::Rolling}) {
        for (const Key &out : blackOut) {
            QTest::addRow("%s and %s again, %s", out.name, out.name, nameOf(situation)) << out << out << situation;
        }
        QTest::addRow("B, then full stop, %s", nameOf(situation)) << blackOut[0] << blackOut[1] << situation;
        for (const Key &back : other)
            QTest::addRow("B, then %s, %s", back.name, nameOf(situation)) << blackOut[0] << back << situation;
    }
}

// A remote's "black screen" turns the room's screen black; the next key,
// whichever it is, brings back the draw as it stands then, and does nothing
// else.
void StageKeysTest::blackOutAndBack()
{
    QFETCH(Key, out);
    QFETCH(Key, back);
    QFETCH(Situation, situation);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙\r\n丙"));
    Stage &stage = stageByF11(draw);
    // A result on the stage, then the situation.
    draw.Command1_Click();
    draw.Timer1_Timer();
    draw.Command2_Click();
    enter(draw, situation);
    QVERIFY(!stage.isBlackedOut());
    QVERIFY(!paintsBlack(stage));
    const QString spoken = stage.spokenText();
    QVERIFY(spoken.contains(draw.Label1().Caption()));

    const DrawState before = stateOf(&draw, m_boxes);
    QTest::keyClick(&stage, out.key, out.modifiers);
    QVERIFY(stage.isBlackedOut());
    QVERIFY(paintsBlack(stage));
    QVERIFY(stage.spokenText().isEmpty());
    const DrawState black = stateOf(&draw, m_boxes);
    QCOMPARE(black.rolling, before.rolling);
    QCOMPARE(black.results, before.results);
    QCOMPARE(black.display, before.display);

    // The draw goes on underneath.
    if (situation == Situation::Rolling) {
        draw.Timer1_Timer();
        QVERIFY(draw.Label1().Caption() != before.display);
        QVERIFY(paintsBlack(stage));
    }
    const DrawState under = stateOf(&draw, m_boxes);

    // A modifier alone is no key yet: Alt as the presenter turns to the slides.
    for (const auto &[key, modifier] :
         {std::pair{Qt::Key_Alt, Qt::AltModifier}, std::pair{Qt::Key_Shift, Qt::ShiftModifier},
          std::pair{Qt::Key_Control, Qt::ControlModifier}}) {
        QTest::keyPress(&stage, key, modifier);
        QTest::keyRelease(&stage, key);
    }
    QVERIFY(stage.isBlackedOut());

    QTest::keyClick(&stage, back.key, back.modifiers);
    QVERIFY(!stage.isBlackedOut());
    // Only back: nothing started or stopped, the stage still up.
    const DrawState after = stateOf(&draw, m_boxes);
    QCOMPARE(draw.stage(), &stage);
    QVERIFY(stage.isVisible());
    QVERIFY(after.loaded);
    QCOMPARE(after.rolling, under.rolling);
    QCOMPARE(after.startEnabled, under.startEnabled);
    QCOMPARE(after.stopEnabled, under.stopEnabled);
    QCOMPARE(after.results, under.results);
    QCOMPARE(after.display, under.display);
    QCOMPARE(after.boxes, under.boxes);

    // Showing the draw as it is now.
    QVERIFY(!paintsBlack(stage));
    QCOMPARE(stage.shown().candidate, draw.Label1().Caption());
    QCOMPARE(stage.shown().results, QStringList{draw.List1().List(0)});
    QVERIFY(stage.spokenText().contains(draw.Label1().Caption()));

    // And the keys act again.
    QTest::keyClick(&stage, Qt::Key_PageDown);
    QCOMPARE(draw.Timer1().isActive(), !under.rolling);
}

void StageKeysTest::pointerHiddenWhileBlack_data()
{
    QTest::addColumn<bool>("restingBefore");
    QTest::newRow("pointer in view") << false;
    QTest::newRow("pointer hidden at rest") << true;
}

// No pointer on a black screen, even when the mouse moves; back, the pointer
// is as it was.
void StageKeysTest::pointerHiddenWhileBlack()
{
    QFETCH(bool, restingBefore);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    QTest::mouseMove(&stage, stage.rect().center());
    QVERIFY(stage.cursor().shape() != Qt::BlankCursor);
    if (restingBefore)
        QTRY_COMPARE_WITH_TIMEOUT(stage.cursor().shape(), Qt::BlankCursor, 5000);

    QTest::keyClick(&stage, Qt::Key_B);
    QCOMPARE(stage.cursor().shape(), Qt::BlankCursor);
    QTest::mouseMove(&stage, stage.rect().center() + QPoint(20, 0));
    QCOMPARE(stage.cursor().shape(), Qt::BlankCursor);

    QTest::keyClick(&stage, Qt::Key_B);
    QVERIFY(!stage.isBlackedOut());
    QCOMPARE(stage.cursor().shape() == Qt::BlankCursor, restingBefore);
    // A pointer in view hides again when the mouse rests.
    QTRY_COMPARE_WITH_TIMEOUT(stage.cursor().shape(), Qt::BlankCursor, 5000);
}

void StageKeysTest::heldBlackOutKeyActsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("marked");
    for (const auto &[name, key] : {std::pair{"B", Qt::Key_B}, std::pair{"full stop", Qt::Key_Period}}) {
        QTest::addRow("%s, repeats unmarked", name) << int(key) << false;
        QTest::addRow("%s, repeats marked", name) << int(key) << true;
    }
}

// A button held on the remote must not make the room's screen flicker.
void StageKeysTest::heldBlackOutKeyActsOnce()
{
    QFETCH(int, key);
    QFETCH(bool, marked);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    Stage &stage = stageByF11(draw);
    const auto send = [&stage, key](QEvent::Type type, quint64 time, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0, QString(), repeat);
        event.setTimestamp(time);
        QApplication::sendEvent(&stage, &event);
    };
    // As X sends a key held for 2 s.
    const auto hold = [&](quint64 from) {
        send(QEvent::KeyPress, from, false);
        for (quint64 time = from + 500; time < from + 2000; time += 40) {
            send(QEvent::KeyRelease, time, marked);
            send(QEvent::KeyPress, time, marked);
        }
        send(QEvent::KeyRelease, from + 2000, false);
    };

    hold(1000);
    QVERIFY(stage.isBlackedOut());
    hold(3100);
    QVERIFY(!stage.isBlackedOut());
    QVERIFY(!draw.Timer1().isActive());
}

QTEST_MAIN(StageKeysTest)
#include "stage_keys_test.moc"
