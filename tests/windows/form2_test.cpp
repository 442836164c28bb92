/*
 * Drives the draw window through its buttons, check box, timer ticks and list clicks. It checks
 * the window's layout, fonts, enabled states, committed result lines and message boxes. Each test
 * opens the window from the main window with candidate lines joined by CRLF, and takes its random
 * numbers in order from m_script, one per tick, so the shown candidate is predictable. The
 * expectations fit an index of floor(r × candidates left): with three candidates 0.5 gives 1.5, so
 * the second. m_boxes records every message box, and cleanup fails any test that showed a box
 * other than the all-drawn notice.
 */
#include "draw/random.h"
#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace test_support;

namespace {

// The largest r the program's sequence can yield.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

// Each helper looks a control up by the object name passed to control, so a test reads as
// list1(draw) rather than repeating the name.
forms::ListBox &list1(const form2 &draw)
{
    return control<forms::ListBox>(draw, "List1");
}
forms::CommandButton &start(const form2 &draw)
{
    return control<forms::CommandButton>(draw, "Command1");
}
forms::CommandButton &stop(const form2 &draw)
{
    return control<forms::CommandButton>(draw, "Command2");
}
forms::Label &display(const form2 &draw)
{
    return control<forms::Label>(draw, "Label1");
}
forms::CheckBox &option(const form2 &draw)
{
    return control<forms::CheckBox>(draw, "Check1");
}
forms::SingleLineTextBox &text1(const form2 &draw)
{
    return control<forms::SingleLineTextBox>(draw, "Text1");
}

} // namespace

// Each private slot is a Qt Test case, run in declaration order; a slot ending in _data supplies
// the rows for the slot of the same name, and cleanup runs after every case and every row.
class Form2Test : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void initialStateMatchesDefinition();
    void controlGeometry_data();
    void controlGeometry();
    void fonts_data();
    void fonts();

    void stateTable_data();
    void stateTable();
    void stopsCommitTheDisplayedCandidate();
    void clickingAnEarlierLineShowsIt();
    void backAndCloseUnloadAndReopenFresh_data();
    void backAndCloseUnloadAndReopenFresh();

    void allDrawnOnTickAndAgainOnStop();
    void allDrawnOverTheStageOnOneScreen();
    void noRepetitionDrawsEachCandidateOnce_data();
    void noRepetitionDrawsEachCandidateOnce();
    void optionChangeWhileRollingSwitchesMode();
    void clearReloadsTheEditedMainList();
    void emptyCandidateList_data();
    void emptyCandidateList();
    void longCandidateGrowsDisplayAndShrinksBack();
    void realTimerTicks();

private:
    // Opens the draw window from the main window's draw command, with its
    // random numbers taken from m_script.
    form2 &openDraw(const QString &candidates)
    {
        form2 &draw = openDrawWith(candidates);
        // Feeding comes after opening because it needs the window that openDrawWith returns; tests
        // fill m_script.numbers after this call, and m_script.taken still counts the ticks that
        // read them.
        m_script.feed(draw);
        return draw;
    }
    int notices() const
    {
        // Counts only the all-drawn notices; tests compare it with the total number of calls to
        // show that no other box appeared.
        return static_cast<int>(std::count(m_boxes.calls().begin(), m_boxes.calls().end(), kAllDrawnBox));
    }

    // Numbers handed out one per tick; tests compare taken with numbers.size() to prove every
    // scripted number was used and none beyond.
    NumberScript m_script;
    // Optional hook a test sets to observe state at the moment a box appears, such as whether the
    // timer is still running.
    std::function<void(const forms::MessageBoxCall &)> m_onShown;
    // Declared after m_onShown, so the function it forwards to is built before it and destroyed
    // after it.
    forms::Interception m_boxes{[this](const forms::MessageBoxCall &call) {
        if (m_onShown)
            m_onShown(call);
    }};
};

