// Results thrown away come back: the draw window keeps every set of lines
// it threw away, by back, by closing, by clear or by a change of the option,
// past its own unloading, and Ctrl+Z or List1's context menu brings them
// back one set at a time, newest first, numbered on from there and under
// the option they were drawn under; the lines they replace are kept in
// their turn. A set drawn without repetition comes back with its winners
// out of the pool.

#include "forms/check_box.h"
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

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace test_support;

namespace {

const QString kRestoreItem = QStringLiteral("恢复上次结果");

forms::SingleLineTextBox &text1(const form2 &draw)
{
    return control<forms::SingleLineTextBox>(draw, "Text1");
}

// The restore item of List1's context menu, as a right click would show it;
// the menu goes with the returned pointer.
std::unique_ptr<QMenu> contextMenu(form2 &draw)
{
    return std::unique_ptr<QMenu>(draw.List1().createContextMenu(nullptr));
}

QAction *restoreItem(const QMenu &menu)
{
    for (QAction *const action : menu.actions()) {
        if (action->text() == kRestoreItem)
            return action;
    }
    return nullptr;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class ResultsBackTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void discardThenRestore_data();
    void discardThenRestore();
    void discardOfNothingKeepsTheSet_data();
    void discardOfNothingKeepsTheSet();
    void everySetComesBack_data();
    void everySetComesBack();
    void nothingWhenNothingKept_data();
    void nothingWhenNothingKept();
    void ctrlZInText1IsItsOwnUndo();
    void winnersLeaveThePoolWithTheOption_data();
    void winnersLeaveThePoolWithTheOption();
    void restoreWhileRollingWaitsForTheNextTick();

private:
    // The draw window opened by the main window with `candidates`, active,
    // taking its numbers from m_numbers.
    form2 &open(const QString &candidates) { return openActiveDraw(candidates, m_numbers.source()); }
    // The draw window opened again after it was unloaded, from the main
    // window's draw command, as the user does.
    form2 &reopen()
    {
        flushUnloads();
        form2 *const draw = openDraw(instances::Form1(), m_numbers);
        if (!draw)
            qFatal("the draw command opened nothing");
        activate(*draw);
        return *draw;
    }
    // Draws `count` results, each with r = 0.
    void drawResults(form2 &draw, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_numbers.numbers.push_back(0.0);
            play(draw, u"start tick stop");
        }
    }

    NumberScript m_numbers;
    forms::Interception m_boxes;
};

void ResultsBackTest::cleanup()
{
    resetWindows();
    m_numbers.clear();
    m_boxes.clear();
}

void ResultsBackTest::discardThenRestore_data()
{
    QTest::addColumn<bool>("noRepetition");
    QTest::addColumn<QString>("discard");
    QTest::addColumn<QString>("restore");
    // back, close: the window is unloaded and opened again; clear, option:
    // it stays.
    for (const bool noRepetition : {false, true}) {
        for (const char *discard : {"back", "close", "clear", "option"}) {
            for (const char *restore : {"Ctrl+Z on List1", "Ctrl+Z on start", "Ctrl+Z on the option", "menu"})
                QTest::addRow("%s, %s, %s", noRepetition ? "without repetition" : "with repetition", discard, restore)
                    << noRepetition << QString::fromLatin1(discard) << QString::fromLatin1(restore);
        }
    }
}

