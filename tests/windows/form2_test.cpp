#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/handler.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/random.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString kAllDrawn = QStringLiteral("已经随机完所有数据");
const QString kUnknown = QStringLiteral("？？？？？？？");
// The largest r the program's sequence can yield.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

bool isAllDrawnNotice(const forms::MessageBoxCall &call)
{
    return call == forms::MessageBoxCall{kAllDrawn, forms::MsgBoxStyle::OkOnly, QStringLiteral("提示")};
}

using test_support::control;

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

using test_support::click;

void clickLine(const form2 &draw, int row)
{
    forms::ListBox &list = list1(draw);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

// Through the same boundary as the timer's own slot, so an exception shows
// up as the Critical box of a runtime error.
void tick(form2 &draw)
{
    forms::RunHandler([&draw] { draw.Timer1_Timer(); });
}

QStringList lines(const form2 &draw)
{
    QStringList result;
    const forms::ListBox &list = list1(draw);
    for (int i = 0; i < list.ListCount(); ++i)
        result << list.List(i);
    return result;
}

QStringList toList(const std::vector<std::u16string> &entries)
{
    QStringList result;
    for (const std::u16string &entry : entries)
        result << forms::ToQString(entry);
    return result;
}

// The pool positions still in play.
QStringList poolInPlay(const form2 &draw)
{
    const auto &pool = draw.State().Pool();
    return toList(std::vector<std::u16string>(pool.begin(), pool.begin() + (draw.State().LastIndex() + 1)));
}

void flushUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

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
        Form1 &main = instances::Form1();
        main.Show();
        main.Text2().setText(candidates);
        click(main, "Command2");
        form2 *const draw = instances::Loadedform2();
        if (!draw)
            qFatal("the draw command opened nothing");
        // Running past the script throws, which the handler boundary reports.
        draw->setRandomSource([this] { return m_script.at(m_drawn++); });
        return *draw;
    }
    int notices() const
    {
        return static_cast<int>(std::count_if(m_boxes.calls().begin(), m_boxes.calls().end(), isAllDrawnNotice));
    }

    std::vector<double> m_script;
    std::size_t m_drawn = 0;
    std::function<void(const forms::MessageBoxCall &)> m_onShown;
    forms::Interception m_boxes{[this](const forms::MessageBoxCall &call) {
        if (m_onShown)
            m_onShown(call);
    }};
};

void Form2Test::cleanup()
{
    m_onShown = nullptr; // it may refer to the finished test's locals
    instances::Reset();
    flushUnloads();
    m_script.clear();
    m_drawn = 0;
    const std::vector<forms::MessageBoxCall> shown = m_boxes.calls();
    m_boxes.clear();
    // The all-drawn notice is the only box the draw window may show; a
    // runtime error would be a Critical box.
    for (const forms::MessageBoxCall &call : shown)
        QVERIFY2(isAllDrawnNotice(call), qPrintable(QStringLiteral("unexpected box: ") + call.text));
}

