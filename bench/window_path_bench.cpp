// The windows at scale, on the offscreen platform: a million-line source
// list through the filter button, the draw window opened on a million
// candidates, rolling ticks, 10,000 stops, and typing into the big list.
// The windows are exposed before anything is painted, and each row that
// paints checks that a paint event did reach its window. Prints wall times
// and the thread's processor time; run it from an optimised build.
//   zd_window_path_bench [entries]   (default 1000000)

#include "realistic_list.h"
#include "thread_time.h"

#include "app/application.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Time
{
    double wall = 0;
    double cpu = 0;
};

Time timeOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const double cpuStart = bench::threadMilliseconds();
    timer.start();
    work();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, bench::threadMilliseconds() - cpuStart};
}

// Counts the paint events that reach one widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget &widget)
        : m_widget(widget)
    {
        m_widget.installEventFilter(this);
    }
    ~PaintCount() override { m_widget.removeEventFilter(this); }
    PaintCount(const PaintCount &) = delete;
    PaintCount &operator=(const PaintCount &) = delete;

    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget &m_widget;
};

void row(const char *what, const Time &time, const char *note = "")
{
    std::printf("%-58s %10.2f ms %10.2f ms  %s\n", what, time.wall, time.cpu, note);
    std::fflush(stdout);
}

// A row whose work ends by painting `painted`; a row that painted nothing
// would time nothing, so it ends the benchmark.
void paintRow(const char *what, QWidget &painted, const std::function<void()> &work, const char *note = "")
{
    const PaintCount count(painted);
    const Time time = timeOf(work);
    if (count.paints == 0) {
        std::printf("%s: nothing was painted\n", what);
        std::exit(1);
    }
    row(what, time, note);
}

void exposeOrExit(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("%s was never exposed\n", qPrintable(window.objectName()));
        std::exit(1);
    }
}

QPushButton &button(const QWidget &window, const char *name)
{
    return *window.findChild<QPushButton *>(QString::fromLatin1(name));
}

// The average cost of one rolling tick over `ticks` ticks.
Time tickCost(form2 &draw, int ticks)
{
    const Time total = timeOf([&] {
        for (int i = 0; i < ticks; ++i)
            draw.Timer1_Timer();
    });
    return {total.wall / ticks, total.cpu / ticks};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::setUpApplication(application);
    forms::Interception boxes; // the all-drawn message must not block

    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const QString source = forms::toQString(bench::Join(bench::RealisticEntries(count, 20240601 + count)));
    std::printf("%zu realistic entries, %lld UTF-16 units\n\n", count, static_cast<long long>(source.size()));

    std::printf("%-58s %13s %13s\n", "", "wall", "processor");

    Form1 &main = instances::Form1();
    main.Show();
    exposeOrExit(main);

    paintRow("paste into Text1 (setText) and repaint", *main.Text1().viewport(), [&] {
        main.Text1().setText(source);
        main.repaint();
    });
    paintRow("filter click: read, filter, write Text2, count, repaint", *main.Text2().viewport(), [&] {
        QTest::mouseClick(&button(main, "Command1"), Qt::LeftButton);
        main.repaint();
    });
    std::printf("%-58s %s\n", "  information line", qPrintable(main.Label1().Caption()));

    main.Text1().setFocus();
    QTest::keyClick(&main.Text1(), Qt::Key_End, Qt::ControlModifier);
    paintRow("typing into Text1: one keystroke at the end + repaint", *main.Text1().viewport(), [&] {
        QTest::keyClicks(&main.Text1(), QStringLiteral("x"));
        main.Text1().repaint();
    });
    QTest::keyClick(&main.Text1(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&main.Text1(), Qt::Key_PageDown);
    paintRow("typing into Text1: one keystroke mid-list + repaint", *main.Text1().viewport(), [&] {
        QTest::keyClicks(&main.Text1(), QStringLiteral("y"));
        main.Text1().repaint();
    });

    row("draw command: open the draw window (load the candidates)",
        timeOf([&] { QTest::mouseClick(&button(main, "Command2"), Qt::LeftButton); }));
    form2 &draw = instances::form2();
    exposeOrExit(draw);
    paintRow("paint the draw window", draw, [&] { draw.repaint(); });

    QTest::mouseClick(&button(draw, "Command1"), Qt::LeftButton);
    char note[96];
    const Time repeatTick = tickCost(draw, 20000);
    std::snprintf(note, sizeof note, "(%d candidates, repetition allowed)", draw.state().lastIndex() + 1);
    row("one rolling tick, average of 20,000", repeatTick, note);

    QTest::mouseClick(draw.findChild<QWidget *>(QStringLiteral("Check1")), Qt::LeftButton, {}, QPoint(4, 4));
    const Time onceTick = tickCost(draw, 20000);
    row("one rolling tick without repetition, average of 20,000", onceTick);

    const Time stops = timeOf([&] {
        for (int i = 0; i < 10000; ++i) {
            draw.Command1_Click();
            draw.Timer1_Timer();
            draw.Command2_Click();
        }
    });
    row("10,000 draws without repetition (start, tick, stop)", stops);
    auto &results = *draw.findChild<forms::ListBox *>(QStringLiteral("List1"));
    std::snprintf(note, sizeof note, "(%d result lines)", results.ListCount());
    paintRow(
        "then one more stop and repaint", draw,
        [&] {
            draw.Command1_Click();
            draw.Timer1_Timer();
            draw.Command2_Click();
            draw.repaint();
        },
        note);
    paintRow("then a click on the first result line", draw, [&] {
        results.setListIndex(0);
        draw.repaint();
    });
    const Time tickAfter = tickCost(draw, 20000);
    row("one rolling tick after those draws, average of 20,000", tickAfter);

    // The same ticks over a short list: constant work means the same cost.
    main.Text2().setText(QStringLiteral("甲\r\n乙\r\n丙"));
    QTest::mouseClick(&button(draw, "Command4"), Qt::LeftButton);
    row("one rolling tick over 3 candidates, average of 20,000", tickCost(draw, 20000));

    instances::reset();
    return 0;
}