void Form2Test::cleanup()
{
    m_onShown = nullptr; // it may refer to the finished test's locals
    // Windows are reset before the calls are copied, so any box raised while they close is still
    // checked below.
    resetWindows();
    m_script.clear();
    // Copied before clear() so the checks below still see this test's boxes once the record is
    // emptied for the next test.
    const std::vector<forms::MessageBoxCall> shown = m_boxes.calls();
    m_boxes.clear();
    // The all-drawn notice is the only box the draw window may show; a
    // runtime error would be a Critical box.
    for (const forms::MessageBoxCall &call : shown)
        QVERIFY2(call == kAllDrawnBox, qPrintable(QStringLiteral("unexpected box: ") + call.text));
}

void Form2Test::initialStateMatchesDefinition()
{
    Form1 &main = shownMain();
    // CRLF separates candidates, giving the two entries checked at the end of this test.
    main.Text2().setText(QStringLiteral("甲\r\n乙"));

    form2 &draw = instances::form2(); // loaded, not shown yet
    // 3975 twips is the list's defined height before any resize; after showing it becomes 5280,
    // the client height, which is 352 pixels at 15 twips each.
    QCOMPARE(list1(draw).Height(), 3975.0F);

    QCOMPARE(test_support::openDraw(main), &draw);
    QVERIFY(draw.isVisible());
    QCOMPARE(list1(draw).Height(), 5280.0F); // the first resize fits it to the client height

    QCOMPARE(draw.windowTitle(), QStringLiteral("滚动吧"));
    QCOMPARE(draw.ScaleWidth(), 11025.0F);
    QCOMPARE(draw.ScaleHeight(), 5280.0F);
    // 735 × 352 pixels is 11025 × 5280 twips divided by 15; equal minimum and maximum sizes fix
    // the border.
    QCOMPARE(draw.size(), QSize(735, 352));
    QCOMPARE(draw.minimumSize(), draw.size());
    QCOMPARE(draw.maximumSize(), draw.size());
    QVERIFY(draw.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(draw.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(draw.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(draw.isWindow());
    QCOMPARE(draw.parentWidget(), &main);
    QVERIFY(!draw.Icon().isNull());
    // An equal cacheKey shows the draw window uses the same icon data as the main window.
    QCOMPARE(draw.Icon().cacheKey(), main.Icon().cacheKey());

    const auto &timer = control<QTimer>(draw, "Timer1");
    QCOMPARE(&timer, &draw.Timer1());
    // 50 ms per tick, and the timer stays idle until the start command.
    QCOMPARE(timer.interval(), 50);
    QVERIFY(!timer.isActive());

    QCOMPARE(start(draw).text(), QStringLiteral("开始滚动"));
    QCOMPARE(stop(draw).text(), QStringLiteral("停止滚动"));
    QCOMPARE(control<QPushButton>(draw, "Command3").text(), QStringLiteral("<-返回"));
    QCOMPARE(control<QPushButton>(draw, "Command4").text(), QStringLiteral("<-清空"));
    QCOMPARE(option(draw).text(), QStringLiteral("结果不重复"));
    QCOMPARE(option(draw).Value(), 0);
    QCOMPARE(list1(draw).ListCount(), 0);
    QVERIFY(text1(draw).Text().isEmpty());

    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    // Every other control starts enabled; only the stop command waits for a tick.
    for (const char *name : {"Command3", "Command4", "Check1", "List1", "Text1"})
        QVERIFY2(control<QWidget>(draw, name).isEnabled(), name);

    // The display sizes itself to its caption from its defined corner.
    const forms::Label &label = display(draw);
    QCOMPARE(label.Caption(), kUnknown);
    QCOMPARE(label.Left(), 4680.0F);
    QCOMPARE(label.Top(), 2520.0F);
    // 4680 and 2520 twips divided by 15 give the 312 and 168 pixel corner.
    QCOMPARE(label.geometry().topLeft(), QPoint(312, 168));
    QCOMPARE(label.geometry().size(), label.sizeHint());

    // Text1 looks like a button face rather than an input field.
    const QPalette colours = text1(draw).palette();
    QCOMPARE(colours.color(QPalette::Base), draw.palette().color(QPalette::Button));
    QCOMPARE(colours.color(QPalette::Text), draw.palette().color(QPalette::ButtonText));

    QCOMPARE(toList(draw.state().allEntries()), (QStringList{"甲", "乙"}));
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙"}));
    // resultNo is the number the next committed line will carry, starting at 1.
    QCOMPARE(draw.state().resultNo(), 1);
    QVERIFY(m_boxes.calls().empty());
}

// Each row is named after its control.
void Form2Test::controlGeometry_data()
{
    QTest::addColumn<Twips>("place");

    // Left, top, width and height in twips; List1 spans the full 5280-twip client height.
    QTest::newRow("List1") << Twips{0, 0, 4575, 5280};
    QTest::newRow("Command1") << Twips{4680, 1200, 2295, 735};
    QTest::newRow("Command2") << Twips{7920, 1200, 2295, 735};
    QTest::newRow("Command3") << Twips{7920, 120, 2295, 615};
    QTest::newRow("Command4") << Twips{4680, 120, 2295, 615};
    QTest::newRow("Check1") << Twips{4800, 840, 1575, 255};
    QTest::newRow("Text1") << Twips{4680, 4200, 5895, 750};
}

void Form2Test::controlGeometry()
{
    QFETCH(Twips, place);
    // The data tag doubles as the object name, so a row named differently from its control fails
    // the lookup.
    const char *const name = QTest::currentDataTag();

    const form2 &draw = openDraw(QStringLiteral("甲"));
    QCOMPARE(twips(draw, name), place);
    // Every value is a whole number of pixels at 15 twips each.
    QCOMPARE(control(draw, name).geometry(),
             QRect(int(place.left / 15), int(place.top / 15), int(place.width / 15), int(place.height / 15)));
}

// Each row is named after its control.
void Form2Test::fonts_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");

    QTest::newRow("List1") << 21.75 << false;
    QTest::newRow("Command1") << 15.75 << false;
    QTest::newRow("Command2") << 15.75 << false;
    QTest::newRow("Command3") << 15.75 << false;
    QTest::newRow("Command4") << 15.75 << false;
    QTest::newRow("Label1") << qreal(42) << true;
    // Text1 takes the largest size up to 42 pt that its box shows whole:
    // text1_fit_test.
}

void Form2Test::fonts()
{
    QFETCH(qreal, points);
    QFETCH(bool, bold);

    const form2 &draw = openDraw(QStringLiteral("甲"));
    // The tag names the control, as in controlGeometry.
    const QFont font = control(draw, QTest::currentDataTag()).font();
    QCOMPARE(font.family(), QStringLiteral("宋体"));
    QCOMPARE(font.pointSizeF(), points);
    // The weight must be exactly Bold or Normal, so a font set to any other weight fails.
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    // Debian has no 宋体: the Simplified Chinese Song face stands in.
    const QFontInfo resolved(font);
    QCOMPARE(resolved.family(), QStringLiteral("Noto Serif CJK SC"));
    QCOMPARE(resolved.bold(), bold);
}

void Form2Test::stateTable_data()
{
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("stopEnabled");
    // allDrawnNotices counts the all-drawn boxes, and the test also requires it to equal the total
    // box count.
    QTest::addColumn<int>("allDrawnNotices");

    const QString two = QStringLiteral("甲\r\n乙");
    const QString one = QStringLiteral("甲");
    // drawnOut turns on no repetition with one candidate, draws it, then starts and ticks on an
    // empty pool.
    const QString drawnOut = QStringLiteral("option start tick stop start tick");

    // Every row plays its actions on a fresh window; across the rows stop becomes enabled only
    // after a tick, and start is disabled while the timer rolls.
    QTest::newRow("loaded") << two << QString() << false << true << false << 0;
    QTest::newRow("started") << two << QStringLiteral("start") << true << false << false << 0;
    QTest::newRow("first tick") << two << QStringLiteral("start tick") << true << false << true << 0;
    QTest::newRow("stopped") << two << QStringLiteral("start tick stop") << false << true << false << 0;
    QTest::newRow("restarted") << two << QStringLiteral("start tick stop start") << true << false << false << 0;
    QTest::newRow("clear when idle") << two << QStringLiteral("clear") << false << true << false << 0;
    QTest::newRow("clear when stopped") << two << QStringLiteral("start tick stop clear") << false << true << false
                                        << 0;
    // The timer keeps rolling; the stop command waits for the next tick.
    QTest::newRow("clear while rolling") << two << QStringLiteral("start tick clear") << true << true << false << 0;
    QTest::newRow("tick after clear while rolling")
        << two << QStringLiteral("start tick clear tick") << true << true << true << 0;
    QTest::newRow("option when idle") << two << QStringLiteral("option") << false << true << false << 0;
    QTest::newRow("option while rolling") << two << QStringLiteral("start tick option") << true << true << false << 0;
    QTest::newRow("option back while rolling")
        << two << QStringLiteral("option start tick option tick") << true << true << true << 0;
    // The tick on the empty pool stops the timer and shows the notice, yet leaves stop enabled, so
    // a further stop shows it a second time.
    QTest::newRow("drawn out") << one << drawnOut << false << false << true << 1;
    QTest::newRow("stop when drawn out") << one << drawnOut + QStringLiteral(" stop") << false << true << false << 2;
    // Clear refills the pool from the main window, so start returns without a new notice.
    QTest::newRow("clear when drawn out") << one << drawnOut + QStringLiteral(" clear") << false << true << false << 1;
    // Switching back to repetition restores the pool as well, so the next tick draws again without
    // a notice.
    QTest::newRow("option when drawn out, then start")
        << one << drawnOut + QStringLiteral(" option start tick") << true << false << true << 1;
}

void Form2Test::stateTable()
{
    QFETCH(QString, candidates);
    QFETCH(QString, actions);
    QFETCH(bool, rolling);
    QFETCH(bool, startEnabled);
    QFETCH(bool, stopEnabled);
    QFETCH(int, allDrawnNotices);

    form2 &draw = openDraw(candidates);
    // A fixed 0.0 always picks the first candidate left, so the rows depend only on whether the
    // pool is empty, not on the script.
    draw.setRandomSource([] { return 0.0; });
    play(draw, actions);
    QCOMPARE(draw.Timer1().isActive(), rolling);
    QCOMPARE(start(draw).isEnabled(), startEnabled);
    QCOMPARE(stop(draw).isEnabled(), stopEnabled);
    QCOMPARE(notices(), allDrawnNotices);
    QCOMPARE(int(m_boxes.calls().size()), allDrawnNotices);
}

void Form2Test::stopsCommitTheDisplayedCandidate()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    // Waiting for activation makes the focus checks after each stop test real application focus,
    // not only the window's focus widget.
    QVERIFY(QTest::qWaitForWindowActive(&draw));
    // One number per tick: round one takes 0.0 (甲); round two ticks twice and its second number,
    // 0.5 of three, gives index 1 (乙); the largest r then gives 丙, and 0.0 gives 甲.
    m_script.numbers = {0.0, kJustBelowOne, 0.5, kJustBelowOne, 0.0};

    struct Round
    {
        const char16_t *actions;
        QString shown;
    };
    // Repetition allowed: 甲 comes again in the last round.
    const Round rounds[] = {
        {u"start tick", "甲"},
        {u"start tick tick", "乙"},
        {u"start tick", "丙"},
        {u"start tick", "甲"},
    };
    QStringList expected;
    for (const Round &round : rounds) {
        play(draw, round.actions);
        QCOMPARE(display(draw).Caption(), round.shown);
        // Focus is moved away first, so the check after stop shows that stop itself hands focus to
        // the start command.
        list1(draw).setFocus();

        play(draw, u"stop");
        // Each line carries its position in the list, so the expected number is the count of
        // earlier lines plus one.
        expected << resultLine(expected.size() + 1, round.shown);
        QCOMPARE(resultLines(draw), expected);
        QCOMPARE(list1(draw).ListIndex(), int(expected.size()) - 1);
        QCOMPARE(text1(draw).Text(), expected.last());
        QCOMPARE(display(draw).Caption(), round.shown);
        // resultNo stays one ahead of the committed lines.
        QCOMPARE(draw.state().resultNo(), int(expected.size()) + 1);
        QCOMPARE(draw.focusWidget(), &start(draw));
        QCOMPARE(QApplication::focusWidget(), &start(draw));
        QVERIFY(!draw.Timer1().isActive());
    }
    // With repetition allowed the pool keeps all three candidates after every commit.
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::clickingAnEarlierLineShowsIt()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    // 0.0, 0.5 and the largest r pick indexes 0, 1 and 2 of three.
    m_script.numbers = {0.0, 0.5, kJustBelowOne};
    play(draw, u"start tick stop start tick stop start tick stop");
    QCOMPARE(resultLines(draw), (QStringList{"1：甲", "2：乙", "3：丙"}));

    // A click selects the line and copies its text into Text1.
    clickLine(list1(draw), 0);
    QCOMPARE(list1(draw).ListIndex(), 0);
    QCOMPARE(text1(draw).Text(), QStringLiteral("1：甲"));
    clickLine(list1(draw), 1);
    QCOMPARE(text1(draw).Text(), QStringLiteral("2：乙"));
    // A click on the line already selected shows it again over an edit.
    text1(draw).setText(QStringLiteral("edited"));
    clickLine(list1(draw), 1);
    QCOMPARE(text1(draw).Text(), QStringLiteral("2：乙"));
    QCOMPARE(resultLines(draw).size(), 3);
}

void Form2Test::backAndCloseUnloadAndReopenFresh_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<bool>("whileRolling");

    QTest::newRow("back command") << false << false;
    QTest::newRow("back command while rolling") << false << true;
    QTest::newRow("close box") << true << false;
    QTest::newRow("close box while rolling") << true << true;
}

