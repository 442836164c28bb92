// Results thrown away come back: the draw window keeps the last lines it
// threw away, by back, by closing, by clear or by a change of the option,
// past its own unloading, and Ctrl+Z or List1's context menu brings them
// back into an empty List1, numbered on from there; with the option on,
// their winners are not drawn again.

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
    void laterDiscardReplacesTheSet();
    void nothingWhileListHasLinesOrNothingKept_data();
    void nothingWhileListHasLinesOrNothingKept();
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
    QTest::addColumn<QString>("discard");
    QTest::addColumn<QString>("restore");
    // back, close: the window is unloaded and opened again; clear, option:
    // it stays.
    for (const char *discard : {"back", "close", "clear", "option"}) {
        for (const char *restore : {"Ctrl+Z on List1", "Ctrl+Z on start", "Ctrl+Z on the option", "menu"})
            QTest::addRow("%s, %s", discard, restore) << QString::fromLatin1(discard) << QString::fromLatin1(restore);
    }
}

void ResultsBackTest::discardThenRestore()
{
    QFETCH(QString, discard);
    QFETCH(QString, restore);

    form2 *draw = &open(QStringLiteral("甲\r\n乙\r\n丙\r\n丁"));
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
    const bool option = discard == u"option";
    QCOMPARE(control<forms::CheckBox>(*draw, "Check1").isChecked(), option);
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
    QCOMPARE(control<forms::CheckBox>(*draw, "Check1").isChecked(), option);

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

void ResultsBackTest::laterDiscardReplacesTheSet()
{
    form2 &draw = open(QStringLiteral("甲\r\n乙\r\n丙"));
    drawResults(draw, 3);
    play(draw, u"clear");
    drawResults(draw, 1);
    const QStringList later = resultLines(draw);
    play(draw, u"option");

    QTest::keyClick(&draw.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(draw), later);
    QCOMPARE(draw.state().resultNo(), 2);

    // Brought back and thrown away again, with one more: the set has both.
    drawResults(draw, 1);
    const QStringList both = resultLines(draw);
    QCOMPARE(both.size(), 2);
    play(draw, u"back");
    form2 &again = reopen();
    QTest::keyClick(&again.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(again), both);
}

void ResultsBackTest::nothingWhileListHasLinesOrNothingKept_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("lines");
    QTest::newRow("lines in the list, a set kept") << true << 1;
    QTest::newRow("lines in the list, nothing kept") << false << 2;
    QTest::newRow("empty list, nothing kept") << false << 0;
}

void ResultsBackTest::nothingWhileListHasLinesOrNothingKept()
{
    QFETCH(bool, kept);
    QFETCH(int, lines);
    form2 &draw = open(QStringLiteral("甲\r\n乙\r\n丙"));
    if (kept) {
        drawResults(draw, 2);
        play(draw, u"clear");
    }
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
    // One r per result, drawn with repetition: r = i / n draws entry i.
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<QString>("listAfter");
    QTest::addColumn<QStringList>("pool");

    const QString fourWithTwins = QStringLiteral("甲\r\n乙\r\n甲\r\n丙");
    QTest::newRow("one of two copies") << fourWithTwins << QList<double>{0.0} << fourWithTwins
                                       << QStringList{"丙", "乙", "甲"};
    QTest::newRow("both copies") << fourWithTwins << QList<double>{0.0, 0.5} << fourWithTwins
                                 << QStringList{"丙", "乙"};
    QTest::newRow("drawn twice, listed once")
        << fourWithTwins << QList<double>{0.25, 0.25} << QStringLiteral("甲\r\n乙\r\n丙") << QStringList{"丙", "甲"};
    QTest::newRow("winner no longer listed")
        << fourWithTwins << QList<double>{0.25} << QStringLiteral("甲\r\n丙") << QStringList{"丙", "甲"};
    QTest::newRow("same name with spaces around")
        << fourWithTwins << QList<double>{0.75} << QStringLiteral("甲\r\n 丙\u3000\r\n乙") << QStringList{"乙", "甲"};
    QTest::newRow("every candidate") << QStringLiteral("甲\r\n乙") << QList<double>{0.0, 0.5}
                                     << QStringLiteral("乙\r\n甲") << QStringList{};
}

// Back with the winners, the list edited in the main window, the draw
// window opened again with the option on: what is left in the pool is drawn
// once each, and no winner that came back is drawn again.
void ResultsBackTest::winnersLeaveThePoolWithTheOption()
{
    QFETCH(QString, listBefore);
    QFETCH(QList<double>, numbers);
    QFETCH(QString, listAfter);
    QFETCH(QStringList, pool);

    form2 &first = open(listBefore);
    for (const double r : numbers) {
        m_numbers.numbers.push_back(r);
        play(first, u"start tick stop");
    }
    const QStringList lines = resultLines(first);
    play(first, u"back");
    instances::Form1().Text2().setText(listAfter);
    form2 &draw = reopen();
    play(draw, u"option");
    QTest::keyClick(&draw.List1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultLines(draw), lines);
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
