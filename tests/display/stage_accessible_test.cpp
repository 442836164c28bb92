// What a screen reader finds on the stage: a window with a name, whose text
// is the candidate on display, the all-drawn notice and the latest results,
// and which tells of each result recorded but not of every rolling tick.
// On X with the accessibility bus (desktop_session.sh): Qt hands on events
// only while its accessibility is on.

#include "forms/check_box.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/real_deadline.h"
#include "tests/support/stage.h"
#include "tests/support/windows.h"
#include "windows/accessibility.h"
#include "windows/form2.h"
#include "windows/stage.h"

#include <QAccessible>
#include <QTest>

namespace {

using namespace test_support;

// Every event about `watched` that a screen reader would receive.
QList<QAccessible::Event> *g_events = nullptr;
const QObject *g_watched = nullptr;

void recordEvent(QAccessibleEvent *event)
{
    if (g_events && event->object() == g_watched)
        *g_events << event->type();
}

QString textOf(QAccessibleInterface &accessible)
{
    QAccessibleTextInterface *const text = accessible.textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

} // namespace

class StageAccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void nameRoleAndText_data();
    void nameRoleAndText();
    void oneEventPerResult();

private:
    forms::Interception m_boxes;
};

void StageAccessibleTest::initTestCase()
{
    installAccessibility(); // as the program does at start-up
    // Qt switches its accessibility on once it finds the AT-SPI bus.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "Qt's accessibility stayed off: no AT-SPI bus in this session",
                              kRealTimeoutMs);
}

void StageAccessibleTest::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    g_events = nullptr;
    g_watched = nullptr;
    resetWindows();
    m_boxes.clear();
}

void StageAccessibleTest::nameRoleAndText_data()
{
    QTest::addColumn<bool>("once");
    QTest::newRow("with repetition") << false;
    QTest::newRow("without repetition, drawn to the end") << true;
}

void StageAccessibleTest::nameRoleAndText()
{
    QFETCH(bool, once);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    if (once)
        click(draw, "Check1");
    Stage &stage = stageByF11(draw);
    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(&stage);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("全屏抽奖"));
    QVERIFY(accessible->textInterface());
    QCOMPARE(textOf(*accessible), QStringLiteral("？？？？？？？"));

    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QCOMPARE(textOf(*accessible).section(QLatin1Char('\n'), 0, 0), draw.Label1().Caption());
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    QStringList expected{draw.Label1().Caption()};
    if (once)
        expected << kAllDrawnBox.text;
    expected << draw.List1().List(1) << draw.List1().List(0);
    QCOMPARE(textOf(*accessible), expected.join(QLatin1Char('\n')));
    QAccessibleTextInterface *const text = accessible->textInterface();
    QCOMPARE(text->text(0, 1), expected.first().left(1));
    QCOMPARE(text->characterCount(), int(expected.join(QLatin1Char('\n')).size()));
}

void StageAccessibleTest::oneEventPerResult()
{
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙\r\n丙"));
    Stage &stage = stageByF11(draw);
    QList<QAccessible::Event> events;
    g_events = &events;
    g_watched = &stage;
    QAccessible::installUpdateHandler(recordEvent);

    QTest::keyClick(&stage, Qt::Key_Space);
    for (int tick = 0; tick < 20; ++tick)
        draw.Timer1_Timer();
    QCOMPARE(events.count(QAccessible::TextUpdated), 0); // rolling names are not read out
    QTest::keyClick(&stage, Qt::Key_Space);
    QCOMPARE(events.count(QAccessible::TextUpdated), 1);
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer();
    QTest::keyClick(&stage, Qt::Key_Space);
    QCOMPARE(events.count(QAccessible::TextUpdated), 2);

    // A clear records nothing.
    draw.Command4_Click();
    QCOMPARE(events.count(QAccessible::TextUpdated), 2);
    QCOMPARE(draw.List1().ListCount(), 0);
}

QTEST_MAIN(StageAccessibleTest)
#include "stage_accessible_test.moc"
