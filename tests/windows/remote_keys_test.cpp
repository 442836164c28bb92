// A presentation remote's keys in the draw window: on any button or the
// option, "next" (PageDown, Right, Down) starts or stops the draw as on the
// stage, "back" (PageUp, Left, Up) does nothing, and none of them moves the
// focus, so a Return that follows never presses back or clear. In the
// result list and the result box, which keep their arrows, and on a window
// whose focus is on no control, the remote's other keys start and stop it;
// names rolling always stop at the next press.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "tests/support/controls.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

QString focusName()
{
    const QWidget *const focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// The draw window before the key: idle as opened, rolling after its first
// tick, or stopped with one result.
enum class Before { Idle, Rolling, Stopped };

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Qt::Key)

class RemoteKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void keyOnEachControl_data();
    void keyOnEachControl();
    void presenterDrawsWithNextOnly();
    void rightThenReturnKeepsTheResults();
    void listAndTextKeepTheirArrows();
    void remoteInListTextAndWindow_data();
    void remoteInListTextAndWindow();
    void freshWindowTakesTheRemote_data();
    void freshWindowTakesTheRemote();
    void clearWhileRollingStopsAtTheNextPress();

private:
    static form2 &openDraw(const QString &candidates)
    {
        return openActiveDraw(candidates, [drawn = 0]() mutable { return (drawn++ % 3) / 3.0; });
    }

    // The draw window as it is before the key.
    static form2 &openDrawIn(Before before)
    {
        form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
        if (before != Before::Idle)
            play(draw, u"start tick");
        if (before == Before::Stopped)
            play(draw, u"stop");
        return draw;
    }

    forms::Interception m_boxes;
};

void RemoteKeysTest::cleanup()
{
    resetWindows();
    m_boxes.clear();
}

void RemoteKeysTest::keyOnEachControl_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("advances");
    // Where the focus is after the key: where it was, except that a start
    // disabling the focused start leaves it waiting on the window, and a
    // stop hands it to start.
    QTest::addColumn<QString>("focusAfter");

    const Qt::KeyboardModifiers none;
    struct Place
    {
        const char *name;
        Before before;
        const char *focus;
        const char *focusAfterNext;
    };
    const Place places[] = {
        {"start, idle", Before::Idle, "Command1", "form2"},
        {"start, stopped", Before::Stopped, "Command1", "form2"},
        {"stop, rolling", Before::Rolling, "Command2", "Command1"},
        {"back, idle", Before::Idle, "Command3", "Command3"},
        {"back, stopped", Before::Stopped, "Command3", "Command3"},
        {"back, rolling", Before::Rolling, "Command3", "Command1"},
        {"clear, stopped", Before::Stopped, "Command4", "Command4"},
        {"clear, rolling", Before::Rolling, "Command4", "Command1"},
        {"option, stopped", Before::Stopped, "Check1", "Check1"},
        {"option, rolling", Before::Rolling, "Check1", "Command1"},
    };
    const struct
    {
        const char *name;
        Qt::Key key;
        bool next;
    } keys[] = {
        {"PageDown", Qt::Key_PageDown, true}, {"Right", Qt::Key_Right, true}, {"Down", Qt::Key_Down, true},
        {"PageUp", Qt::Key_PageUp, false},    {"Left", Qt::Key_Left, false},  {"Up", Qt::Key_Up, false},
    };
    for (const Place &place : places) {
        for (const auto &key : keys) {
            QTest::addRow("%s: %s", place.name, key.name)
                << place.before << QString::fromLatin1(place.focus) << key.key << none << key.next
                << QString::fromLatin1(key.next ? place.focusAfterNext : place.focus);
        }
    }
    QTest::newRow("start, idle: keypad Down")
        << Before::Idle << QStringLiteral("Command1") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::KeypadModifier)
        << true << QStringLiteral("form2");
    QTest::newRow("back, stopped: Shift+Right")
        << Before::Stopped << QStringLiteral("Command3") << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << false << QStringLiteral("Command3");
    QTest::newRow("stop, rolling: Ctrl+Down")
        << Before::Rolling << QStringLiteral("Command2") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ControlModifier)
        << false << QStringLiteral("Command2");
    QTest::newRow("option, idle: Alt+PageDown")
        << Before::Idle << QStringLiteral("Check1") << Qt::Key_PageDown << Qt::KeyboardModifiers(Qt::AltModifier)
        << false << QStringLiteral("Check1");
}