void ResultsBackTest::discardThenRestore()
{
    QFETCH(bool, noRepetition);
    QFETCH(QString, discard);
    QFETCH(QString, restore);

    form2 *draw = &open(QStringLiteral("甲\r\n乙\r\n丙\r\n丁"));
    if (noRepetition)
        play(*draw, u"option");
    drawResults(*draw, 3);
    const QStringList lines = resultLines(*draw);
    QCOMPARE(lines.size(), 3);

    if (discard == u"back" || discard == u"close") {
        if (discard == u"back")
            play(*draw, u"back");
        else
            draw->close();
        QVERIFY(!instances::loadedform2());
        draw = &reopen();
    } else {
        play(*draw, discard);
    }
    QCOMPARE(draw->List1().ListCount(), 0);
    // A window opened again starts with the option off.
    const bool optionNow = discard == u"option" ? !noRepetition : discard == u"clear" && noRepetition;
    QCOMPARE(control<forms::CheckBox>(*draw, "Check1").isChecked(), optionNow);
    QVERIFY(draw->canRestoreResults());

    if (restore == u"menu") {
        const std::unique_ptr<QMenu> menu = contextMenu(*draw);
        QAction *const item = restoreItem(*menu);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
    } else {
        const char *const focus = restore == u"Ctrl+Z on List1" ? "List1"
            : restore == u"Ctrl+Z on start"                     ? "Command1"
                                                                : "Check1";
        QWidget &target = control(*draw, focus);
        target.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&target, Qt::Key_Z, Qt::ControlModifier);
    }

    QCOMPARE(resultLines(*draw), lines);
    QCOMPARE(draw->List1().ListIndex(), 2);
    QCOMPARE(text1(*draw).Text(), lines.last());
    QCOMPARE(draw->state().resultNo(), 4);
    QCOMPARE(control<forms::CheckBox>(*draw, "Check1").isChecked(), noRepetition);
    // Without repetition, the winners are out of the pool again.
    QCOMPARE(poolInPlay(*draw).size(), noRepetition ? 1 : 4);

    // The next result is numbered after them.
    drawResults(*draw, 1);
    QCOMPARE(draw->List1().ListCount(), 4);
    QVERIFY2(draw->List1().List(3).startsWith(resultLine(4, {})), qPrintable(draw->List1().List(3)));
    QCOMPARE(text1(*draw).Text(), draw->List1().List(3));
    QVERIFY(m_boxes.calls().empty());
}

void ResultsBackTest::discardOfNothingKeepsTheSet_data()
{
    QTest::addColumn<QString>("actions");
    QTest::newRow("clear") << QStringLiteral("clear");
    QTest::newRow("option on and off") << QStringLiteral("option option");
    QTest::newRow("clear, then back") << QStringLiteral("clear back");
    QTest::newRow("back twice") << QStringLiteral("back reopen back");
}

// The list is already empty when these throw it away: the set kept before
// stays.
void ResultsBackTest::discardOfNothingKeepsTheSet()
{
    QFETCH(QString, actions);
    form2 *draw = &open(QStringLiteral("甲\r\n乙\r\n丙"));
    drawResults(*draw, 2);
    const QStringList lines = resultLines(*draw);
    play(*draw, u"clear");

    for (const QStringView action : QStringView(actions).split(u' ')) {
        if (action == u"reopen")
            draw = &reopen();
        else
            play(*draw, action);
    }
    if (!instances::loadedform2())
        draw = &reopen();
    QCOMPARE(draw->List1().ListCount(), 0);
    QTest::keyClick(&draw->List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(*draw), lines);
}

void ResultsBackTest::everySetComesBack_data()
{
    // Steps, separated by spaces: "draw N" draws N results (candidates 甲 to
    // 戊, r = 0, so without repetition each draw takes the pool's first);
    // back, clear, option as the window's controls; reopen opens the window
    // again; undo is Ctrl+Z in List1. `shown` is List1 after every undo, its
    // candidates in order, and `options` the option then, 1 for on.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("options");

    QTest::newRow("two clears: both sets, newest first")
        << QStringList{"draw 3", "clear", "draw 2", "clear", "undo", "undo", "undo"}
        << QStringList{"甲甲", "甲甲甲", "甲甲"} << QStringLiteral("000");
    QTest::newRow("back, a draw in the new window, then the old set")
        << QStringList{"draw 3", "back", "reopen", "draw 1", "undo", "undo"} << QStringList{"甲甲甲", "甲"}
        << QStringLiteral("00");
    QTest::newRow("a set on display is kept behind the others")
        << QStringList{"draw 1", "clear", "draw 2", "clear", "draw 3", "undo", "undo", "undo", "undo"}
        << QStringList{"甲甲", "甲", "甲甲甲", "甲甲"} << QStringLiteral("0000");
    QTest::newRow("brought back, drawn on, thrown away, back again")
        << QStringList{"draw 2", "clear", "undo", "draw 1", "back", "reopen", "undo"} << QStringList{"甲甲", "甲甲甲"}
        << QStringLiteral("00");
    QTest::newRow("one set stays on display with none other")
        << QStringList{"draw 2", "clear", "undo", "undo"} << QStringList{"甲甲", "甲甲"} << QStringLiteral("00");
    QTest::newRow("without repetition, each set keeps its option")
        << QStringList{"option", "draw 3", "option", "draw 2", "undo", "undo"} << QStringList{"甲戊丁", "甲甲"}
        << QStringLiteral("10");
}

