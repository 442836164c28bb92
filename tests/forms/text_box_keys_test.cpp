// Which keys the box keeps from the window's shortcuts, and input-method
// events: those that carry nothing leave the view alone; composing in a
// wrapped line shows where it is.

#include "text_box_script.h"

#include "forms/text/text_box.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using forms::TextPosition;
using test_support::holdInARow;
using test_support::playKeys;

namespace {

// The box's own handlers, called directly, as the window would reach them.
class Probe : public forms::TextBox
{
public:
    using TextBox::TextBox;

    bool takes(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeyEvent event(type, key, modifiers, text);
        // A new key event starts accepted, so without this every key would look taken and the
        // result would always be true.
        event.ignore();
        // A ShortcutOverride goes through event(), the path Qt uses to ask the focused widget
        // before it matches a window shortcut; a press goes straight to keyPressEvent.
        if (type == QEvent::ShortcutOverride)
            TextBox::event(&event);
        else
            keyPressEvent(&event);
        return event.isAccepted();
    }
};

// The text a keyboard on X11 sends with a key.
QString textOf(int key, Qt::KeyboardModifiers modifiers)
{
    // Control is tested first, so Ctrl+Shift+Z gives the same text as Ctrl+Z: a letter with
    // Control becomes its control code, e.g. Key_C (0x43) gives 0x43 - 0x41 + 1 = 3.
    const bool control = modifiers & Qt::ControlModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (control)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        // Qt's letter key codes equal the capital ASCII letters, so Shift keeps the code and no
        // modifier moves it to lower case: Key_B gives 'B' - 'A' + 'a' = 'b'.
        return QString(QChar(char16_t((modifiers & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a')));
    }
    // Return and Enter both send a carriage return; keys not listed, such as the arrows, Home,
    // Insert, F1, F5 and Menu, send no text.
    switch (key) {
    case Qt::Key_0:
        return QStringLiteral("0");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        return {};
    }
}

using Shown = test_support::ShownBox;

} // namespace

class TextBoxKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void overrideAndHandlerAgree();
    void windowShortcutsGetTheOtherKeys_data();
    void windowShortcutsGetTheOtherKeys();
    void inputMethodEventsAndTheView_data();
    void inputMethodEventsAndTheView();
    void composingInAWrappedLine();
};

// The box keeps a key from the window's shortcuts exactly when it handles
// the key: one list decides both.
void TextBoxKeysTest::overrideAndHandlerAgree()
{
    QWidget window;
    Probe box(&window, QStringLiteral("T"), {0, 0, 3000, 1800});
    box.setText(QStringLiteral("甲乙\r\n丙"));
    // 32 keys against the 9 modifier sets below make 288 pairs, each asked both ways.
    const int keys[] = {
        Qt::Key_A,        Qt::Key_C,      Qt::Key_D,         Qt::Key_E,      Qt::Key_F,      Qt::Key_K,
        Qt::Key_U,        Qt::Key_V,      Qt::Key_W,         Qt::Key_X,      Qt::Key_Y,      Qt::Key_Z,
        Qt::Key_0,        Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Home,
        Qt::Key_End,      Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Tab,    Qt::Key_Escape, Qt::Key_F1,
        Qt::Key_F5,       Qt::Key_Menu,
    };
    const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::MetaModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier,
        Qt::AltModifier | Qt::ShiftModifier,
        Qt::KeypadModifier,
    };
    int taken = 0;
    for (const int key : keys) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            const QString text = textOf(key, modifier);
            // The override is asked before the press, the order in which a window reaches the box.
            // A handled press can change the box's text and caret, and nothing restores them
            // between pairs.
            const bool kept = box.takes(QEvent::ShortcutOverride, key, modifier, text);
            const bool handled = box.takes(QEvent::KeyPress, key, modifier, text);
            // A failure names the combination, as in "Ctrl+Z kept from the window but not
            // handled".
            QVERIFY2(kept == handled,
                     qPrintable(QKeySequence(QKeyCombination(modifier, Qt::Key(key))).toString()
                                + (kept ? " kept from the window but not handled"
                                        : " handled but left to the window's shortcuts")));
            taken += handled;
        }
    }
    // Both lists empty would agree too.
    QVERIFY(taken > 50);
}