void Form2Test::initialStateMatchesDefinition()
{
    Form1 &main = instances::Form1();
    main.Show();
    main.Text2().setText(QStringLiteral("甲\r\n乙"));

    form2 &draw = instances::form2(); // loaded, not shown yet
    QCOMPARE(list1(draw).Height(), 3975.0F);

    click(main, "Command2");
    QCOMPARE(instances::Loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QCOMPARE(list1(draw).Height(), 5280.0F); // the first resize fits it to the client height

    QCOMPARE(draw.windowTitle(), QStringLiteral("滚动吧"));
    QCOMPARE(draw.ScaleWidth(), 11025.0F);
    QCOMPARE(draw.ScaleHeight(), 5280.0F);
    QCOMPARE(draw.size(), QSize(735, 352));
    QCOMPARE(draw.minimumSize(), draw.size());
    QCOMPARE(draw.maximumSize(), draw.size());
    QVERIFY(draw.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(draw.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(draw.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(draw.isWindow());
    QCOMPARE(draw.parentWidget(), &main);
    QVERIFY(!draw.Icon().isNull());
    QCOMPARE(draw.Icon().cacheKey(), main.Icon().cacheKey());

    const auto &timer = control<QTimer>(draw, "Timer1");
    QCOMPARE(&timer, &draw.Timer1());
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
    for (const char *name : {"Command3", "Command4", "Check1", "List1", "Text1"})
        QVERIFY2(control<QWidget>(draw, name).isEnabled(), name);

    // The display sizes itself to its caption from its defined corner.
    const forms::Label &label = display(draw);
    QCOMPARE(label.Caption(), kUnknown);
    QCOMPARE(label.Left(), 4680.0F);
    QCOMPARE(label.Top(), 2520.0F);
    QCOMPARE(label.geometry().topLeft(), QPoint(312, 168));
    QCOMPARE(label.geometry().size(), label.sizeHint());

    // Text1 looks like a button face rather than an input field.
    const QPalette colours = text1(draw).palette();
    QCOMPARE(colours.color(QPalette::Base), draw.palette().color(QPalette::Button));
    QCOMPARE(colours.color(QPalette::Text), draw.palette().color(QPalette::ButtonText));

    QCOMPARE(toList(draw.State().AllEntries()), (QStringList{"甲", "乙"}));
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙"}));
    QCOMPARE(draw.State().ResultNo(), 1);
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("twips");

    QTest::newRow("List1") << QStringLiteral("List1") << QRectF(0, 0, 4575, 5280);
    QTest::newRow("Command1") << QStringLiteral("Command1") << QRectF(4680, 1200, 2295, 735);
    QTest::newRow("Command2") << QStringLiteral("Command2") << QRectF(7920, 1200, 2295, 735);
    QTest::newRow("Command3") << QStringLiteral("Command3") << QRectF(7920, 120, 2295, 615);
    QTest::newRow("Command4") << QStringLiteral("Command4") << QRectF(4680, 120, 2295, 615);
    QTest::newRow("Check1") << QStringLiteral("Check1") << QRectF(4800, 840, 1575, 255);
    QTest::newRow("Text1") << QStringLiteral("Text1") << QRectF(4680, 4200, 5895, 750);
}

void Form2Test::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRectF, twips);

    const form2 &draw = openDraw(QStringLiteral("甲"));
    auto *const widget = draw.findChild<QWidget *>(name);
    QVERIFY(widget);
    const auto *const extent = dynamic_cast<const forms::Extent *>(widget);
    QVERIFY(extent);
    QCOMPARE(extent->Left(), float(twips.left()));
    QCOMPARE(extent->Top(), float(twips.top()));
    QCOMPARE(extent->Width(), float(twips.width()));
    QCOMPARE(extent->Height(), float(twips.height()));
    // Every value is a whole number of pixels at 15 twips each.
    QCOMPARE(widget->geometry(),
             QRect(int(twips.left() / 15), int(twips.top() / 15), int(twips.width() / 15), int(twips.height() / 15)));
}

void Form2Test::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");

    QTest::newRow("List1") << QStringLiteral("List1") << 21.75 << false;
    QTest::newRow("Command1") << QStringLiteral("Command1") << 15.75 << false;
    QTest::newRow("Command2") << QStringLiteral("Command2") << 15.75 << false;
    QTest::newRow("Command3") << QStringLiteral("Command3") << 15.75 << false;
    QTest::newRow("Command4") << QStringLiteral("Command4") << 15.75 << false;
    QTest::newRow("Label1") << QStringLiteral("Label1") << qreal(42) << true;
    QTest::newRow("Text1") << QStringLiteral("Text1") << qreal(42) << true;
}

void Form2Test::fonts()
{
    QFETCH(QString, name);
    QFETCH(qreal, points);
    QFETCH(bool, bold);

    const form2 &draw = openDraw(QStringLiteral("甲"));
    const auto *const widget = draw.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->font().family(), QStringLiteral("宋体"));
    QCOMPARE(widget->font().pointSizeF(), points);
    QCOMPARE(widget->font().weight(), bold ? QFont::Bold : QFont::Normal);
    // Debian has no 宋体: the Simplified Chinese Song face stands in.
    const QFontInfo resolved(widget->font());
    QCOMPARE(resolved.family(), QStringLiteral("Noto Serif CJK SC"));
    QCOMPARE(resolved.bold(), bold);
}

