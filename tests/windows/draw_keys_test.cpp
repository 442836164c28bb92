// The draw window driven from the keyboard, as a presenter with a remote
// drives it: the key that starts the draw stops it, and no key loses the
// results unless the user moved the focus to back, clear or the option.

#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace test_support;

namespace {

// A key with its modifiers, so that a data row can send keypad Enter, which needs
// Qt::KeypadModifier, as well as plain Space and Return.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Sends the key to whichever widget holds the focus right now. The tests never aim a key at a
// button, so each press proves where the window itself left the focus.
void press(const Key &key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
}

QString focusName()
{
    // An empty name when nothing has the focus, so a comparison fails instead of dereferencing
    // null.
    const QWidget *const focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

// Needed so that QTest::addColumn<Key> and QFETCH can carry the struct in test data.
Q_DECLARE_METATYPE(Key)

class DrawKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void oneKeyStartsAndStops_data();
    void oneKeyStartsAndStops();
    void keysBeforeTheFirstTickDoNothing();
    void exhaustedLeavesTheFocusOffBack();
    void keysReachBackOnlyWhenTheUserMovesThere();
    void ownedByTheMainWindow();

private:
    // The active draw window over `candidates`, with scripted random numbers.
    static form2 &openDraw(const QString &candidates)
    {
        // The counter runs 0, 1, 2, …, so the draws take 0, 1/7, …, 6/7 and then 0 again on the
        // eighth call. Every value stays in [0, 1).
        return openActiveDraw(candidates, [drawn = 0]() mutable { return (drawn++ % 7) / 7.0; });
    }

    // Records every message box the tests raise. cleanup empties it, and most tests require it to
    // stay empty.
    forms::Interception m_boxes;
};

// Resets the windows so that each test opens a fresh draw window with fresh focus.
void DrawKeysTest::cleanup()
{
    resetWindows();
    m_boxes.clear();
}

void DrawKeysTest::oneKeyStartsAndStops_data()
{
    QTest::addColumn<Key>("key");
    QTest::newRow("Space") << Key{Qt::Key_Space, {}};
    QTest::newRow("Return") << Key{Qt::Key_Return, {}};
    QTest::newRow("keypad Enter") << Key{Qt::Key_Enter, Qt::KeypadModifier};
}

// Each round starts with the key, ticks once so the focus can move to stop (Command2), and stops
// with the same key, which sends the focus back to start (Command1) and adds one result. Ten
// rounds give ten results, and the window stays loaded, so no key reached back.
void DrawKeysTest::oneKeyStartsAndStops()
{
    QFETCH(Key, key);
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙\r\n丁"));
    auto &results = control<forms::ListBox>(draw, "List1");
    control<forms::CommandButton>(draw, "Command1").SetFocus();

    for (int round = 1; round <= 10; ++round) {
        press(key);
        QVERIFY(draw.Timer1().isActive());
        tick(draw);
        QCOMPARE(focusName(), QStringLiteral("Command2"));
        press(key);
        QVERIFY(!draw.Timer1().isActive());
        QCOMPARE(focusName(), QStringLiteral("Command1"));
        QCOMPARE(results.ListCount(), round);
    }
    QCOMPARE(instances::loadedform2(), &draw);
    const QString last = control<forms::SingleLineTextBox>(draw, "Text1").Text();
    // With an empty name, resultLine gives only the numbered prefix of the tenth line. The drawn
    // name is left unchecked.
    QVERIFY2(last.startsWith(resultLine(10, {})), qPrintable(last));
    QVERIFY(m_boxes.calls().empty());
}

// Before the first tick, the stop button is still disabled. Keys pressed then must neither stop
// the draw nor close the window, and they must add no result.
void DrawKeysTest::keysBeforeTheFirstTickDoNothing()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    control<forms::CommandButton>(draw, "Command1").SetFocus();
    press({Qt::Key_Space, {}});
    QVERIFY(draw.Timer1().isActive());
    // The stop button is still off: the focus waits on the window, and
    // neither back nor clear nor the option is pressed.
    QVERIFY(draw.focusWaiting());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        press({key, {}});
    QCOMPARE(instances::loadedform2(), &draw);
    QVERIFY(draw.Timer1().isActive());
    QCOMPARE(control<forms::ListBox>(draw, "List1").ListCount(), 0);

    tick(draw);
    QCOMPARE(focusName(), QStringLiteral("Command2"));
}

// With Check1 clicked and a single name, one draw empties the pool. The next start's first tick
// then shows the all-drawn notice while the focus already sits on stop, never on back.
void DrawKeysTest::exhaustedLeavesTheFocusOffBack()
{
    form2 &draw = openDraw(QStringLiteral("甲"));
    click(draw, "Check1");
    control<forms::CommandButton>(draw, "Command1").SetFocus();

    press({Qt::Key_Space, {}});
    tick(draw);
    press({Qt::Key_Space, {}}); // 1：甲, the pool is empty
    press({Qt::Key_Space, {}});
    QString focusWhileShown;
    {
        // The callback reads the focus at the moment the box appears, not after it closes.
        forms::Interception boxes([&focusWhileShown](const forms::MessageBoxCall &) { focusWhileShown = focusName(); });
        tick(draw);
        QCOMPARE(boxes.calls().size(), std::size_t{1});
        QVERIFY(boxes.calls().front() == kAllDrawnBox);
    }
    QCOMPARE(focusWhileShown, QStringLiteral("Command2"));
    QCOMPARE(focusName(), QStringLiteral("Command2"));

    // Stop in the exhausted state only repeats the message.
    {
        forms::Interception boxes;
        // Return reaches stop (Command2), so this press proves that stopping an exhausted draw
        // raises exactly one box and adds no result.
        press({Qt::Key_Return, {}});
        QCOMPARE(boxes.calls().size(), std::size_t{1});
    }
    QCOMPARE(focusName(), QStringLiteral("Command1"));
    QCOMPARE(instances::loadedform2(), &draw);
    QCOMPARE(control<forms::ListBox>(draw, "List1").ListCount(), 1);
}

// Once the user tabs to back (Command3), Return unloads the window. That is the only way shown
// here for a key to lose the results.
void DrawKeysTest::keysReachBackOnlyWhenTheUserMovesThere()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    control<forms::CommandButton>(draw, "Command1").SetFocus();
    press({Qt::Key_Space, {}});
    tick(draw);
    press({Qt::Key_Space, {}});
    QCOMPARE(control<forms::ListBox>(draw, "List1").ListCount(), 1);

    // Tab order after start: stop (off), back.
    press({Qt::Key_Tab, {}});
    QCOMPARE(focusName(), QStringLiteral("Command3"));
    press({Qt::Key_Return, {}});
    QVERIFY(!instances::loadedform2());
}

// A dialog with a minimise button but no maximise button, whose native window is transient for the
// main window's handle.
void DrawKeysTest::ownedByTheMainWindow()
{
    form2 &draw = openDraw(QStringLiteral("甲"));
    QCOMPARE(draw.windowType(), Qt::Dialog);
    QVERIFY(draw.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!draw.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(draw.windowHandle());
    QCOMPARE(draw.windowHandle()->transientParent(), instances::Form1().windowHandle());
}

QTEST_MAIN(DrawKeysTest)
#include "draw_keys_test.moc"
