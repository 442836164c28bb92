// The main window's text box at scale, on the offscreen platform, against
// the times a user notices: a paste of a million lines, a keystroke among
// them, one line of a million units wrapped, painted and scrolled, and a
// million lines wrapped again after a resize. Each figure is the median and
// the worst of several runs, painting included, and the same in processor
// time of the thread, which other programs on the machine do not stretch;
// run it from an optimised build.
//   zd_text_box_bench [lines]   (default 1000000)

#include "realistic_list.h"
#include "thread_time.h"

#include "app/application.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "windows/form1.h"
#include "windows/instances.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

struct Timing
{
    double median = 0;
    double worst = 0;
    double cpuMedian = 0;
    double cpuWorst = 0;
    int runs = 0;
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `prepare` (not timed) then `work` (timed), `runs` times.
Timing measure(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        const double cpuBefore = bench::threadMilliseconds();
        timer.start();
        work();
        wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(bench::threadMilliseconds() - cpuBefore);
    }
    return {medianOf(wall), *std::max_element(wall.begin(), wall.end()), medianOf(cpu),
            *std::max_element(cpu.begin(), cpu.end()), runs};
}

void row(const char *what, const char *target, const Timing &timing)
{
    std::printf("| %-62s | %9s | %9.2f | %9.2f | %9.2f | %9.2f | %4d |\n", what, target, timing.median, timing.worst,
                timing.cpuMedian, timing.cpuWorst, timing.runs);
    std::fflush(stdout);
}

void heading(const QString &what)
{
    std::printf("| %-62s | %9s | %9s | %9s | %9s | %9s | %4s |\n", qPrintable(what), "", "", "", "", "", "");
}

void repaint(forms::TextBox &box)
{
    box.viewport()->repaint();
}

// Joins entries with `separator` into one string.
QString joined(const std::vector<std::u16string> &entries, char16_t separator, qsizetype units)
{
    QString text;
    text.reserve(units + 64);
    for (const std::u16string &entry : entries) {
        if (text.size() >= units)
            break;
        if (!text.isEmpty())
            text += QChar(separator);
        text += forms::toQString(entry);
    }
    text.truncate(units);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::setUpApplication(application);

    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const std::vector<std::u16string> entries = bench::RealisticEntries(count, 20240601 + count);
    const QString list = forms::toQString(bench::Join(entries));
    const qsizetype million = 1'000'000;

    Form1 &main = instances::Form1();
    main.Show();
    QCoreApplication::processEvents();
    forms::TextBox &box = main.Text1();
    box.setFocus();
    const QSize size = box.size();
    std::printf("%zu realistic lines, %lld UTF-16 units; the box %dx%d pixels, font %s %.1f pt\n\n", count,
                static_cast<long long>(list.size()), size.width(), size.height(), qPrintable(box.font().family()),
                box.font().pointSizeF());
    std::printf("| %-62s | %9s | %9s | %9s | %9s | %9s | %4s |\n", "what (painting included)", "target ms", "median ms",
                "worst ms", "cpu ms", "worst cpu", "runs");
    const std::string cell(11, '-');
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(64, '-').c_str(), cell.c_str(), cell.c_str(), cell.c_str(),
                cell.c_str(), cell.c_str(), std::string(6, '-').c_str());

    // A paste of the whole list into the empty box, with Ctrl+V.
    QApplication::clipboard()->setText(list);
    row("paste of the list (Ctrl+V) into the empty box", "100",
        measure(
            5, [&] { box.setText({}); },
            [&] {
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
                repaint(box);
            }));
    if (box.Text().size() != list.size())
        std::printf("!! the paste did not arrive whole\n");

    // Keystrokes among the million lines: at the end, in the middle, at the start.
    const auto keystrokes = [&](const char *what, const std::function<void()> &place) {
        box.setText(list);
        place();
        repaint(box);
        row(what, "5",
            measure(
                200, [] {},
                [&] {
                    QTest::keyClick(&box, Qt::Key_A);
                    repaint(box);
                }));
    };
    keystrokes("a keystroke at the end of the list", [&] { QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier); });
    keystrokes("a keystroke in the middle of the list", [&] { box.setCursorPosition({qsizetype(count / 2), 1}); });
    keystrokes("a keystroke at the start of the list", [&] { box.setCursorPosition({0, 0}); });
    keystrokes("Return in the middle of the list", [&] { box.setCursorPosition({qsizetype(count / 2), 1}); });

    // A resize of the window: the box wraps every line again.
    box.setText(list);
    repaint(box);
    int step = 0;
    row("rewrap of the list after a resize", "100",
        measure(
            8, [] {},
            [&] {
                ++step;
                box.resize(size.width() - (step % 2) * 37, size.height());
                repaint(box);
            }));
    box.resize(size);
    // A narrower box, where many names wrap.
    row("rewrap of the list into a box 60 pixels wide", "",
        measure(
            3, [&] { box.resize(size); },
            [&] {
                box.resize(60, size.height());
                repaint(box);
            }));
    box.resize(size);

    // One line of a million units, of three kinds.
    const struct
    {
        const char *name;
        QString line;
    } lines[] = {
        {"names and spaces", joined(entries, u' ', million)},
        {"Han characters, no spaces",
         [&] {
             QString all;
             for (const std::u16string &entry : entries) {
                 if (entry[0] >= 0x4E00)
                     all += forms::toQString(entry);
                 if (all.size() >= million)
                     break;
             }
             all.truncate(million);
             return all;
         }()},
        {"one Latin word", QString(million, u'x')},
    };
    for (const auto &line : lines) {
        heading(QStringLiteral("one line of 10^6 units: %1").arg(QString::fromLatin1(line.name)));
        row("  set and first paint", "100",
            measure(
                5, [&] { box.setText({}); },
                [&] {
                    box.setText(line.line);
                    repaint(box);
                }));
        QScrollBar *const bar = box.verticalScrollBar();
        row("  a scroll of three rows (a wheel step)", "16",
            measure(
                500, [] {},
                [&] {
                    bar->setValue(bar->value() + 3);
                    repaint(box);
                }));
        std::uint64_t seed = 7;
        row("  a jump to anywhere (the scroll bar dragged)", "16",
            measure(
                200, [&] { seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; },
                [&] {
                    bar->setValue(int((seed >> 33) % std::uint64_t(bar->maximum() + 1)));
                    repaint(box);
                }));
        row("  a keystroke in the line", "",
            measure(
                20, [] {},
                [&] {
                    QTest::keyClick(&box, Qt::Key_A);
                    repaint(box);
                }));
        heading(QStringLiteral("  (%1 rows)").arg(box.rowCount()));
    }

    instances::reset();
    return 0;
}