void Form2Test::stateTable_data()
{
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("stopEnabled");
    QTest::addColumn<int>("allDrawnNotices");

    const QString two = QStringLiteral("甲\r\n乙");
    const QString one = QStringLiteral("甲");
    const QStringList drawnOut{"option", "start", "tick", "stop", "start", "tick"};

    QTest::newRow("loaded") << two << QStringList{} << false << true << false << 0;
    QTest::newRow("started") << two << QStringList{"start"} << true << false << false << 0;
    QTest::newRow("first tick") << two << QStringList{"start", "tick"} << true << false << true << 0;
    QTest::newRow("stopped") << two << QStringList{"start", "tick", "stop"} << false << true << false << 0;
    QTest::newRow("restarted") << two << QStringList{"start", "tick", "stop", "start"} << true << false << false << 0;
    QTest::newRow("clear when idle") << two << QStringList{"clear"} << false << true << false << 0;
    QTest::newRow("clear when stopped") << two << QStringList{"start", "tick", "stop", "clear"} << false << true
                                        << false << 0;
    // The timer keeps rolling; the stop command waits for the next tick.
    QTest::newRow("clear while rolling") << two << QStringList{"start", "tick", "clear"} << true << true << false << 0;
    QTest::newRow("tick after clear while rolling")
        << two << QStringList{"start", "tick", "clear", "tick"} << true << true << true << 0;
    QTest::newRow("option when idle") << two << QStringList{"option"} << false << true << false << 0;
    QTest::newRow("option while rolling")
        << two << QStringList{"start", "tick", "option"} << true << true << false << 0;
    QTest::newRow("option back while rolling")
        << two << QStringList{"option", "start", "tick", "option", "tick"} << true << true << true << 0;
    QTest::newRow("drawn out") << one << drawnOut << false << false << true << 1;
    QTest::newRow("stop when drawn out") << one << drawnOut + QStringList{"stop"} << false << true << false << 2;
    QTest::newRow("clear when drawn out") << one << drawnOut + QStringList{"clear"} << false << true << false << 1;
    QTest::newRow("option when drawn out, then start")
        << one << drawnOut + QStringList{"option", "start", "tick"} << true << false << true << 1;
}

void Form2Test::stateTable()
{
    QFETCH(QString, candidates);
    QFETCH(QStringList, actions);
    QFETCH(bool, rolling);
    QFETCH(bool, startEnabled);
    QFETCH(bool, stopEnabled);
    QFETCH(int, allDrawnNotices);

    form2 &draw = openDraw(candidates);
    draw.setRandomSource([] { return 0.0; });
    // Ticks are driven by hand; no event loop runs, so the real timer never fires.
    for (const QString &action : actions) {
        if (action == u"tick")
            tick(draw);
        else if (action == u"start")
            click(draw, "Command1");
        else if (action == u"stop")
            click(draw, "Command2");
        else if (action == u"clear")
            click(draw, "Command4");
        else if (action == u"option")
            click(draw, "Check1");
        else
            QFAIL(qPrintable(action));
    }
    QCOMPARE(draw.Timer1().isActive(), rolling);
    QCOMPARE(start(draw).isEnabled(), startEnabled);
    QCOMPARE(stop(draw).isEnabled(), stopEnabled);
    QCOMPARE(notices(), allDrawnNotices);
    QCOMPARE(int(m_boxes.calls().size()), allDrawnNotices);
}