void TextBoxKeysTest::windowShortcutsGetTheOtherKeys_data()
{
    // Each row is a combination and whether the focused box should keep it from a window action
    // bound to the same combination; rows are named by the combination's text, such as
    // "Ctrl+Shift+Z".
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("boxTakesIt");

    const struct
    {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        bool box;
    } rows[] = {
        {Qt::ControlModifier, Qt::Key_Z, true},
        {Qt::ControlModifier, Qt::Key_Y, true},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, true},
        {Qt::ControlModifier, Qt::Key_A, true},
        {Qt::ControlModifier, Qt::Key_C, true},
        {Qt::ControlModifier, Qt::Key_X, true},
        {Qt::ControlModifier, Qt::Key_V, true},
        {Qt::ShiftModifier, Qt::Key_Delete, true},
        {Qt::ControlModifier, Qt::Key_Insert, true},
        {Qt::ShiftModifier, Qt::Key_Insert, true},
        {Qt::NoModifier, Qt::Key_Home, true},
        {Qt::ShiftModifier, Qt::Key_End, true},
        {Qt::ControlModifier, Qt::Key_Home, true},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Left, true},
        {Qt::NoModifier, Qt::Key_PageDown, true},
        {Qt::NoModifier, Qt::Key_Backspace, true},
        {Qt::ControlModifier, Qt::Key_Backspace, true},
        {Qt::NoModifier, Qt::Key_Delete, true},
        {Qt::NoModifier, Qt::Key_Return, true},
        {Qt::ShiftModifier, Qt::Key_Return, true},
        {Qt::NoModifier, Qt::Key_Space, true},
        {Qt::NoModifier, Qt::Key_A, true},
        {Qt::ShiftModifier, Qt::Key_A, true},
        {Qt::ControlModifier, Qt::Key_Return, false},
        {Qt::ControlModifier, Qt::Key_S, false},
        {Qt::AltModifier, Qt::Key_A, false},
        {Qt::NoModifier, Qt::Key_F5, false},
        {Qt::NoModifier, Qt::Key_Escape, false},
    };
    for (const auto &row : rows) {
        const QKeyCombination key(row.modifiers, row.key);
        QTest::newRow(qPrintable(QKeySequence(key).toString())) << key << row.box;
    }
}

void TextBoxKeysTest::windowShortcutsGetTheOtherKeys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, boxTakesIt);

    Shown shown;
    // The action belongs to the window, so its shortcut fires only if the box lets the key
    // through; the spy counts the triggers.
    auto *const action = new QAction(&shown.window);
    action->setShortcut(QKeySequence(key));
    shown.window.addAction(action);
    QSignalSpy fired(action, &QAction::triggered);
    // Window shortcuts fire only in the active window, so without this no row would see a trigger
    // and the rows the window should get would fail.
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    shown.box.setFocus();
    QVERIFY(shown.box.hasFocus());
    shown.box.setText(QStringLiteral("甲乙\r\n丙"));
    // Caret after 丙 on the second line, with the first line above it.
    shown.box.setCursorPosition({1, 1});

    QTest::keyClick(&shown.box, key.key(), key.keyboardModifiers());
    // Taken by the box: no trigger; left to the window: exactly one.
    QCOMPARE(fired.count(), boxTakesIt ? 0 : 1);
}