// The issue a presenter meets: whatever was thrown away in the run, by
// whichever way, Ctrl+Z finds it, and stepping back never loses a set.
void ResultsBackTest::everySetComesBack()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, options);

    form2 *draw = &open(QStringLiteral("甲\r\n乙\r\n丙\r\n丁\r\n戊"));
    QStringList seen;
    QString seenOptions;
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(u"draw "))
            drawResults(*draw, step.mid(5).toInt());
        else if (step == u"reopen")
            draw = &reopen();
        else if (step == u"undo") {
            QTest::keyClick(&draw->List1(), Qt::Key_Z, Qt::ControlModifier);
            QString candidates;
            const QStringList lines = resultLines(*draw);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Numbered 1 to n, and the next after them.
                QCOMPARE(lines[i].section(QChar(0xFF1A), 0, 0).toInt(), i + 1);
                candidates += lines[i].section(QChar(0xFF1A), 1);
            }
            QCOMPARE(draw->state().resultNo(), lines.size() + 1);
            seen << candidates;
            seenOptions += control<forms::CheckBox>(*draw, "Check1").isChecked() ? u'1' : u'0';
        } else {
            play(*draw, step);
        }
    }
    QCOMPARE(seen, shown);
    QCOMPARE(seenOptions, options);
    QVERIFY(m_boxes.calls().empty());
}

void ResultsBackTest::nothingWhenNothingKept_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("lines in the list") << 2;
    QTest::newRow("empty list") << 0;
}

void ResultsBackTest::nothingWhenNothingKept()
{
    QFETCH(int, lines);
    form2 &draw = open(QStringLiteral("甲\r\n乙\r\n丙"));
    drawResults(draw, lines);
    const QStringList before = resultLines(draw);
    const int resultNo = draw.state().resultNo();
    const QString shown = text1(draw).Text();

    QVERIFY(!draw.canRestoreResults());
    const std::unique_ptr<QMenu> menu = contextMenu(draw);
    QAction *const item = restoreItem(*menu);
    QVERIFY(item);
    QVERIFY(!item->isEnabled());
    for (const char *focus : {"List1", "Command1", "Command4", "Check1"}) {
        QWidget &target = control(draw, focus);
        target.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&target, Qt::Key_Z, Qt::ControlModifier);
    }
    draw.restoreResults();

    QCOMPARE(resultLines(draw), before);
    QCOMPARE(draw.state().resultNo(), resultNo);
    QCOMPARE(text1(draw).Text(), shown);
    QCOMPARE(instances::loadedform2(), &draw);
}

void ResultsBackTest::ctrlZInText1IsItsOwnUndo()
{
    form2 &draw = open(QStringLiteral("甲\r\n乙"));
    drawResults(draw, 1);
    const QString line = draw.List1().List(0);
    play(draw, u"clear");
    auto &text = text1(draw);
    QCOMPARE(text.Text(), line);

    text.setFocus(Qt::OtherFocusReason);
    text.end(false);
    QTest::keyClicks(&text, QStringLiteral("x"));
    QCOMPARE(text.Text(), line + u'x');
    QTest::keyClick(&text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text.Text(), line);
    QCOMPARE(draw.List1().ListCount(), 0);
    QVERIFY(draw.canRestoreResults());
}

