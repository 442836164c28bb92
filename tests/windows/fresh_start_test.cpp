// Every program start rolls its own sequence: the draw window takes its
// numbers from the program's generator, and a fresh start (what
// instances::reset stands for) seeds a new one from std::random_device.

#include "draw/random.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QTest>

#include <cmath>

using namespace test_support;

namespace {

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
    resetWindows();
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
        resetWindows();
        // A copy of the generator the program just seeded predicts what the window shows.
        draw::Random predicted = instances::random();

        form2 &draw = openDrawWith(names.join(QStringLiteral("\r\n")));
        const auto &display = control<forms::Label>(draw, "Label1");

        QStringList shown;
        play(draw, u"start");
        for (int i = 0; i < kTicks; ++i) {
            tick(draw);
            shown << display.Caption();
            QCOMPARE(shown.last(), names[qsizetype(std::floor(predicted.next() * kCandidates))]);
        }
        play(draw, u"stop");
        QCOMPARE(resultLines(draw).value(0), resultLine(1, shown.last()));
        starts << shown;
    }
    QVERIFY2(starts[0] != starts[1], qPrintable(starts[0].join(u' ')));
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(FreshStartTest)
#include "fresh_start_test.moc"