void TextBoxKeysTest::inputMethodEventsAndTheView_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<int>("replaceFrom");
    // viewStays says whether the vertical scroll value survives the event; firstLine is the
    // expected first line of Text afterwards.
    QTest::addColumn<bool>("viewStays");
    QTest::addColumn<QString>("firstLine");

    // As sent at every change of focus by some input methods.
    QTest::newRow("nothing at all") << QString() << QString() << 0 << true << QStringLiteral("张0");
    // A replacement start of -1 with length 0 removes nothing, so this event too carries nothing.
    QTest::newRow("nothing, with a place to replace") << QString() << QString() << -1 << true << QStringLiteral("张0");
    // The commit goes in at the caret, before 张0, and so must bring the caret into view.
    QTest::newRow("a commit") << QStringLiteral("李") << QString() << 0 << false << QStringLiteral("李张0");
    // A pre-edit leaves Text alone yet still counts as content, so the view moves to the caret.
    QTest::newRow("a pre-edit") << QString() << QStringLiteral("li") << 0 << false << QStringLiteral("张0");
}

void TextBoxKeysTest::inputMethodEventsAndTheView()
{
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(int, replaceFrom);
    QFETCH(bool, viewStays);
    QFETCH(QString, firstLine);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    QStringList lines;
    // 20000 lines give a scroll range well past 12345.
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("张%1").arg(i);
    box.setText(lines.join(QStringLiteral("\r\n")));
    // The user scrolled far down, leaving the caret at the top.
    QScrollBar *const vertical = box.verticalScrollBar();
    vertical->setValue(12345);

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replaceFrom, 0);
    QApplication::sendEvent(&box, &event);
    // Events that carry nothing must not jump the view back to the caret; the others must scroll
    // until the caret rectangle lies in the viewport.
    QCOMPARE(vertical->value() == 12345, viewStays);
    if (!viewStays)
        QVERIFY(box.viewport()->rect().contains(box.cursorRect()));
    QCOMPARE(box.Text().section(QStringLiteral("\r\n"), 0, 0), firstLine);
    // The caret ends after whatever was committed: {0, 1} for 李, {0, 0} when only a pre-edit or
    // nothing came.
    QCOMPARE(box.cursorPosition(), (TextPosition{0, commit.size()}));
}

void TextBoxKeysTest::composingInAWrappedLine()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    // The row now ends just after 丁, so 甲乙丙丁 fills one row and 戊 takes the second, which is why
    // two rows are expected.
    holdInARow(box, QStringLiteral("甲乙丙丁"));
    box.setText(QStringLiteral("甲乙丙丁\r\n戊"));
    box.setCursorPosition({0, 4});
    // The caret rectangle as reported to the input method, at the end of the full first row.
    const QRect before = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QCOMPARE(box.rowCount(), 2);

    // What is being composed wraps with the line, the caret after it.
    QInputMethodEvent composing(QStringLiteral("zhong"), {{QInputMethodEvent::Cursor, 5, 1}});
    QApplication::sendEvent(&box, &composing);
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁\r\n戊"));
    // The pre-edit does not fit after 丁, so it wraps onto a row of its own, making three.
    QCOMPARE(box.rowCount(), 3);
    const QRect composingAt = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The reported caret sits exactly one caret height lower, on the row below, so the input
    // method's window follows the wrap.
    QCOMPARE(composingAt.top(), before.top() + before.height());
    QVERIFY(box.rect().contains(composingAt));

    QInputMethodEvent done;
    // Committing 中 replaces the pre-edit.
    done.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&box, &done);
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁中\r\n戊"));
    // 中 wraps just as the pre-edit did, so the count stays at three, the caret lands at {0, 5} and
    // its top does not move.
    QCOMPARE(box.rowCount(), 3);
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 5}));
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), composingAt.top());

    // After the {C-Z} script only the commit is gone, leaving no trace of the pre-edit and the
    // line back on two rows.
    playKeys(&box, u"{C-Z}");
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁\r\n戊"));
    QCOMPARE(box.rowCount(), 2);
}

QTEST_MAIN(TextBoxKeysTest)
#include "text_box_keys_test.moc"
