/*
 * Drives buttons, check boxes, lists and a one-line text box with synthesized keys, focus changes,
 * context menus and the clipboard. Each test builds a fresh KeyWindow. Any test that sends keys or
 * checks focus first waits through showActive for the window to become active. Data-driven slots
 * pair a _data function, which adds columns and rows, with a body that reads them through QFETCH
 * in the same order.
 */
#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/list_box.h"
#include "forms/single_line_text_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using forms::TwipsRect;

namespace {

// A shown, active window with a button `First` that comes before a control
// of the kind under test in the tab order.
class KeyWindow : public forms::Form
{
public:
    KeyWindow()
        : Form(nullptr, Qt::Window, 6000, 3000)
    {}

    // Made a child of the window, so the window owns and deletes it. The default member
    // initializer runs after the Form base is built, so the this parent is a complete form.
    forms::CommandButton *const first
        = new forms::CommandButton(this, QStringLiteral("First"), QStringLiteral("一"), TwipsRect{0, 0, 1500, 500});
};

// Shows and activates the window, then returns whether it became active in time. Callers wrap the
// call in QVERIFY because the key and focus checks that follow need an active window.
bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class ControlKeysTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs each _data slot with the slot of the same name and runs that slot once per row.
    void buttonKeys_data();
    void buttonKeys();
    void heldEnterClicksOnce();

    void disablingTheFocusedButtonKeepsTheFocusOffTheNextControl_data();
    void disablingTheFocusedButtonKeepsTheFocusOffTheNextControl();
    void disablingAnotherButtonLeavesTheFocus();

    void listCopiesTheSelectedLine();
    void listMenuCopiesOneOrAllLines();

    void textSetByTheProgramShowsFromItsStart();
};

// Plain Space, Return and Enter, including keypad Enter, must each click the focused button once.
// Return or Enter with Shift, Ctrl or Alt must not click it, and neither must Escape or a letter.
void ControlKeysTest::buttonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
}

void ControlKeysTest::buttonKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    KeyWindow window;
    QVERIFY(showActive(window));
    window.first->SetFocus();
    // The spy counts clicked emissions only from here on, so only the key under test is counted.
    QSignalSpy clicked(window.first, &QPushButton::clicked);
    // keyClick sends a press and then a release. The key column is stored as int, so it is cast
    // back to Qt::Key.
    QTest::keyClick(window.first, Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), clicks);
}

void ControlKeysTest::heldEnterClicksOnce()
{
    KeyWindow window;
    QVERIFY(showActive(window));
    window.first->SetFocus();
    QSignalSpy clicked(window.first, &QPushButton::clicked);
    QTest::keyPress(window.first, Qt::Key_Return);
    for (int repeat = 0; repeat < 5; ++repeat) {
        // The last constructor argument marks each of these five presses as auto-repeat. With one
        // real press before them and one release after, a count of 1 means repeats never click
        // again.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(window.first, &again);
    }
    QTest::keyRelease(window.first, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void ControlKeysTest::disablingTheFocusedButtonKeepsTheFocusOffTheNextControl_data()
{
    // The control that follows First in the tab order is one of three kinds, and each kind has its
    // own activation signal.
    QTest::addColumn<QString>("next");
    QTest::newRow("a button") << QStringLiteral("button");
    QTest::newRow("a check box") << QStringLiteral("check box");
    QTest::newRow("a list") << QStringLiteral("list");
}

void ControlKeysTest::disablingTheFocusedButtonKeepsTheFocusOffTheNextControl()
{
    QFETCH(QString, next);

    KeyWindow window;
    // Placed below First, whose rect spans 0 to 500 twips down, so the two controls do not
    // overlap.
    constexpr TwipsRect kNext{0, 600, 1500, 900};
    QWidget *control = nullptr;
    // Every kind's activation signal increments this one counter, so a single comparison covers
    // all three kinds.
    int activations = 0;
    if (next == QStringLiteral("button")) {
        auto *const button = new forms::CommandButton(&window, QStringLiteral("Next"), QStringLiteral("二"), kNext);
        connect(button, &QPushButton::clicked, this, [&activations] { ++activations; });
        control = button;
    } else if (next == QStringLiteral("check box")) {
        auto *const box = new forms::CheckBox(&window, QStringLiteral("Next"), QStringLiteral("二"), kNext);
        connect(box, &forms::CheckBox::Click, this, [&activations] { ++activations; });
        control = box;
    } else {
        // Two items give the Down key a line to move to.
        auto *const list = new forms::ListBox(&window, QStringLiteral("Next"), kNext);
        list->AddItem(QStringLiteral("1：甲"));
        list->AddItem(QStringLiteral("2：乙"));
        connect(list, &forms::ListBox::Click, this, [&activations] { ++activations; });
        control = list;
    }
    // Makes control the widget that Tab leads to from First, which the later Tab check relies on.
    QWidget::setTabOrder(window.first, control);
    QVERIFY(showActive(window));
    window.first->SetFocus();
    QVERIFY(window.first->hasFocus());

    // Disabling the focused widget is the event under test. Focus must not pass to control, and
    // the window must then be in its waiting state.
    window.first->setEnabled(false);
    QVERIFY(!control->hasFocus());
    QVERIFY(window.focusWaiting());
    // The keys that would press, toggle or move in the next control do nothing.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down})
        QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(activations, 0);

    // Tab still takes the user on, by their own choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // After Tab, control holds the focus and the waiting state has ended.
    QVERIFY(control->hasFocus());
    QVERIFY(!window.focusWaiting());
}

void ControlKeysTest::disablingAnotherButtonLeavesTheFocus()
{
    KeyWindow window;
    // Other never has the focus, so disabling it must not move the focus off First and must not
    // start the waiting state seen in the previous test.
    auto *const other = new forms::CommandButton(&window, QStringLiteral("Other"), QStringLiteral("二"),
                                                 TwipsRect{0, 600, 1500, 500});
    QVERIFY(showActive(window));
    window.first->SetFocus();
    other->setEnabled(false);
    QVERIFY(window.first->hasFocus());
    QVERIFY(!window.focusWaiting());
}

void ControlKeysTest::listCopiesTheSelectedLine()
{
    KeyWindow window;
    auto *const list = new forms::ListBox(&window, QStringLiteral("List1"), TwipsRect{0, 600, 3000, 1500});
    // This line is 10002 units long, far more than a 3000-twip-wide list shows, so only a copy of
    // the stored item text can match it.
    const QString longLine = QStringLiteral("3：") + QString(10000, QChar(u'长'));
    // The second line ends with a blank, and the comparison below shows that the blank is copied
    // too.
    for (const QString &line : {QStringLiteral("1：甲"), QStringLiteral("2：乙 "), longLine})
        list->AddItem(line);
    QVERIFY(showActive(window));
    list->setFocus();
    QClipboard *const clipboard = QGuiApplication::clipboard();

    // The clipboard is shared with the whole system, so a known value is set first. If that value
    // is unchanged after Ctrl+C, nothing was copied.
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("before")); // nothing selected yet

    // The index is zero-based, so 1 selects the second line.
    list->setListIndex(1);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("2：乙 "));

    // The whole line, not the part the list paints.
    list->setListIndex(2);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), longLine);
}