void RemoteKeysTest::keyOnEachControl()
{
    QFETCH(Before, before);
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, advances);
    QFETCH(QString, focusAfter);

    form2 &draw = openDrawIn(before);
    const int lines = draw.List1().ListCount();
    const bool rolling = draw.Timer1().isActive();
    const bool checked = control<forms::CheckBox>(draw, "Check1").isChecked();
    QWidget &target = control(draw, focus.toLatin1().constData());
    target.setFocus(Qt::OtherFocusReason);
    QCOMPARE(focusName(), focus);

    QTest::keyClick(&target, key, modifiers);

    QCOMPARE(focusName(), focusAfter);
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QCOMPARE(control<forms::CheckBox>(draw, "Check1").isChecked(), checked);
    if (!advances) {
        QCOMPARE(draw.Timer1().isActive(), rolling);
        QCOMPARE(draw.List1().ListCount(), lines);
    } else if (rolling) {
        QVERIFY(!draw.Timer1().isActive());
        QCOMPARE(draw.List1().ListCount(), lines + 1);
        QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), draw.List1().List(lines));
    } else {
        QVERIFY(draw.Timer1().isActive());
        QVERIFY(!draw.Command1().isEnabled());
        QCOMPARE(draw.List1().ListCount(), lines);
    }
    QVERIFY(m_boxes.calls().empty());
}

// A remote has no Tab: "next" alone runs draw after draw from wherever the
// presenter left the focus, and "back" in between changes nothing.
void RemoteKeysTest::presenterDrawsWithNextOnly()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const char *const places[] = {"Command3", "Command4", "Check1", "Command1"};

    for (int round = 1; round <= 8; ++round) {
        control(draw, places[round % 4]).setFocus(Qt::OtherFocusReason);
        press(round % 2 ? Qt::Key_PageDown : Qt::Key_Right);
        press(Qt::Key_Left);
        press(Qt::Key_Up);
        QVERIFY(draw.Timer1().isActive());
        tick(draw);
        press(Qt::Key_PageUp);
        press(round % 3 ? Qt::Key_Down : Qt::Key_PageDown);
        QVERIFY(!draw.Timer1().isActive());
        QCOMPARE(draw.List1().ListCount(), round);
    }
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(!control<forms::CheckBox>(draw, "Check1").isChecked());
    QVERIFY(m_boxes.calls().empty());
}

// The presenter's slip that lost every result: Right, then Return, after a
// stop. Right starts the next draw and leaves the focus off back.
void RemoteKeysTest::rightThenReturnKeepsTheResults()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    play(draw, u"start tick stop");
    QCOMPARE(focusName(), QStringLiteral("Command1"));

    for (int round = 2; round <= 6; ++round) {
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        QVERIFY(draw.Timer1().isActive());
        tick(draw);
        press(Qt::Key_Return);
        QCOMPARE(draw.List1().ListCount(), round);
        QCOMPARE(focusName(), QStringLiteral("Command1"));
    }
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(m_boxes.calls().empty());
}

void RemoteKeysTest::listAndTextKeepTheirArrows()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    play(draw, u"start tick stop start tick stop start tick stop");
    auto &list = draw.List1();
    QCOMPARE(list.ListIndex(), 2);

    list.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.ListIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.ListIndex(), 2);
    QTest::keyClick(&list, Qt::Key_PageUp);
    QCOMPARE(list.ListIndex(), 0);
    QCOMPARE(focusName(), QStringLiteral("List1"));
    QVERIFY(!draw.Timer1().isActive());

    auto &text = control<forms::SingleLineTextBox>(draw, "Text1");
    text.setFocus(Qt::OtherFocusReason);
    QCOMPARE(text.cursorPosition(), 0);
    QTest::keyClick(&text, Qt::Key_Right);
    QTest::keyClick(&text, Qt::Key_Right);
    QCOMPARE(text.cursorPosition(), 2);
    QTest::keyClick(&text, Qt::Key_Left);
    QCOMPARE(text.cursorPosition(), 1);
    QCOMPARE(focusName(), QStringLiteral("Text1"));
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(list.ListCount(), 3);
}

