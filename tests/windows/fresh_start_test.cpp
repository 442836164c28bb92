// Every program start rolls its own sequence: the draw window takes its
// numbers from the program's generator, and a fresh start (what
// instances::Reset stands for) seeds a new one from std::random_device.

#include "forms/handler.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/random.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QTest>

#include <cmath>

namespace {

using test_support::click;
using test_support::control;

constexpr int kCandidates = 1000;
constexpr int kTicks = 8;

QStringList numberedNames()
{
    QStringList names;
    for (int i = 0; i < kCandidates; ++i)
        names << QStringLiteral("名%1").arg(i);
    return names;
}

} // namespace

class FreshStartTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void eachStartRollsItsOwnSequence();

private:
    forms::Interception m_boxes;
};

void FreshStartTest::cleanup()
{
    instances::Reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.clear();
}

// Two starts over the same list with the same ticks: with a fixed seed both
// would show the same names. With a fresh seed each, eight ticks over a
// thousand names agree with probability 10^-24.
void FreshStartTest::eachStartRollsItsOwnSequence()
{
    const QStringList names = numberedNames();
    QList<QStringList> starts;
    for (int start = 0; start < 2; ++start) {
        instances::Reset();
        // A copy of the generator the program just seeded predicts what the window shows.
        forms::Random predicted = instances::Rnd();

        Form1 &main = instances::Form1();
        main.Show();
        main.Text2().setText(names.join(QStringLiteral("\r\n")));
        click(main, "Command2");
        form2 *const draw = instances::Loadedform2();
        QVERIFY(draw);

        QStringList shown;
        click(*draw, "Command1");
        for (int i = 0; i < kTicks; ++i) {
            forms::RunHandler([draw] { draw->Timer1_Timer(); });
            shown << control<forms::Label>(*draw, "Label1").Caption();
            QCOMPARE(shown.last(), names[qsizetype(std::floor(predicted.Next() * kCandidates))]);
        }
        click(*draw, "Command2");
        QCOMPARE(control<forms::ListBox>(*draw, "List1").List(0), QStringLiteral("1：") + shown.last());
        starts << shown;
    }
    QVERIFY2(starts[0] != starts[1], qPrintable(starts[0].join(u' ')));
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(FreshStartTest)
#include "fresh_start_test.moc"