void ControlKeysTest::listMenuCopiesOneOrAllLines()
{
    KeyWindow window;
    auto *const list = new forms::ListBox(&window, QStringLiteral("List1"), TwipsRect{0, 600, 3000, 1500});
    QClipboard *const clipboard = QGuiApplication::clipboard();
    // Each call builds a fresh context menu and lists its action texts, adding (off) to disabled
    // ones. The unique_ptr deletes the menu once the texts are collected.
    const auto actions = [list, &window] {
        const std::unique_ptr<QMenu> menu(list->createContextMenu(&window));
        QList<QAction *> found = menu->actions();
        QStringList texts;
        for (QAction *const action : found)
            texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return texts;
    };

    // With no items in the list, both actions are disabled.
    QCOMPARE(actions(), (QStringList{QStringLiteral("复制 (off)"), QStringLiteral("全部复制 (off)")}));

    list->AddItem(QStringLiteral("1：甲"));
    list->AddItem(QStringLiteral("2：乙"));
    // With items but no selection, only the second action, which copies all lines, is enabled.
    QCOMPARE(actions(), (QStringList{QStringLiteral("复制 (off)"), QStringLiteral("全部复制")}));

    list->setListIndex(0);
    QCOMPARE(actions(), (QStringList{QStringLiteral("复制"), QStringLiteral("全部复制")}));
    {
        // This menu is kept alive so its actions can be triggered. The first action copies the
        // selected line and the second copies every line.
        const std::unique_ptr<QMenu> menu(list->createContextMenu(&window));
        menu->actions().at(0)->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("1：甲"));
        menu->actions().at(1)->trigger();
        // Lines end as other programs of the platform expect.
#ifdef Q_OS_WIN
        QCOMPARE(clipboard->text(), QStringLiteral("1：甲\r\n2：乙"));
#else
        QCOMPARE(clipboard->text(), QStringLiteral("1：甲\n2：乙"));
#endif
    }
}

void ControlKeysTest::textSetByTheProgramShowsFromItsStart()
{
    KeyWindow window;
    auto *const box = new forms::SingleLineTextBox(&window, QStringLiteral("Text1"), TwipsRect{0, 600, 1500, 400});
    QVERIFY(showActive(window));
    // This line is 203 units long, far wider than the 1500-twip box.
    const QString line = QStringLiteral("12：") + QString(200, QChar(u'名'));
    box->setText(line);
    QCOMPARE(box->Text(), line);
    // Text() reads back exactly what was set, and the cursor is at the start of the text rather
    // than at its end.
    QCOMPARE(box->cursorPosition(), 0);
    // The number is painted: the box shows its first character.
    QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < box->width() / 2);
}

QTEST_MAIN(ControlKeysTest)
#include "control_keys_test.moc"
