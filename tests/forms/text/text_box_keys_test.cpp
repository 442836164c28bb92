// Keys played on a shown box: what they do to its text and caret, and which
// of them the box keeps from the window's shortcuts.

#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using forms::TextPosition;
using namespace test_support;

namespace {

// The box's own handlers, called directly, as the window would reach them.
class Probe : public forms::TextBox
{
public:
    using TextBox::TextBox;

    // Reports whether the box accepted one key event of the given type, handed straight to the box
    // with no window in between. A ShortcutOverride goes through the box's general event handler,
    // which is how Qt asks the focused widget about a key before trying shortcuts. Any other type
    // goes to the key-press handler, and its edits to text and caret stay.
    bool takes(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeyEvent event(type, key, modifiers, text);
        // A new event starts out accepted, so it is ignored first; otherwise isAccepted would read
        // true even when the handler left the key alone.
        event.ignore();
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
    // Only Ctrl and Shift shape the text; Alt, Meta and the keypad flag leave it as if they were
    // not held, so Alt+A still sends "a".
    const bool control = modifiers & Qt::ControlModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // With Ctrl a letter becomes its control character, counted from 1 for A: Ctrl+C gives
        // code 3. Ctrl is checked before Shift, so Ctrl+Shift+Z sends the same character as
        // Ctrl+Z.
        if (control)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        // Qt's letter key codes are the uppercase ASCII letters, so with Shift the code is the
        // character itself; without it the offset from Key_A is added to 'a', giving 'c' for
        // Key_C.
        return QString(QChar(char16_t((modifiers & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a')));
    }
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
    // Home, End, the arrows, the page keys, Insert, Menu and the function keys in
    // overrideAndHandlerAgree land here and send no text.
    default:
        return {};
    }
}

using Shown = test_support::ShownBox;

} // namespace

// Three kinds of check: scripted edits compared by text and caret, the shortcut override and the
// key handler agreeing key by key, and a real window shortcut that fires only for keys the box
// leaves alone.
class TextBoxKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void overrideAndHandlerAgree();
    void windowShortcutsGetTheOtherKeys_data();
    void windowShortcutsGetTheOtherKeys();
};

void TextBoxKeysTest::keys_data()
{
    // Each row gives a starting text, a caret as line and column, a key script, and the text and
    // caret expected after it. Columns count UTF-16 code units, so in "typing" the five characters
    // of 张三 Li leave the caret at column 5. In scripts, braces name a key, with S- for Shift, C-
    // for Ctrl and CS- for both, as the row names show; other characters are typed as they are.
    addScriptColumns();

    QTest::newRow("typing") << QString() << TextPosition{0, 0} << QStringLiteral("张三 Li") << QStringLiteral("张三 Li")
                            << TextPosition{0, 5};
    // 🎉 is a surrogate pair, two code units, so typing it at column 1 moves the caret to 3.
    QTest::newRow("typing an emoji") << QStringLiteral("ab") << TextPosition{0, 1} << QStringLiteral("🎉")
                                     << QStringLiteral("a🎉b") << TextPosition{0, 3};
    QTest::newRow("Return splits the line")
        << QStringLiteral("甲乙") << TextPosition{0, 1} << QStringLiteral("{Return}") << QStringLiteral("甲\r\n乙")
        << TextPosition{1, 0};
    QTest::newRow("keypad Enter too") << QStringLiteral("甲乙") << TextPosition{0, 2} << QStringLiteral("{Enter}丙")
                                      << QStringLiteral("甲乙\r\n丙") << TextPosition{1, 1};
    QTest::newRow("Backspace joins lines")
        << QStringLiteral("甲\r\n乙") << TextPosition{1, 0} << QStringLiteral("{Backspace}") << QStringLiteral("甲乙")
        << TextPosition{0, 1};
    QTest::newRow("Delete joins lines") << QStringLiteral("甲\r\n乙") << TextPosition{0, 1}
                                        << QStringLiteral("{Delete}") << QStringLiteral("甲乙") << TextPosition{0, 1};
    QTest::newRow("Backspace at the start does nothing")
        << QStringLiteral("甲") << TextPosition{0, 0} << QStringLiteral("{Backspace}") << QStringLiteral("甲")
        << TextPosition{0, 0};
    QTest::newRow("Delete at the end does nothing")
        << QStringLiteral("甲") << TextPosition{0, 1} << QStringLiteral("{Delete}") << QStringLiteral("甲")
        << TextPosition{0, 1};
    // Column 3 is after both halves of 🎉; one Backspace removes both, so no lone surrogate is left
    // and the caret lands at column 1.
    QTest::newRow("Backspace takes a whole surrogate pair")
        << QStringLiteral("a🎉") << TextPosition{0, 3} << QStringLiteral("{Backspace}") << QStringLiteral("a")
        << TextPosition{0, 1};
    QTest::newRow("Delete takes a whole surrogate pair")
        << QStringLiteral("🎉b") << TextPosition{0, 0} << QStringLiteral("{Delete}") << QStringLiteral("b")
        << TextPosition{0, 0};
    QTest::newRow("Right steps over a surrogate pair")
        << QStringLiteral("🎉b") << TextPosition{0, 0} << QStringLiteral("{Right}x") << QStringLiteral("🎉xb")
        << TextPosition{0, 3};
    // Traced: Left from {1,0} goes to {0,2} and x moves the caret to {0,3}; Right crosses the
    // break to {1,0}, Right again to {1,1}, and y leaves it at {1,2}.
    QTest::newRow("Left and Right cross line breaks")
        << QStringLiteral("ab\r\ncd") << TextPosition{1, 0} << QStringLiteral("{Left}x{Right}{Right}y")
        << QStringLiteral("abx\r\ncyd") << TextPosition{1, 2};
    QTest::newRow("typing replaces a Shift selection")
        << QStringLiteral("张三丰") << TextPosition{0, 3} << QStringLiteral("{S-Left}{S-Left}李")
        << QStringLiteral("张李") << TextPosition{0, 2};
    QTest::newRow("selection across lines")
        << QStringLiteral("甲\r\n乙丙") << TextPosition{1, 1} << QStringLiteral("{S-Up}{S-Home}x")
        << QStringLiteral("x丙") << TextPosition{0, 1};
    // Shift+Down from {0,2} selects to {1,2}, that is c, the break and ab; Backspace removes just
    // that, leaving ab followed by f.
    QTest::newRow("Backspace deletes the selection only")
        << QStringLiteral("abc\r\nabf") << TextPosition{0, 2} << QStringLiteral("{S-Down}{Backspace}")
        << QStringLiteral("abf") << TextPosition{0, 2};
    // Two Shift+Left from column 3 select columns 1 to 3 with the caret at 1. Left collapses to 1
    // and Right to 3 without stepping further, so x lands at 1 or 3.
    QTest::newRow("Left closes a selection at its start")
        << QStringLiteral("abcd") << TextPosition{0, 3} << QStringLiteral("{S-Left}{S-Left}{Left}x")
        << QStringLiteral("axbcd") << TextPosition{0, 2};
    QTest::newRow("Right closes a selection at its end")
        << QStringLiteral("abcd") << TextPosition{0, 3} << QStringLiteral("{S-Left}{S-Left}{Right}x")
        << QStringLiteral("abcxd") << TextPosition{0, 4};
    QTest::newRow("Home and End") << QStringLiteral("abc\r\nd") << TextPosition{0, 1} << QStringLiteral("{End}x{Home}y")
                                  << QStringLiteral("yabcx\r\nd") << TextPosition{0, 1};
    QTest::newRow("Ctrl+Home and Ctrl+End")
        << QStringLiteral("a\r\nb\r\nc") << TextPosition{1, 0} << QStringLiteral("{C-End}x{C-Home}y")
        << QStringLiteral("ya\r\nb\r\ncx") << TextPosition{0, 1};
    QTest::newRow("Shift+Ctrl+End selects to the end")
        << QStringLiteral("a\r\nb\r\nc") << TextPosition{0, 1} << QStringLiteral("{CS-End}x") << QStringLiteral("ax")
        << TextPosition{0, 2};
    // Column 3 is held while Down passes the one-character line x, then restored on the third
    // line, where | goes after abc.
    QTest::newRow("Up and Down keep the column through a short line")
        << QStringLiteral("abcd\r\nx\r\nabcd") << TextPosition{0, 3} << QStringLiteral("{Down}{Down}|")
        << QStringLiteral("abcd\r\nx\r\nabc|d") << TextPosition{2, 4};
    QTest::newRow("Up on the first line goes to its start")
        << QStringLiteral("ab") << TextPosition{0, 1} << QStringLiteral("{Up}x") << QStringLiteral("xab")
        << TextPosition{0, 1};
    QTest::newRow("Down on the last line goes to its end")
        << QStringLiteral("ab") << TextPosition{0, 1} << QStringLiteral("{Down}x") << QStringLiteral("abx")
        << TextPosition{0, 3};
    // Ctrl+Right from column 0 stops after the space, at the start of 李四 (column 3); typing x
    // there moves the caret to 4.
    QTest::newRow("Ctrl+Right moves by names")
        << QStringLiteral("张三 李四") << TextPosition{0, 0} << QStringLiteral("{C-Right}x")
        << QStringLiteral("张三 x李四") << TextPosition{0, 4};
    // From the end, Ctrl+Backspace removes the two characters of 李四 but keeps the space before
    // them.
    QTest::newRow("Ctrl+Backspace deletes a name")
        << QStringLiteral("张三 李四") << TextPosition{0, 5} << QStringLiteral("{C-Backspace}")
        << QStringLiteral("张三 ") << TextPosition{0, 3};
    QTest::newRow("Ctrl with a letter types nothing")
        << QStringLiteral("a") << TextPosition{0, 1} << QStringLiteral("{C-B}") << QStringLiteral("a")
        << TextPosition{0, 1};
    QTest::newRow("typing in the middle of many lines") << manyLines(3000) << TextPosition{1500, 0}
                                                        << QStringLiteral("新{Return}") <<
        [] {
            QStringList lines = manyLines(3000).split(QStringLiteral("\r\n"));
            lines.insert(1500, QStringLiteral("新"));
            return lines.join(QStringLiteral("\r\n"));
        }() << TextPosition{1501, 0};
}

void TextBoxKeysTest::keys()
{
    playScriptRow();
}

// The box keeps a key from the window's shortcuts exactly when it handles
// the key: one list decides both.
void TextBoxKeysTest::overrideAndHandlerAgree()
{
    // The box is never shown: its handlers are called directly, not through the window.
    QWidget window;
    Probe box(&window, QStringLiteral("T"), {0, 0, 3000, 1800});
    box.setText(QStringLiteral("甲乙\r\n丙"));
    // 32 keys, each tried with the 9 modifier sets below: 288 combinations.
    const int keys[] = {
        Qt::Key_A,        Qt::Key_C,      Qt::Key_D,         Qt::Key_E,      Qt::Key_F,      Qt::Key_K,
        Qt::Key_U,        Qt::Key_V,      Qt::Key_W,         Qt::Key_X,      Qt::Key_Y,      Qt::Key_Z,
        Qt::Key_0,        Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Home,
        Qt::Key_End,      Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Tab,    Qt::Key_Escape, Qt::Key_F1,
        Qt::Key_F5,       Qt::Key_Menu,
    };
    // Alt, Meta and the keypad flag are asked about alongside the usual sets, so keys the box
    // refuses get checked as well as keys it takes.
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
    // Every combination runs on the same box, so each one meets the text and caret that earlier
    // presses left.
    for (const int key : keys) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            // Both events carry the same text, as a real press would send with its override.
            const QString text = textOf(key, modifier);
            // The override is asked before the press, so both judge the box before this press
            // edits it.
            const bool kept = box.takes(QEvent::ShortcutOverride, key, modifier, text);
            const bool handled = box.takes(QEvent::KeyPress, key, modifier, text);
            // The message names the combination, such as Ctrl+Z, and which of the two accepted it.
            QVERIFY2(kept == handled,
                     qPrintable(QKeySequence(QKeyCombination(modifier, Qt::Key(key))).toString()
                                + (kept ? " kept from the window but not handled"
                                        : " handled but left to the window's shortcuts")));
            // Counts the accepted presses out of the 288.
            taken += handled;
        }
    }
    // Both lists empty would agree too.
    QVERIFY(taken > 50);
}