void ResultsBackTest::winnersLeaveThePoolWithTheOption_data()
{
    QTest::addColumn<QString>("listBefore");
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<QString>("listAfter");
    QTest::addColumn<QStringList>("pool");

    // One r per result, drawn without repetition from the pool, which moves
    // its last candidate into the place of each one drawn.
    const QString fourWithTwins = QStringLiteral("甲\r\n乙\r\n甲\r\n丙");
    QTest::newRow("one of two copies") << fourWithTwins << QList<double>{0.0} << fourWithTwins
                                       << QStringList{"丙", "乙", "甲"};
    QTest::newRow("both copies") << fourWithTwins << QList<double>{0.0, 0.9} << fourWithTwins
                                 << QStringList{"丙", "乙"};
    QTest::newRow("both copies drawn, listed once")
        << fourWithTwins << QList<double>{0.0, 0.9} << QStringLiteral("甲\r\n乙\r\n丙") << QStringList{"丙", "乙"};
    QTest::newRow("winner no longer listed")
        << fourWithTwins << QList<double>{0.25} << QStringLiteral("甲\r\n丙") << QStringList{"丙", "甲"};
    QTest::newRow("same name with spaces around")
        << fourWithTwins << QList<double>{0.75} << QStringLiteral("甲\r\n 丙\u3000\r\n乙") << QStringList{"乙", "甲"};
    QTest::newRow("every candidate") << QStringLiteral("甲\r\n乙") << QList<double>{0.0, 0.5}
                                     << QStringLiteral("乙\r\n甲") << QStringList{};
}

// Winners drawn without repetition, back, the list edited in the main
// window, the draw window opened again (the option off, as in a fresh
// window) and the results brought back: the option is on again, what is
// left in the pool is drawn once each, and no winner that came back is
// drawn again.
void ResultsBackTest::winnersLeaveThePoolWithTheOption()
{
    QFETCH(QString, listBefore);
    QFETCH(QList<double>, numbers);
    QFETCH(QString, listAfter);
    QFETCH(QStringList, pool);

    form2 &first = open(listBefore);
    play(first, u"option");
    for (const double r : numbers) {
        m_numbers.numbers.push_back(r);
        play(first, u"start tick stop");
    }
    const QStringList lines = resultLines(first);
    play(first, u"back");
    instances::Form1().Text2().setText(listAfter);
    form2 &draw = reopen();
    QVERIFY(!control<forms::CheckBox>(draw, "Check1").isChecked());
    QTest::keyClick(&draw.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(draw), lines);
    QVERIFY(control<forms::CheckBox>(draw, "Check1").isChecked());
    QCOMPARE(sorted(poolInPlay(draw)), pool);

    QStringList drawn;
    for (qsizetype i = 0; i < pool.size(); ++i) {
        m_numbers.numbers.push_back(0.0);
        play(draw, u"start tick stop");
        const QString line = draw.List1().List(draw.List1().ListCount() - 1);
        QCOMPARE(line.section(QChar(0xFF1A), 0, 0).toInt(), lines.size() + i + 1);
        drawn << line.section(QChar(0xFF1A), 1);
    }
    QCOMPARE(sorted(drawn), pool);
    QVERIFY(m_boxes.calls().empty());
    play(draw, u"start tick");
    QCOMPARE(m_boxes.calls().size(), std::size_t{1});
    QVERIFY(m_boxes.calls().front() == kAllDrawnBox);
}

// A tick of the run under way picked from the pool before the winners left
// it: stop waits for the next tick, which picks from what is left.
void ResultsBackTest::restoreWhileRollingWaitsForTheNextTick()
{
    form2 &draw = open(QStringLiteral("甲\r\n乙\r\n丙"));
    play(draw, u"option");
    m_numbers.numbers = {0.0, 0.0};
    play(draw, u"start tick stop start tick stop"); // 甲, then 丙
    const QStringList lines = resultLines(draw);
    QCOMPARE(lines, (QStringList{resultLine(1, QStringLiteral("甲")), resultLine(2, QStringLiteral("丙"))}));
    play(draw, u"clear");

    m_numbers.numbers.insert(m_numbers.numbers.end(), {0.0, 0.0});
    play(draw, u"start tick"); // 甲 on display, from the full pool
    QVERIFY(draw.Command2().isEnabled());
    QTest::keyClick(&draw.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(draw), lines);
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(!draw.Command2().isEnabled());
    play(draw, u"stop");
    QCOMPARE(draw.List1().ListCount(), 2);

    play(draw, u"tick stop");
    QCOMPARE(resultLines(draw).last(), resultLine(3, QStringLiteral("乙")));
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(ResultsBackTest)
#include "results_back_test.moc"