void Form2Test::stopsCommitTheDisplayedCandidate()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    QVERIFY(QTest::qWaitForWindowActive(&draw));
    m_script = {0.0, kJustBelowOne, 0.5, kJustBelowOne, 0.0};

    struct Round
    {
        int ticks;
        QString shown;
    };
    // Repetition allowed: 甲 comes again in the last round.
    const Round rounds[] = {{1, "甲"}, {2, "乙"}, {1, "丙"}, {1, "甲"}};
    QStringList expected;
    for (const Round &round : rounds) {
        click(draw, "Command1");
        for (int i = 0; i < round.ticks; ++i)
            tick(draw);
        QCOMPARE(display(draw).Caption(), round.shown);
        list1(draw).setFocus();

        click(draw, "Command2");
        expected << QString::number(expected.size() + 1) + QChar(0xFF1A) + round.shown;
        QCOMPARE(lines(draw), expected);
        QCOMPARE(list1(draw).ListIndex(), int(expected.size()) - 1);
        QCOMPARE(text1(draw).Text(), expected.last());
        QCOMPARE(display(draw).Caption(), round.shown);
        QCOMPARE(draw.State().ResultNo(), int(expected.size()) + 1);
        QCOMPARE(draw.focusWidget(), &start(draw));
        QCOMPARE(QApplication::focusWidget(), &start(draw));
        QVERIFY(!draw.Timer1().isActive());
    }
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    QCOMPARE(m_drawn, m_script.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::clickingAnEarlierLineShowsIt()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    m_script = {0.0, 0.5, kJustBelowOne};
    for (std::size_t i = 0; i < m_script.size(); ++i) {
        click(draw, "Command1");
        tick(draw);
        click(draw, "Command2");
    }
    QCOMPARE(lines(draw), (QStringList{"1：甲", "2：乙", "3：丙"}));

    clickLine(draw, 0);
    QCOMPARE(list1(draw).ListIndex(), 0);
    QCOMPARE(text1(draw).Text(), QStringLiteral("1：甲"));
    clickLine(draw, 1);
    QCOMPARE(text1(draw).Text(), QStringLiteral("2：乙"));
    // A click on the line already selected shows it again over an edit.
    text1(draw).setText(QStringLiteral("edited"));
    clickLine(draw, 1);
    QCOMPARE(text1(draw).Text(), QStringLiteral("2：乙"));
    QCOMPARE(lines(draw).size(), 3);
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
    m_script = {0.0, 0.0};
    click(draw, "Check1");
    click(draw, "Command1");
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：甲"});
    if (whileRolling) {
        click(draw, "Command1");
        tick(draw);
    }

    Form1 &main = instances::Form1();
    main.hide(); // so that showing it again is seen
    QPointer<form2> old = &draw;
    if (byCloseBox)
        QVERIFY(draw.close());
    else
        click(draw, "Command3");
    QVERIFY(main.isVisible());
    QVERIFY(!instances::Loadedform2());
    QVERIFY(!old->isVisible());
    flushUnloads();
    QVERIFY(old.isNull());

    main.Text2().setText(QStringLiteral("丙\r\n丁\r\n戊"));
    click(main, "Command2");
    form2 *const fresh = instances::Loadedform2();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(fresh->parentWidget(), &main);
    QCOMPARE(list1(*fresh).ListCount(), 0);
    QCOMPARE(fresh->State().ResultNo(), 1);
    QCOMPARE(toList(fresh->State().AllEntries()), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(poolInPlay(*fresh), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(option(*fresh).Value(), 0);
    QCOMPARE(display(*fresh).Caption(), kUnknown);
    QVERIFY(text1(*fresh).Text().isEmpty());
    QVERIFY(!fresh->Timer1().isActive());
    QVERIFY(start(*fresh).isEnabled());
    QVERIFY(!stop(*fresh).isEnabled());

    fresh->setRandomSource([] { return 0.0; });
    click(*fresh, "Command1");
    tick(*fresh);
    click(*fresh, "Command2");
    QCOMPARE(lines(*fresh), QStringList{"1：丙"});
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::allDrawnOnTickAndAgainOnStop()
{
    form2 &draw = openDraw(QStringLiteral("甲"));
    m_script = {0.3};
    std::vector<bool> timerWhileShown;
    m_onShown = [&](const forms::MessageBoxCall &) { timerWhileShown.push_back(draw.Timer1().isActive()); };

    click(draw, "Check1");
    click(draw, "Command1");
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：甲"});
    QCOMPARE(draw.State().LastIndex(), -1);

    click(draw, "Command1");
    tick(draw);
    QCOMPARE(notices(), 1);
    QCOMPARE(timerWhileShown, std::vector<bool>{false}); // stopped before the box appears
    QVERIFY(!start(draw).isEnabled());
    QVERIFY(stop(draw).isEnabled());

    click(draw, "Command2");
    QCOMPARE(notices(), 2);
    QCOMPARE(int(m_boxes.calls().size()), 2);
    QCOMPARE(timerWhileShown, (std::vector<bool>{false, false}));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    // Nothing committed, nothing lost.
    QCOMPARE(lines(draw), QStringList{"1：甲"});
    QCOMPARE(display(draw).Caption(), QStringLiteral("甲"));
    QCOMPARE(draw.State().ResultNo(), 2);
    QCOMPARE(m_drawn, m_script.size());
}

void Form2Test::noRepetitionDrawsEachCandidateOnce_data()
{
    QTest::addColumn<QList<double>>("picks");
    QTest::addColumn<QStringList>("expected");

    // Candidates 甲 乙 甲 丁: the two 甲 are separate candidates. Each round
    // ticks 0.25 first; the last tick of a round decides.
    QTest::newRow("highest first") << QList<double>{kJustBelowOne, 0.0, kJustBelowOne, 0.0}
                                   << QStringList{"1：丁", "2：甲", "3：乙", "4：甲"};
    QTest::newRow("lowest first") << QList<double>{0.0, 0.0, 0.0, 0.0}
                                  << QStringList{"1：甲", "2：丁", "3：甲", "4：乙"};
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
        m_script.insert(m_script.end(), {0.25, r});
    click(draw, "Check1");
    QCOMPARE(option(draw).Value(), 1);

    QStringList drawn;
    for (qsizetype round = 0; round < picks.size(); ++round) {
        click(draw, "Command1");
        tick(draw);
        tick(draw);
        const QString candidate = expected[round].mid(2);
        QCOMPARE(display(draw).Caption(), candidate);
        QCOMPARE(forms::ToQString(draw.State().Pool().at(std::size_t(draw.State().PickIndex()))), candidate);

        click(draw, "Command2");
        QCOMPARE(lines(draw), expected.first(round + 1));
        QCOMPARE(text1(draw).Text(), expected[round]);
        QCOMPARE(list1(draw).ListIndex(), int(round));
        QCOMPARE(draw.State().LastIndex(), int(candidates.size() - round) - 2);
        drawn << candidate;
        // What is left in play is exactly what has not been drawn.
        QStringList left = poolInPlay(draw) + drawn;
        QStringList all = candidates;
        left.sort();
        all.sort();
        QCOMPARE(left, all);
    }
    QCOMPARE(m_drawn, m_script.size());
    QVERIFY(m_boxes.calls().empty());

    click(draw, "Command1");
    tick(draw);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(notices(), 1);
    QCOMPARE(m_drawn, m_script.size()); // no number taken once drawn out
    QCOMPARE(lines(draw), expected);
}

void Form2Test::optionChangeWhileRollingSwitchesMode()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙\r\n丙"));
    m_script = {0.0, 0.5, 0.0, 0.0, kJustBelowOne};

    click(draw, "Command1");
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：甲"});
    click(draw, "Command1");
    tick(draw);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    click(draw, "Check1");
    QCOMPARE(option(draw).Value(), 1);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.State().ResultNo(), 1);
    QVERIFY(draw.Timer1().isActive());
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    tick(draw);
    QVERIFY(stop(draw).isEnabled());
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：甲"});
    QCOMPARE(poolInPlay(draw), (QStringList{"丙", "乙"})); // taken out: now without repetition

    // And back, still rolling: the pool is whole again.
    click(draw, "Command1");
    tick(draw);
    click(draw, "Check1");
    QCOMPARE(option(draw).Value(), 0);
    QVERIFY(draw.Timer1().isActive());
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：丙"});
    QCOMPARE(poolInPlay(draw), (QStringList{"甲", "乙", "丙"}));
    QCOMPARE(m_drawn, m_script.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::clearReloadsTheEditedMainList()
{
    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    m_script = {kJustBelowOne, 0.0};
    click(draw, "Command1");
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：乙"});

    // The open window keeps its candidates until it reloads.
    instances::Form1().Text2().setText(QStringLiteral("丙\r\n丁\r\n戊"));
    QCOMPARE(toList(draw.State().AllEntries()), (QStringList{"甲", "乙"}));

    click(draw, "Command4");
    QCOMPARE(toList(draw.State().AllEntries()), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(poolInPlay(draw), (QStringList{"丙", "丁", "戊"}));
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.State().ResultNo(), 1);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());

    click(draw, "Command1");
    tick(draw);
    click(draw, "Command2");
    QCOMPARE(lines(draw), QStringList{"1：丙"});
    QCOMPARE(text1(draw).Text(), QStringLiteral("1：丙"));
    QCOMPARE(m_drawn, m_script.size());
    QVERIFY(m_boxes.calls().empty());
}

void Form2Test::emptyCandidateList_data()
{
    QTest::addColumn<QString>("reload");
    QTest::addColumn<bool>("whileRolling");

    QTest::newRow("clear, repetition") << QStringLiteral("Command4") << false;
    QTest::newRow("clear while rolling") << QStringLiteral("Command4") << true;
    QTest::newRow("option change, no repetition") << QStringLiteral("Check1") << false;
    QTest::newRow("option change while rolling") << QStringLiteral("Check1") << true;
}

void Form2Test::emptyCandidateList()
{
    QFETCH(QString, reload);
    QFETCH(bool, whileRolling);

    form2 &draw = openDraw(QStringLiteral("甲\r\n乙"));
    m_script = {kJustBelowOne};
    std::vector<bool> timerWhileShown;
    m_onShown = [&](const forms::MessageBoxCall &) { timerWhileShown.push_back(draw.Timer1().isActive()); };

    click(draw, "Command1");
    tick(draw);
    if (!whileRolling)
        click(draw, "Command2");
    instances::Form1().Text2().setText(QString());
    click(draw, reload.toLatin1().constData());

    QVERIFY(m_boxes.calls().empty());
    QVERIFY(draw.State().AllEntries().empty());
    QCOMPARE(draw.State().LastIndex(), -1);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(draw.State().ResultNo(), 1);
    QCOMPARE(draw.Timer1().isActive(), whileRolling);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));

    if (!whileRolling)
        click(draw, "Command1");
    tick(draw);
    QVERIFY(!draw.Timer1().isActive());
    QCOMPARE(notices(), 1);
    QCOMPARE(timerWhileShown, std::vector<bool>{false});
    QVERIFY(stop(draw).isEnabled());

    click(draw, "Command2");
    QCOMPARE(notices(), 2);
    QCOMPARE(int(m_boxes.calls().size()), 2);
    QCOMPARE(list1(draw).ListCount(), 0);
    QCOMPARE(display(draw).Caption(), QStringLiteral("乙"));
    QVERIFY(start(draw).isEnabled());
    QVERIFY(!stop(draw).isEnabled());
    QCOMPARE(m_drawn, m_script.size());
}