void RemoteKeysTest::remoteInListTextAndWindow_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("focus"); // "form2": on no control
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("advances");

    const Qt::KeyboardModifiers none;
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool inList; // advances in the list
        bool inText; // advances in the box
        bool inWindow;
    } keys[] = {
        {"PageDown", Qt::Key_PageDown, none, true, true, true},
        {"Space", Qt::Key_Space, none, true, false, true},
        {"Return", Qt::Key_Return, none, true, true, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, true, true},
        {"Right", Qt::Key_Right, none, false, false, true},
        {"Down", Qt::Key_Down, none, false, false, true},
        {"Up", Qt::Key_Up, none, false, false, false},
        {"PageUp", Qt::Key_PageUp, none, false, false, false},
        {"Home", Qt::Key_Home, none, false, false, false},
        {"Shift+PageDown", Qt::Key_PageDown, Qt::ShiftModifier, false, false, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, false, false},
    };
    const struct
    {
        const char *name;
        Before before;
    } befores[] = {{"idle", Before::Idle}, {"rolling", Before::Rolling}, {"stopped", Before::Stopped}};
    for (const auto &before : befores) {
        for (const auto &key : keys) {
            QTest::addRow("list, %s: %s", before.name, key.name)
                << before.before << QStringLiteral("List1") << key.key << key.modifiers << key.inList;
            QTest::addRow("box, %s: %s", before.name, key.name)
                << before.before << QStringLiteral("Text1") << key.key << key.modifiers << key.inText;
            QTest::addRow("window, %s: %s", before.name, key.name)
                << before.before << QStringLiteral("form2") << key.key << key.modifiers << key.inWindow;
        }
    }
}

void RemoteKeysTest::remoteInListTextAndWindow()
{
    QFETCH(Before, before);
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, advances);

    form2 &draw = openDrawIn(before);
    const int lines = draw.List1().ListCount();
    const bool rolling = draw.Timer1().isActive();
    const QString shown = control<forms::SingleLineTextBox>(draw, "Text1").Text();
    QWidget *const target = focus == u"form2" ? static_cast<QWidget *>(&draw) : &control(draw, qPrintable(focus));
    if (target == &draw) {
        // As after stop was disabled under the focus.
        if (QWidget *const current = draw.focusWidget())
            current->clearFocus();
        draw.setFocus(Qt::OtherFocusReason);
    } else {
        target->setFocus(Qt::OtherFocusReason);
    }

    QTest::keyClick(target, key, modifiers);

    QCOMPARE(instances::loadedform2(), &draw);
    if (!advances) {
        QCOMPARE(draw.Timer1().isActive(), rolling);
        QCOMPARE(draw.List1().ListCount(), lines);
        QCOMPARE(focusName(), focus);
    } else if (rolling) {
        QVERIFY(!draw.Timer1().isActive());
        QCOMPARE(draw.List1().ListCount(), lines + 1);
        // Stop hands the focus to start, as a click on stop does.
        QCOMPARE(focusName(), QStringLiteral("Command1"));
    } else {
        QVERIFY(draw.Timer1().isActive());
        QCOMPARE(draw.List1().ListCount(), lines);
        QCOMPARE(focusName(), focus);
    }
    // A key that starts the draw types nothing into the box.
    if (advances && !rolling)
        QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), shown);
    QVERIFY(m_boxes.calls().empty());
}

void RemoteKeysTest::freshWindowTakesTheRemote_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("PageDown") << Qt::Key_PageDown;
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
}

// A window just opened, as the window system activates it: the first press
// starts, the next stops, with no Tab or click first.
void RemoteKeysTest::freshWindowTakesTheRemote()
{
    QFETCH(Qt::Key, key);
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    QWidget *const focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->window(), &draw);
    QTest::keyClick(focus, key);
    QVERIFY(draw.Timer1().isActive());
    tick(draw);
    QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(draw.List1().ListCount(), 1);
    QVERIFY(m_boxes.calls().empty());
}

// Clear while the names roll leaves them rolling with start enabled: the
// next press stops them, as the room expects, in the window and on the
// stage's key alike.
void RemoteKeysTest::clearWhileRollingStopsAtTheNextPress()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    play(draw, u"start tick stop start tick clear");
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(draw.Command1().isEnabled());
    QCOMPARE(draw.List1().ListCount(), 0);

    QWidget &clear = control(draw, "Command4");
    clear.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&clear, Qt::Key_PageDown);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(draw.List1().ListCount(), 1);

    // Restored while rolling, stop waits for the next tick, as at a start.
    play(draw, u"clear start tick");
    QTest::keyClick(&draw.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(draw.List1().ListCount(), 1);
    QVERIFY(!draw.Command2().isEnabled());
    draw.remoteNext();
    QVERIFY(draw.Timer1().isActive());
    tick(draw);
    draw.remoteNext();
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(draw.List1().ListCount(), 2);
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(RemoteKeysTest)
#include "remote_keys_test.moc"
