// The stage at 1920x1080 on the offscreen platform: what one rolling tick
// costs, from the draw window's tick handler through the stage's repaint,
// for names of 1 to 60 characters, Latin names of 40, and names of 100,000
// characters.
// Prints the median, 90th percentile and worst tick, in wall time and in
// the thread's CPU time (the latter unaffected by other work on the
// machine); run it from an optimised build.
//   zd_stage_bench [ticks]   (default 600 per row)

#include "realistic_list.h"
#include "thread_time.h"

#include "app/application.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Spread
{
    double median;
    double p90;
    double worst;
};

Spread spread(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&times](double part) { return times[static_cast<std::size_t>(part * (times.size() - 1))]; };
    return {at(0.5), at(0.9), times.back()};
}

// Names of `length` Chinese characters, each different from the others.
QStringList names(int length, int count, std::uint64_t seed)
{
    bench::Random random(seed);
    QStringList list;
    while (list.size() < count) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += QChar(0x4E00 + static_cast<int>(random.Below(0x9FA5 - 0x4E00)));
        if (!list.contains(name))
            list << name;
    }
    return list;
}

// Names of `length` Latin letters in words of two to eleven, each different
// from the others.
QStringList latinNames(int length, int count, std::uint64_t seed)
{
    bench::Random random(seed);
    QStringList list;
    while (list.size() < count) {
        QString name;
        while (name.size() < length) {
            if (!name.isEmpty())
                name += QLatin1Char(' ');
            const int word = 2 + static_cast<int>(random.Below(10));
            name += QChar(u'A' + static_cast<char16_t>(random.Below(26)));
            for (int i = 1; i < word; ++i)
                name += QChar(u'a' + static_cast<char16_t>(random.Below(26)));
        }
        name.truncate(length);
        name = name.trimmed();
        if (!list.contains(name))
            list << name;
    }
    return list;
}

// The stage over the draw window, opened on `list`, with the ticks showing
// the names in order, so that a list of n names shows n different ones
// before any comes back.
class Bench
{
public:
    explicit Bench(const QStringList &list)
        : m_count(list.size())
    {
        Form1 &main = instances::Form1();
        main.Text2().setText(list.join(QStringLiteral("\r\n")));
        instances::form2().Show(&main);
        m_draw = &instances::form2();
        m_draw->setRandomSource([this] { return (m_next++ % m_count + 0.5) / m_count; });
        m_draw->openStage();
        m_stage = m_draw->stage();
        if (!QTest::qWaitForWindowExposed(m_stage))
            std::printf("the stage was never shown\n");
        m_stage->repaint();
        m_draw->Command1_Click();
    }
    ~Bench()
    {
        m_draw->Command3_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    // One tick and the repaint it asks for; false if the stage did not
    // paint the new candidate.
    bool tick(double *wall, double *cpu)
    {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = bench::threadMilliseconds();
        m_draw->Timer1_Timer();
        QCoreApplication::sendPostedEvents(m_stage, QEvent::UpdateRequest);
        *cpu = bench::threadMilliseconds() - cpuStart;
        *wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return m_stage->shown().candidate == m_draw->Label1().Caption();
    }

    const Stage &stage() const { return *m_stage; }

private:
    qsizetype m_count;
    qsizetype m_next = 0;
    form2 *m_draw = nullptr;
    Stage *m_stage = nullptr;
};

void row(const char *what, const Spread &wall, const Spread &cpu, const char *note)
{
    std::printf("%-44s %7.2f %7.2f %7.2f   %7.2f %7.2f %7.2f  %s\n", what, wall.median, wall.p90, wall.worst,
                cpu.median, cpu.p90, cpu.worst, note);
}

bool measure(const char *what, const QStringList &list, int ticks, int warmUp)
{
    Bench bench(list);
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < warmUp + ticks; ++i) {
        double wall = 0;
        double cpu = 0;
        if (!bench.tick(&wall, &cpu)) {
            std::printf("%s: the stage did not repaint the candidate\n", what);
            return false;
        }
        if (i >= warmUp) {
            walls.push_back(wall);
            cpus.push_back(cpu);
        }
    }
    char note[96];
    std::snprintf(note, sizeof note, "%d layouts, %.0f px", bench.stage().candidateLayouts(),
                  bench.stage().shown().candidatePixelSize);
    row(what, spread(walls), spread(cpus), note);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // One offscreen screen of 1920x1080.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication application(argc, argv);
    app::setUpApplication(application);
    forms::Interception boxes; // the all-drawn message must not block

    const int ticks = argc > 1 ? std::atoi(argv[1]) : 600;
    instances::Form1().Show();

    std::printf("one tick, update and repaint of the stage at 1920x1080, %d ticks per row\n", ticks);
    std::printf("%-44s %23s   %23s\n", "", "wall ms: median p90 worst", "CPU ms: median p90 worst");
    bool painted = true;
    for (const int length : {1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 40, 60}) {
        char what[64];
        std::snprintf(what, sizeof what, "%d-character names, a new one every tick", length);
        painted &= measure(what, names(length, ticks + 20, 7 + length), ticks, 20);
    }
    painted &= measure("40-letter Latin names, a new one every tick", latinNames(40, ticks + 20, 140), ticks, 20);
    for (const int length : {3, 30}) {
        char what[64];
        std::snprintf(what, sizeof what, "%d-character names, 20 shown in turn", length);
        painted &= measure(what, names(length, 20, 70 + length), ticks, 20);
    }
    {
        const auto entries = bench::RealisticEntries(100'000, 20240601);
        QStringList list;
        for (const std::u16string &entry : entries)
            list << forms::toQString(entry);
        painted &= measure("a realistic list of 100,000 sign-ups", list, ticks, 20);
    }
    // Two different names of 100,000 characters, shown by turns: every
    // tick changes the display.
    const QStringList longNames = {names(100'000, 1, 101).front(), names(100'000, 1, 102).front()};
    {
        Bench bench(longNames);
        double wall = 0;
        double cpu = 0;
        painted &= bench.tick(&wall, &cpu);
        row("100,000-character name, first showing", {wall, wall, wall}, {cpu, cpu, cpu}, "");
    }
    painted &= measure("100,000-character names, by turns", longNames, ticks, 2);

    instances::reset();
    return painted ? 0 : 1;
}