void Form2Test::longCandidateGrowsDisplayAndShrinksBack()
{
    const QString longName(30, QChar(u'长'));
    form2 &draw = openDraw(QStringLiteral("乙\r\n") + longName);
    m_script = {kJustBelowOne, 0.0};
    const forms::Label &label = display(draw);

    click(draw, "Command1");
    tick(draw);
    QCOMPARE(label.Caption(), longName);
    QCOMPARE(label.geometry().size(), label.sizeHint());
    QVERIFY(label.geometry().right() >= draw.width());
    QCOMPARE(label.Left(), 4680.0F);
    QCOMPARE(label.Top(), 2520.0F);
    QCOMPARE(label.Width(), float(label.width() * 15));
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
    draw.setRandomSource([] { return instances::Rnd().Next(); });

    click(draw, "Command1");
    QVERIFY(draw.Timer1().isActive());
    // Only a tick enables the stop command.
    QTRY_VERIFY_WITH_TIMEOUT(stop(draw).isEnabled(), 10000);
    const QString shown = display(draw).Caption();
    QVERIFY2(QStringList({"甲", "乙", "丙"}).contains(shown), qPrintable(shown));

    click(draw, "Command2");
    QVERIFY(!draw.Timer1().isActive());
    // Ticks may have gone on until the stop: what is committed is what is on display.
    const QString committed = display(draw).Caption();
    QVERIFY2(QStringList({"甲", "乙", "丙"}).contains(committed), qPrintable(committed));
    QCOMPARE(lines(draw), QStringList{QStringLiteral("1：") + committed});
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(Form2Test)
#include "form2_test.moc"
