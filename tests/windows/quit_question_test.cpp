// Closing the main window while the draw window holds results asks first;
// 否, or Esc on the real box, changes nothing, and the draw rolls on
// underneath the question.

#include "forms/list_box.h"
#include "forms/message_box.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

// Builds the quit question for `shown` results still in the draw window; both tests compare
// against it, so any change to the program's wording must be made here as well.
QString question(int shown)
{
    return QStringLiteral("抽奖窗口里还有%1条结果，退出后将全部丢失。确定退出吗？").arg(shown);
}

} // namespace

class QuitQuestionTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetWindows(); }
    void closingTheMainWindow_data();
    void closingTheMainWindow();
    void escapeOnTheBoxChangesNothing();
};

// Each row plays a script of draw-window actions, answers any box with `answer`, and states which
// question must appear and whether close() succeeds; "none" opens no draw window, and an empty
// script opens one and does nothing in it.
void QuitQuestionTest::closingTheMainWindow_data()
{
    QTest::addColumn<QString>("draw"); // the actions in the draw window, or "none" for no draw window
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<int>("answer");    // to a question
    QTest::addColumn<QString>("asked"); // the question, empty for none
    QTest::addColumn<bool>("closed");

    const int yes = int(forms::MsgBoxResult::Yes);
    const int no = int(forms::MsgBoxResult::No);
    // The two other forms of the question: results that can still come back after clear or back,
    // and both counts together, filled shown first, recoverable second, as in both.arg(1).arg(2)
    // for one result shown and two kept from before the clear.
    const QString kept = QStringLiteral("还有%1条抽奖结果可以恢复，退出后将全部丢失。确定退出吗？");
    const QString both = QStringLiteral("抽奖窗口里还有%1条结果，另有%2条可以恢复，退出后将全部丢失。确定退出吗？");
    QTest::newRow("no draw window") << "none" << false << no << QString() << true;
    QTest::newRow("draw window without results") << "" << false << no << QString() << true;
    // Rolling without a stopped result asks nothing: only committed results count.
    QTest::newRow("draw window rolling, no results yet") << "start tick" << true << no << QString() << true;
    QTest::newRow("one result, 是") << "start tick stop" << false << yes << question(1) << true;
    QTest::newRow("one result, 否") << "start tick stop" << false << no << question(1) << false;
    QTest::newRow("two results and rolling, 是")
        << "start tick stop start tick stop start tick" << true << yes << question(2) << true;
    QTest::newRow("two results and rolling, 否")
        << "start tick stop start tick stop start tick" << true << no << question(2) << false;
    // Thrown away, the results can still come back until the program ends.
    QTest::newRow("results cleared, 是") << "start tick stop clear" << false << yes << kept.arg(1) << true;
    QTest::newRow("results cleared, 否") << "start tick stop clear" << false << no << kept.arg(1) << false;
    QTest::newRow("back with results, 否")
        << "start tick stop start tick stop back" << false << no << kept.arg(2) << false;
    QTest::newRow("cleared, then one more, 否")
        << "start tick stop start tick stop clear start tick stop" << false << no << both.arg(1).arg(2) << false;
}