void Form2Test::backAndCloseUnloadAndReopenFresh()
{
    QFETCH(bool, byCloseBox);
    QFETCH(bool, whileRolling);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    // option turns on no repetition before the first draw, so 甲 leaves the pool; the second 0.0 is
    // taken only by the rolling rows.
    m_script.numbers = {0.0, 0.0};
    play(draw, u"option start tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    if (whileRolling)
        play(draw, u"start tick");

    Form1 &main = instances::Form1();
    main.hide(); // so that showing it again is seen
    // QPointer watches the old window, so its deletion after the unload can be seen.
    QPointer<form2> old = &draw;
    if (byCloseBox)
        QVERIFY(draw.close());
    else
        play(draw, u"back");
    QVERIFY(main.isVisible());
    // The registry forgets the window at once, but the object survives until flushUnloads runs the
    // deferred deletions.
    QVERIFY(!instances::loadedform2());
    QVERIFY(!old->isVisible());
    flushUnloads();
    QVERIFY(old.isNull());

    // New candidates show that the reopened window reads the main list afresh and keeps nothing of
    // the old window.
    main.Text2().setText(QStringLiteral("丙\r\n丁\r\n戊"));
    form2 *const fresh = test_support::openDraw(main);
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->parentWidget(), &main);
    QCOMPARE(list1(*fresh).ListCount(), 0);
    QCOMPARE(fresh->state().resultNo(), 1);
    QCOMPARE(toList(fresh->state().allEntries()), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(poolInPlay(*fresh), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(option(*fresh).Value(), 0);
    QCOMPARE(display(*fresh).Caption(), kUnknown);
    QVERIFY(text1(*fresh).Text().isEmpty());
    QVERIFY(!fresh->Timer1().isActive());
    QVERIFY(start(*fresh).isEnabled());
    QVERIFY(!stop(*fresh).isEnabled());

    // 0.0 picks the first of the new candidates.
    fresh->setRandomSource([] { return 0.0; });
    play(*fresh, u"start tick stop");
    QCOMPARE(resultLines(*fresh), QStringList{"1：丙"});
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::allDrawnOnTickAndAgainOnStop()
{
    form2 &draw = openDraw(QStringLiteral("甲"));
    // With one candidate any r maps to index 0: 0.3 × 1 floors to 0.
    m_script.numbers = {0.3};
    std::vector<bool> timerWhileShown;
    // Records whether the timer was still running as each box appears.
    m_onShown = [&](const forms::MessageBoxCall &) { timerWhileShown.push_back(draw.Timer1().isActive()); };

    play(draw, u"option start tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    // lastIndex -1 marks the no-repetition pool as empty after its only entry was drawn.
    QCOMPARE(draw.state().lastIndex(), -1);

    // This tick finds the pool empty: it takes no number, stops the timer and shows the notice,
    // but leaves stop enabled.
    play(draw, u"start tick");
    QCOMPARE(notices(), 1);
    QCOMPARE(timerWhileShown, std::vector<bool>{false}); // stopped before the box appears
    QVERIFY(!start(draw).isEnabled());
    QVERIFY(stop(draw).isEnabled());

    // A stop on the empty pool shows the notice again instead of committing.
    play(draw, u"stop");
    QCOMPARE(notices(), 2);
    QCOMPARE(int(m_boxes.calls().size()), 2);
    QCOMPARE(timerWhileShown, (std::vector<bool>{false, false}));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    // Nothing committed, nothing lost.
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    QCOMPARE(display(draw).Caption(), QStringLiteral("甲"));
    QCOMPARE(draw.state().resultNo(), 2);
    QCOMPARE(m_script.taken, m_script.numbers.size());
}

void Form2Test::noRepetitionDrawsEachCandidateOnce_data()
{
    QTest::addColumn<QList<double>>("picks");
    QTest::addColumn<QStringList>("expected");

    // Candidates 甲 乙 甲 丁: the two 甲 are separate candidates. Each round
    // ticks 0.25 first; the last tick of a round decides.
    QTest::newRow("highest first") << QList<double>{kJustBelowOne, 0.0, kJustBelowOne, 0.0}
                                   << QStringList{"1：丁", "2：甲", "3：乙", "4：甲"};
    // Pool 甲 乙 甲 丁: 0.0 draws 甲 and 丁 takes its slot, giving 丁 乙 甲; 0.0 then draws 丁, leaving 甲 乙;
    // then come 甲 and 乙. The expected orders fit a pool where the last entry fills the drawn one's
    // place.
    QTest::newRow("lowest first") << QList<double>{0.0, 0.0, 0.0, 0.0}
                                  << QStringList{"1：甲", "2：丁", "3：甲", "4：乙"};
    // 0.5 of four is index 2, the second 甲, leaving 甲 乙 丁; the largest r takes 丁; 0.5 of two takes
    // 乙; the last 甲 remains.
    QTest::newRow("middle first") << QList<double>{0.5, kJustBelowOne, 0.5, kJustBelowOne}
                                  << QStringList{"1：甲", "2：丁", "3：乙", "4：甲"};
}

void Form2Test::noRepetitionDrawsEachCandidateOnce()
{
    QFETCH(QList<double>, picks);
    QFETCH(QStringList, expected);

    const QStringList candidates{"甲", "乙", "甲", "丁"};
    form2 &draw = openDraw(candidates.join(QStringLiteral("\r\n")));
    for (const double r : picks)
        m_script.numbers.insert(m_script.numbers.end(), {0.25, r});
    play(draw, u"option");
    QCOMPARE(option(draw).Value(), 1);

    QStringList drawn;
    for (qsizetype round = 0; round < picks.size(); ++round) {
        play(draw, u"start tick tick");
        // mid(2) drops the digit and the full-width colon, which holds while fewer than ten lines
        // are drawn.
        const QString candidate = expected[round].mid(2);
        QCOMPARE(display(draw).Caption(), candidate);
        // pickIndex points into the pool at the candidate on display.
        QCOMPARE(forms::toQString(draw.state().pool().at(std::size_t(draw.state().pickIndex()))), candidate);

        play(draw, u"stop");
        QCOMPARE(resultLines(draw), expected.first(round + 1));
        QCOMPARE(text1(draw).Text(), expected[round]);
        QCOMPARE(list1(draw).ListIndex(), int(round));
        // After round 0 the four-entry pool holds three, so lastIndex is 4 − 0 − 2 = 2, the
        // highest index left.
        QCOMPARE(draw.state().lastIndex(), int(candidates.size() - round) - 2);
        drawn << candidate;
        // What is left in play is exactly what has not been drawn.
        QStringList left = poolInPlay(draw) + drawn;
        QStringList all = candidates;
        left.sort();
        all.sort();
        QCOMPARE(left, all);
    }
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QVERIFY(m_boxes.calls().empty());

    // All four are drawn, so this tick finds the pool empty and stops the timer.
    play(draw, u"start tick");
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(notices(), 1);
    QCOMPARE(m_script.taken, m_script.numbers.size()); // no number taken once drawn out
    QCOMPARE(resultLines(draw), expected);
}

// With one screen the operator and the room look at the stage: it says
// that all are drawn in its own large notice, and no small box covers it,
// however often the remote asks again.
void Form2Test::allDrawnOverTheStageOnOneScreen()
{
    // Requires exactly one screen, the case this test is about.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    form2 &draw = openDraw(QStringLiteral("甲"));
    // Turns on no repetition, so after one draw the single candidate is gone.
    control<forms::CheckBox>(draw, "Check1").click();
    draw.openStage();
    Stage *const stage = draw.stage();
    QVERIFY(stage);
    // 0.5 of one candidate is index 0, 甲.
    m_script.numbers = {0.5};
    play(draw, u"start tick stop");
    for (int press = 0; press < 3; ++press) {
        // Each press is followed by a tick that finds the pool empty, and the timer ends stopped
        // every time.
        draw.remoteNext();
        tick(draw);
        QVERIFY(!draw.Timer1().isActive());
        stage->grab(); // what it shows is read as it paints
        QCOMPARE(stage->shown().notice, form2::allDrawnText());
    }
    draw.remoteNext(); // stop, after the tick that found the pool empty
    // No box appeared during the presses; the stage showed the notice instead.
    QCOMPARE(notices(), 0);
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    // The same stage window survives the presses.
    QCOMPARE(draw.stage(), stage);

    // Off the stage, the window says it with its box again.
    draw.leaveStage();
    play(draw, u"start tick");
    QCOMPARE(notices(), 1);
}

void Form2Test::optionChangeWhileRollingSwitchesMode()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    // 0.0 commits 甲; 0.5 shows 乙; 0.0 picks 甲 again after the switch; 0.0 shows 丙 from 丙 乙; the
    // largest r picks 丙 after the switch back.
    m_script.numbers = {0.0, 0.5, 0.0, 0.0, kJustBelowOne};

    play(draw, u"start tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    play(draw, u"start tick");
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    // Switching mode clears the results and reloads the pool but leaves the timer running; stop
    // stays disabled until the next tick.
    play(draw, u"option");
    QCOMPARE(option(draw).Value(), 1);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.state().resultNo(), 1);
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    tick(draw);
    QVERIFY(stop(draw).isEnabled());
    play(draw, u"stop");
    QCOMPARE(resultLines(draw), QStringList{"1：甲"});
    QCOMPARE(poolInPlay(draw), (QStringList{"丙", "乙"})); // taken out: now without repetition

    // And back, still rolling: the pool is whole again.
    play(draw, u"start tick option");
    QCOMPARE(option(draw).Value(), 0);
    QVERIFY(draw.Timer1().isActive());
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    play(draw, u"tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：丙"});
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::clearReloadsTheEditedMainList()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    // The largest r picks 乙 of two; after the reload 0.0 picks 丙.
    m_script.numbers = {kJustBelowOne, 0.0};
    play(draw, u"start tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：乙"});

    // The open window keeps its candidates until it reloads.
    instances::Form1().Text2().setText(QStringLiteral("丙\r\n丁\r\n戊"));
    QCOMPARE(toList(draw.state().allEntries()), (QStringList{"甲", "乙"}));

    play(draw, u"clear");
    QCOMPARE(toList(draw.state().allEntries()), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(poolInPlay(draw), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.state().resultNo(), 1);
    // Clear leaves the display on the last candidate shown.
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());

    play(draw, u"start tick stop");
    QCOMPARE(resultLines(draw), QStringList{"1：丙"});
    QCOMPARE(text1(draw).Text(), QStringLiteral("1：丙"));
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::emptyCandidateList_data()
{
    QTest::addColumn<QString>("reload");
    QTest::addColumn<bool>("whileRolling");

    QTest::newRow("clear, repetition") << QStringLiteral("clear") << false;
    QTest::newRow("clear while rolling") << QStringLiteral("clear") << true;
    QTest::newRow("option change, no repetition") << QStringLiteral("option") << false;
    QTest::newRow("option change while rolling") << QStringLiteral("option") << true;
}

void Form2Test::emptyCandidateList()
{
    QFETCH(QString, reload);
    QFETCH(bool, whileRolling);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    // The largest r shows 乙; no further number is taken, because the reloaded pool is empty.
    m_script.numbers = {kJustBelowOne};
    std::vector<bool> timerWhileShown;
    m_onShown = [&](const forms::MessageBoxCall &) { timerWhileShown.push_back(draw.Timer1().isActive()); };

    play(draw, u"start tick");
    if (!whileRolling)
        play(draw, u"stop");
    // An empty main list makes both reload paths produce no entries.
    instances::Form1().Text2().setText(QString());
    // Either action reloads from the main window, as the empty allEntries below shows.
    play(draw, reload);

    QVERIFY(m_boxes.calls().empty());
    QVERIFY(draw.state().allEntries().empty());
    QCOMPARE(draw.state().lastIndex(), -1);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.state().resultNo(), 1);
    QCOMPARE(draw.Timer1().isActive(), whileRolling);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    if (!whileRolling)
        play(draw, u"start");
    // The tick on the empty pool stops the timer before the notice appears, as timerWhileShown
    // records.
    tick(draw);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(notices(), 1);
    QCOMPARE(timerWhileShown, std::vector<bool>{false});
    QVERIFY(stop(draw).isEnabled());

    play(draw, u"stop");
    QCOMPARE(notices(), 2);
    QCOMPARE(int(m_boxes.calls().size()), 2);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    QCOMPARE(m_script.taken, m_script.numbers.size());
}

void Form2Test::longCandidateGrowsDisplayAndShrinksBack()
{
    // Thirty wide characters make the caption wider than the space to the right of the label's
    // corner.
    const QString longName(30, QChar(u'长'));
    form2 &draw = openDraw(QStringLiteral("乙\r\n") + longName);
    // The largest r picks the long name at index 1; 0.0 then picks 乙.
    m_script.numbers = {kJustBelowOne, 0.0};
    const forms::Label &label = display(draw);

    play(draw, u"start tick");
    QCOMPARE(label.Caption(), longName);
    QCOMPARE(label.geometry().size(), label.sizeHint());
    QVERIFY(label.geometry().right() >= draw.width());
    QCOMPARE(label.Left(), 4680.0F);
    QCOMPARE(label.Top(), 2520.0F);
    // Width is reported in twips, at 15 per pixel of the grown geometry.
    QCOMPARE(label.Width(), float(label.width() * 15));
    // The label grows only to the right: its left stays at 4680 twips, which is 312 pixels.
    QCOMPARE(label.geometry().left(), 312);

    tick(draw);
    QCOMPARE(label.Caption(), QStringLiteral("乙"));
    QCOMPARE(label.geometry().size(), label.sizeHint());
    QVERIFY(label.geometry().right() < draw.width());
    QCOMPARE(label.Left(), 4680.0F);
    QCOMPARE(label.geometry().left(), 312);
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::realTimerTicks()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    // Uses the program's shared generator instead of the script, so the shown candidate is checked
    // only for membership.
    draw.setRandomSource([] { return instances::random().next(); });

    play(draw, u"start");
    QVERIFY(draw.Timer1().isActive());
    // Only a tick enables the stop command.
    QTRY_VERIFY_WITH_TIMEOUT(stop(draw).isEnabled(), 10000);
    const QString shown = display(draw).Caption();
    QVERIFY2(QStringList({"甲", "乙", "丙"}).contains(shown), qPrintable(shown));

    play(draw, u"stop");
    QVERIFY(!draw.Timer1().isActive());
    // Ticks may have gone on until the stop: what is committed is what is on display.
    const QString committed = display(draw).Caption();
    QVERIFY2(QStringList({"甲", "乙", "丙"}).contains(committed), qPrintable(committed));
    QCOMPARE(resultLines(draw), QStringList{resultLine(1, committed)});
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(Form2Test)
#include "form2_test.moc"