void TextBoxKeysTest::windowShortcutsGetTheOtherKeys_data()
{
    // A row per key combination, named by its text such as Ctrl+Shift+Z, and whether the box keeps
    // it from a window shortcut bound to the same combination.
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("boxTakesIt");

    // Editing, clipboard, selection and movement keys are listed as kept; Ctrl+Return, Ctrl+S,
    // Alt+A, F5 and Escape go to the window.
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
    // The action must be added to a widget for its shortcut to count; with QAction's default
    // window context it fires only while that window is active, hence the wait below.
    auto *const action = new QAction(&shown.window);
    action->setShortcut(QKeySequence(key));
    shown.window.addAction(action);
    QSignalSpy fired(action, &QAction::triggered);
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    shown.box.setFocus();
    QVERIFY(shown.box.hasFocus());
    // The same text as in overrideAndHandlerAgree, with the caret in the middle of the text at
    // {1,1}.
    shown.box.setText(QStringLiteral("甲乙\r\n丙"));
    shown.box.setCursorPosition({1, 1});

    // The click is first offered to the box as a ShortcutOverride; accepted, the shortcut stays
    // silent and the box gets the press.
    QTest::keyClick(&shown.box, key.key(), key.keyboardModifiers());
    QCOMPARE(fired.count(), boxTakesIt ? 0 : 1);
}

QTEST_MAIN(TextBoxKeysTest)
#include "text_box_keys_test.moc"