void QuitQuestionTest::closingTheMainWindow()
{
    QFETCH(QString, draw);
    QFETCH(bool, rolling);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, closed);

    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲\r\n乙\r\n丙"));
    QPointer<form2> window;
    QStringList results;
    NumberScript numbers{{0.1, 0.5, 0.9, 0.1, 0.5}};
    if (draw != u"none") {
        window = openDraw(main, numbers);
        QVERIFY(window);
        play(*window, draw);
        // A script ending in back leaves the window unloaded; flushing deletes it and nulls the
        // QPointer, so results and timer are read only from a window that survived.
        flushUnloads();
        if (window) {
            results = resultLines(*window);
            QCOMPARE(window->Timer1().isActive(), rolling);
        }
    }

    // The handler runs while the box is up, checking that the question does not pause the draw;
    // `window` is captured by reference because it may already be null.
    forms::Interception boxes([&window, rolling](const forms::MessageBoxCall &) {
        // The draw carries on underneath.
        if (window)
            QCOMPARE(window->Timer1().isActive(), rolling);
    });
    boxes.answerWith(forms::MsgBoxResult(answer));
    // The answer is queued before close(), so the interception replies without a real box; 否 makes
    // close() return false.
    QCOMPARE(main.close(), closed);

    if (asked.isEmpty()) {
        QVERIFY(boxes.calls().empty());
    } else {
        const std::vector<forms::MessageBoxCall> expected{
            {asked, forms::MsgBoxStyle::YesNoDefaultNo, QStringLiteral("提示"), &main}};
        QCOMPARE(boxes.calls(), expected);
    }
    // Unloaded windows are deleted first, so after a successful close the checks see both the main
    // and the draw window gone.
    flushUnloads();
    if (closed) {
        QVERIFY(!instances::loadedForm1());
        QVERIFY(window.isNull());
        return;
    }
    // On refusal nothing changes: the same main window stays loaded and visible, and the draw
    // window keeps its results and its timer state.
    QCOMPARE(instances::loadedForm1(), &main);
    QVERIFY(main.isVisible());
    if (!window)
        return;
    QVERIFY(window->isVisible());
    QCOMPARE(resultLines(*window), results);
    QCOMPARE(window->Timer1().isActive(), rolling);
}

// The real box: its captions, its default and its Esc button, over the main
// window; the draw's timer ticks while it is open.
void QuitQuestionTest::escapeOnTheBoxChangesNothing()
{
    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲\r\n乙\r\n丙"));
    NumberScript numbers{{0.1, 0.5, 0.9}};
    form2 *const window = openDraw(main, numbers);
    QVERIFY(window);
    play(*window, QStringLiteral("start tick stop start tick stop start tick"));
    // The three scripted numbers feed the three ticks played; a constant source gives the ticks
    // that fire under the open box their numbers.
    window->setRandomSource([] { return 0.5; });
    const QStringList results = resultLines(*window);

    // Counts real timer timeouts; it is reset when the box is first seen, so only ticks during the
    // question count.
    int ticks = 0;
    connect(&window->Timer1(), &QTimer::timeout, this, [&ticks] { ++ticks; });
    QString seen;
    // The 20 ms poller runs inside the box's modal loop: it records the box's captions once, waits
    // for three ticks, then presses Esc.
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *const box = main.findChild<QMessageBox *>();
        if (!box || !box->isVisible())
            return;
        if (seen.isEmpty()) {
            ticks = 0;
            QStringList buttons;
            for (const QAbstractButton *const button : box->buttons())
                buttons << button->text();
            // Sorting makes the button order the platform lays out irrelevant, giving 否/是 for the
            // two buttons.
            buttons.sort();
            seen = QStringList{box->windowTitle(),
                               box->text(),
                               buttons.join(u'/'),
                               box->defaultButton() ? box->defaultButton()->text() : QString(),
                               box->escapeButton() ? box->escapeButton()->text() : QString(),
                               box->parentWidget() == &main ? QStringLiteral("over the main window") : QString()}
                       .join(u'|');
        }
        if (ticks < 3)
            return; // until the draw has rolled on under the box
        answer.stop();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();
    // If Esc is never sent, rejecting the box after ten seconds ends the modal loop, so the test
    // fails instead of hanging.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&main] {
        if (auto *const box = main.findChild<QMessageBox *>())
            box->reject();
    });
    safety.start(10'000);

    // close() blocks in the box until Esc, whose button is 否, so the close is refused.
    QVERIFY(!main.close());
    QCOMPARE(seen,
             QStringList({QStringLiteral("提示"), question(2), QStringLiteral("否/是"), QStringLiteral("否"),
                          QStringLiteral("否"), QStringLiteral("over the main window")})
                 .join(u'|'));
    // The draw timer fired at least three times while the question was open.
    QVERIFY(ticks >= 3);
    flushUnloads();
    QCOMPARE(instances::loadedForm1(), &main);
    QVERIFY(main.isVisible());
    QCOMPARE(instances::loadedform2(), window);
    QCOMPARE(resultLines(*window), results);
    QVERIFY(window->Timer1().isActive());
}

QTEST_MAIN(QuitQuestionTest)
#include "quit_question_test.moc"
