// The windows at scale, on the offscreen platform: a million-line source
// list through the filter button, the draw window opened on a million
// candidates, rolling ticks, 10,000 stops, and typing into the big list.
// Prints wall times; run it from an optimised build.
//   zd_window_path_bench [entries]   (default 1000000)

#include "realistic_list.h"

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

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void row(const char *what, double milliseconds, const char *note = "")
{
    std::printf("%-58s %10.2f ms  %s\n", what, milliseconds, note);
}

QPushButton &button(const QWidget &window, const char *name)
{
    return *window.findChild<QPushButton *>(QString::fromLatin1(name));
}

// The average cost of one rolling tick over `ticks` ticks.
double tickCost(form2 &draw, int ticks)
{
    return millisecondsOf([&] {
               for (int i = 0; i < ticks; ++i)
                   draw.Timer1_Timer();
           })
        / ticks;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::SetUpApplication(application);
    forms::Interception boxes; // the all-drawn message must not block

    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const QString source = forms::ToQString(bench::Join(bench::RealisticEntries(count, 20240601 + count)));
    std::printf("%zu realistic entries, %lld UTF-16 units\n\n", count, static_cast<long long>(source.size()));

    Form1 &main = instances::Form1();
    main.Show();
    QCoreApplication::processEvents();

    row("paste into Text1 (setText) and repaint", millisecondsOf([&] {
            main.Text1().setText(source);
            main.repaint();
        }));
    row("filter click: read, filter, write Text2, count, repaint", millisecondsOf([&] {
            QTest::mouseClick(&button(main, "Command1"), Qt::LeftButton);
            main.repaint();
        }));
    std::printf("%-58s %s\n", "  information line", qPrintable(main.Label1().Caption()));

    main.Text1().setFocus();
    QTest::keyClick(&main.Text1(), Qt::Key_End, Qt::ControlModifier);
    row("typing into Text1: one keystroke at the end + repaint", millisecondsOf([&] {
            QTest::keyClicks(&main.Text1(), QStringLiteral("x"));
            main.Text1().repaint();
        }));
    QTest::keyClick(&main.Text1(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&main.Text1(), Qt::Key_PageDown);
    row("typing into Text1: one keystroke mid-list + repaint", millisecondsOf([&] {
            QTest::keyClicks(&main.Text1(), QStringLiteral("y"));
            main.Text1().repaint();
        }));

    row("draw command: open the draw window and paint it", millisecondsOf([&] {
            QTest::mouseClick(&button(main, "Command2"), Qt::LeftButton);
            instances::form2().repaint();
        }));
    form2 &draw = instances::form2();

    QTest::mouseClick(&button(draw, "Command1"), Qt::LeftButton);
    char note[96];
    const double repeatTick = tickCost(draw, 20000);
    std::snprintf(note, sizeof note, "(%d candidates, repetition allowed)", draw.State().LastIndex() + 1);
    row("one rolling tick, average of 20,000", repeatTick, note);

    QTest::mouseClick(draw.findChild<QWidget *>(QStringLiteral("Check1")), Qt::LeftButton, {}, QPoint(4, 4));
    const double onceTick = tickCost(draw, 20000);
    row("one rolling tick without repetition, average of 20,000", onceTick);

    const double stops = millisecondsOf([&] {
        for (int i = 0; i < 10000; ++i) {
            draw.Command1_Click();
            draw.Timer1_Timer();
            draw.Command2_Click();
        }
    });
    row("10,000 draws without repetition (start, tick, stop)", stops);
    auto &results = *draw.findChild<forms::ListBox *>(QStringLiteral("List1"));
    std::snprintf(note, sizeof note, "(%d result lines)", results.ListCount());
    row("then one more stop and repaint", millisecondsOf([&] {
            draw.Command1_Click();
            draw.Timer1_Timer();
            draw.Command2_Click();
            draw.repaint();
        }),
        note);
    row("then a click on the first result line", millisecondsOf([&] {
            results.setListIndex(0);
            draw.repaint();
        }));
    const double tickAfter = tickCost(draw, 20000);
    row("one rolling tick after those draws, average of 20,000", tickAfter);

    // The same ticks over a short list: constant work means the same cost.
    main.Text2().setText(QStringLiteral("甲\r\n乙\r\n丙"));
    QTest::mouseClick(&button(draw, "Command4"), Qt::LeftButton);
    row("one rolling tick over 3 candidates, average of 20,000", tickCost(draw, 20000));

    instances::Reset();
    return 0;
}
