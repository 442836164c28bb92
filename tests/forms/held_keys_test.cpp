// A held key acts once: HeldKeys on sequences of presses and releases as X
// delivers them, and the buttons and the check box fed by their window.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// One key event of a script: "+S@100" a press of Space at 100 ms, "-S@140"
// a release, a trailing "r" the auto-repeat flag. Keys: S Space, R Return,
// E keypad Enter, D PageDown.
struct ScriptEvent
{
    bool press = true;
    int key = 0;
    quint64 time = 0;
    bool repeat = false;
};

ScriptEvent parse(QStringView word)
{
    ScriptEvent event;
    event.press = word.front() == u'+';
    switch (word.at(1).unicode()) {
    case u'S':
        event.key = Qt::Key_Space;
        break;
    case u'R':
        event.key = Qt::Key_Return;
        break;
    case u'E':
        event.key = Qt::Key_Enter;
        break;
    case u'D':
        event.key = Qt::Key_PageDown;
        break;
    default:
        qFatal("no key %c in the script", char(word.at(1).unicode()));
    }
    event.repeat = word.back() == u'r';
    const QStringView time = word.mid(3, word.size() - 3 - (event.repeat ? 1 : 0));
    bool ok = false;
    event.time = time.toULongLong(&ok);
    if (word.at(2) != u'@' || !ok)
        qFatal("bad script event %s", qPrintable(word.toString()));
    return event;
}

QList<ScriptEvent> parseScript(const QString &script)
{
    QList<ScriptEvent> events;
    for (const QStringView word : QStringView(script).split(u' ', Qt::SkipEmptyParts))
        events << parse(word);
    return events;
}

// The event as the window system delivers it, with its time.
void deliver(QWidget &to, const ScriptEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent key(event.press ? QEvent::KeyPress : QEvent::KeyRelease, event.key, modifiers, QString(), event.repeat);
    key.setTimestamp(event.time);
    QApplication::sendEvent(&to, &key);
}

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

} // namespace

class HeldKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void buttonAndCheckBox_data();
    void buttonAndCheckBox();
    void heldKeyFollowsTheFocus();
};

void HeldKeysTest::sequences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("acts"); // one digit per press

    QTest::newRow("one press") << "+S@100 -S@180"
                               << "1";
    QTest::newRow("two presses") << "+S@100 -S@180 +S@400 -S@480"
                                 << "11";
    QTest::newRow("X repeats, none marked") << "+S@100 -S@600 +S@600 -S@640 +S@640 -S@680 +S@680 -S@900"
                                            << "1000";
    QTest::newRow("X repeats, all marked") << "+S@100 -S@600r +S@600r -S@640r +S@640r -S@900"
                                           << "100";
    QTest::newRow("X repeats, some marked") << "+S@100 -S@600r +S@600r -S@640 +S@640 -S@680r +S@680r -S@900"
                                            << "1000";
    QTest::newRow("a new press after a held key") << "+S@100 -S@600 +S@600 -S@900 +S@1200 -S@1300"
                                                  << "101";
    QTest::newRow("repeats as presses only, marked") << "+R@100 +R@600r +R@633r -R@700 +R@900"
                                                     << "1001";
    QTest::newRow("a press without a release between") << "+R@100 +R@200"
                                                       << "10";
    QTest::newRow("two keys interleaved") << "+S@100 +R@150 -S@600 +S@600 -R@620 +R@700 -S@720 -R@800"
                                          << "1101";
    QTest::newRow("one key's repeat, another key's press at the same time") << "+S@100 -S@600 +D@600 +S@600"
                                                                            << "110";
    QTest::newRow("a repeat whose press was never seen") << "-E@600 +E@600 -E@640 +E@640 -E@700"
                                                         << "00";
    QTest::newRow("a release whose press was never seen") << "-E@600 +E@700"
                                                          << "1";
    QTest::newRow("events without a time never pair") << "+S@0 -S@0 +S@0 -S@0"
                                                      << "11";
    QTest::newRow("the first press of a key") << "+D@5000"
                                              << "1";
}

void HeldKeysTest::sequences()
{
    QFETCH(QString, script);
    QFETCH(QString, acts);

    forms::HeldKeys keys;
    QString verdicts;
    for (const ScriptEvent &event : parseScript(script)) {
        if (event.press)
            verdicts += keys.press(event.key, event.time, event.repeat) ? u'1' : u'0';
        else
            keys.release(event.key, event.time, event.repeat);
    }
    QCOMPARE(verdicts, acts);
}

void HeldKeysTest::buttonAndCheckBox_data()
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

void HeldKeysTest::buttonAndCheckBox()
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
void HeldKeysTest::heldKeyFollowsTheFocus()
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

QTEST_MAIN(HeldKeysTest)
#include "held_keys_test.moc"
