// A key held on the draw window's start button starts the draw once: its
// repeats, marked as such by the toolkit or not, reach the stop button that
// the first tick focuses and press nothing there; the next real press stops.

#include "forms/command_button.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "tests/support/windows.h"
#include "windows/form2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

// A key event as X delivers it to the focus, at `time` milliseconds.
void deliver(Qt::Key key, Qt::KeyboardModifiers modifiers, QEvent::Type type, quint64 time, bool marked)
{
    QKeyEvent event(type, key, modifiers, QString(), marked);
    event.setTimestamp(time);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

} // namespace

class HeldKeyDrawTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetWindows(); }
    void heldKeyOnStartActsOnce_data();
    void heldKeyOnStartActsOnce();

private:
    forms::Interception m_boxes;
};

void HeldKeyDrawTest::heldKeyOnStartActsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("marked"); // whether the toolkit flags the repeats

    QTest::newRow("Space, repeats unmarked") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Space, repeats marked") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Return, repeats unmarked") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad Enter, repeats unmarked")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
}

void HeldKeyDrawTest::heldKeyOnStartActsOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, marked);

    form2 &draw = openActiveDraw(QStringLiteral("甲\r\n乙\r\n丙"), [] { return 0.5; });
    draw.Command1().SetFocus();

    const Qt::Key held = Qt::Key(key);
    quint64 time = 1000;
    deliver(held, modifiers, QEvent::KeyPress, time, false);
    QVERIFY(draw.Timer1().isActive());
    // Two seconds of repeats every 40 ms, the draw ticking between them.
    time += 500;
    for (int repeat = 0; repeat < 40; ++repeat, time += 40) {
        deliver(held, modifiers, QEvent::KeyRelease, time, marked);
        if (repeat % 2 == 0)
            tick(draw);
        deliver(held, modifiers, QEvent::KeyPress, time, marked);
    }
    QVERIFY(draw.Command2().hasFocus());
    QVERIFY(draw.Timer1().isActive());
    QCOMPARE(resultLines(draw), QStringList());

    deliver(held, modifiers, QEvent::KeyRelease, time, false);
    deliver(held, modifiers, QEvent::KeyPress, time + 300, false);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(resultLines(draw), QStringList{QStringLiteral("1：乙")});
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(HeldKeyDrawTest)
#include "held_key_draw_test.moc"
