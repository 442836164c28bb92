// The program's keyboard: a held key acts once on the buttons and the check
// box, wherever the focus goes while it is down, and every key counts as
// released once the program has lost the keyboard.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/keyboard.h"
#include "tests/support/key_events.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace test_support;

namespace {

class KeyWindow : public forms::Form
{
public:
    KeyWindow()
        : Form(nullptr, Qt::Window, 6000, 3000)
    {}

    forms::CommandButton *const button
        = new forms::CommandButton(this, QStringLiteral("Command1"), QStringLiteral("开始"), {0, 0, 1500, 500});
    forms::CheckBox *const check
        = new forms::CheckBox(this, QStringLiteral("Check1"), QStringLiteral("选项"), {0, 600, 1500, 300});
};

bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh keyboard for each test, as at each start of the program.
    void init() { m_keyboard = new forms::Keyboard(*qApp); }
    void cleanup() { delete m_keyboard; }
    void buttonAndCheckBox_data();
    void buttonAndCheckBox();
    void heldKeyFollowsTheFocus();
    void heldKeyFollowsToAnotherWindow();
    void keyReleasedInAnotherProgram();

private:
    forms::Keyboard *m_keyboard = nullptr;
};

void KeyboardTest::buttonAndCheckBox_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("clicks");

    const QString heldSpace = QStringLiteral("+S@100 -S@600 +S@600 -S@640r +S@640r -S@680 +S@680 -S@1000");
    QTest::newRow("button, Space held") << "Command1" << heldSpace << 1;
    QTest::newRow("button, Return held") << "Command1" << QStringLiteral("+R@100 -R@600 +R@600 -R@640 +R@640 -R@1000")
                                         << 1;
    QTest::newRow("button, keypad Enter held")
        << "Command1" << QStringLiteral("+E@100 -E@600 +E@600 -E@640r +E@640r -E@1000") << 1;
    QTest::newRow("button, Space held then pressed again")
        << "Command1" << heldSpace + QStringLiteral(" +S@1400 -S@1450") << 2;
    QTest::newRow("button, Space twice") << "Command1" << QStringLiteral("+S@100 -S@150 +S@300 -S@350") << 2;
    // The click comes at the press: a release may be a repeat's.
    QTest::newRow("button, Space pressed and not yet released") << "Command1" << QStringLiteral("+S@100") << 1;
    QTest::newRow("check box, Space held") << "Check1" << heldSpace << 1;
    QTest::newRow("check box, Space twice") << "Check1" << QStringLiteral("+S@100 -S@150 +S@300 -S@350") << 2;
    QTest::newRow("check box, Return") << "Check1" << QStringLiteral("+R@100 -R@150") << 0;
}

void KeyboardTest::buttonAndCheckBox()
{
    QFETCH(QString, control);
    QFETCH(QString, script);
    QFETCH(int, clicks);

    KeyWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *const target = window.findChild<QAbstractButton *>(control);
    QVERIFY(target);
    target->setFocus();
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    for (const ScriptEvent &event : parseScript(script))
        deliver(*QApplication::focusWidget(), event);
    QCOMPARE(clicked.count(), clicks);
    if (control == u"Check1")
        QCOMPARE(window.check->Value(), clicks % 2);
}

// The key that presses one button stays held while the focus moves on to
// another: its repeats press nothing there, its next real press does.
void KeyboardTest::heldKeyFollowsTheFocus()
{
    KeyWindow window;
    auto *const second
        = new forms::CommandButton(&window, QStringLiteral("Command2"), QStringLiteral("停止"), {2000, 0, 1500, 500});
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy first(window.button, &QPushButton::clicked);
    QSignalSpy other(second, &QPushButton::clicked);
    connect(window.button, &QPushButton::clicked, second, [second] { second->setFocus(); });
    window.button->setFocus();

    for (const QString &word : QStringList{"+S@100", "-S@600", "+S@600", "-S@640", "+S@640", "-S@680r", "+S@680r"})
        deliver(*QApplication::focusWidget(), parse(word));
    QCOMPARE(first.count(), 1);
    QVERIFY(second->hasFocus());
    QCOMPARE(other.count(), 0);

    deliver(*QApplication::focusWidget(), parse(u"-S@900"));
    deliver(*QApplication::focusWidget(), parse(u"+S@1300"));
    QCOMPARE(first.count(), 1);
    QCOMPARE(other.count(), 1);
}

// A key held on one window's button stays held when another window of the
// program takes the keyboard: its repeats press nothing there either.
void KeyboardTest::heldKeyFollowsToAnotherWindow()
{
    KeyWindow first;
    KeyWindow second;
    QVERIFY(showActive(first));
    first.button->setFocus();
    QSignalSpy firstClicked(first.button, &QPushButton::clicked);
    QSignalSpy secondClicked(second.button, &QPushButton::clicked);
    deliver(*first.button, parse(u"+S@100"));
    QCOMPARE(firstClicked.count(), 1);

    QVERIFY(showActive(second));
    second.button->setFocus();
    for (const QString &word : QStringList{"-S@600", "+S@600", "-S@640", "+S@640"})
        deliver(*second.button, parse(word));
    QCOMPARE(secondClicked.count(), 0);

    deliver(*second.button, parse(u"-S@900"));
    deliver(*second.button, parse(u"+S@1300"));
    QCOMPARE(firstClicked.count(), 1);
    QCOMPARE(secondClicked.count(), 1);
}

// A key pressed in the program and released in another one, which had the
// keyboard by then: the next press acts, as every press after a release.
void KeyboardTest::keyReleasedInAnotherProgram()
{
    KeyWindow window;
    QVERIFY(showActive(window));
    window.button->setFocus();
    QSignalSpy clicked(window.button, &QPushButton::clicked);
    deliver(*window.button, parse(u"+S@100"));
    QCOMPARE(clicked.count(), 1);

    // What the window system tells the application when another program
    // takes the keyboard, where the release of Space then goes; then it
    // comes back.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(qApp, &active);
    deliver(*window.button, parse(u"+S@900"));
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
