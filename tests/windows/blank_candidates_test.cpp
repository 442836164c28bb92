// Blank lines in the main window's Text2 (empty, or only White_Space and
// invisible characters such as U+200B) are no candidates: the draw command
// refuses a Text2 that holds nothing else, and the draw window never shows
// or commits one, in either mode, however it loaded its list.

#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/reference_candidates.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace test_support;

namespace {

const double kJustBelowOne = std::nextafter(1.0, 0.0);

// Every White_Space unit, no line break among them that would cut the line.
const QString kEveryWhiteSpace = QStringLiteral(
    "\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029"
    "\u202F\u205F\u3000");

// Invisible characters that paste along from web pages and chat lists,
// one of them beyond the Basic Multilingual Plane.
const QString kInvisible
    = QStringLiteral("\u200B\u200D\u2060\u00AD\uFEFF\uFE0F\u3164") + QString::fromUtf16(u"\U000E0001");

bool isBlank(const QString &text)
{
    return reference::IsBlank(forms::view(text));
}

} // namespace

class BlankCandidatesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void drawCommandNeedsACandidate_data();
    void drawCommandNeedsACandidate();
    void blankLinesAreNeverShownNorCommitted_data();
    void blankLinesAreNeverShownNorCommitted();
    void reloadFindingOnlyBlankLines_data();
    void reloadFindingOnlyBlankLines();

private:
    // Sets Text2 and presses the draw command; the draw window, if it
    // opened, takes its random numbers from m_script in turn.
    form2 *pressDraw(const QString &text2)
    {
        Form1 &main = shownMain();
        main.Text2().setText(text2);
        // The box makes every lone CR or LF a line break of its own.
        m_held = main.Text2().Text();
        return openDraw(main, m_script);
    }
    // Start, one tick, stop: the line committed, if any.
    void drawOnce(form2 &draw, double r)
    {
        m_script.numbers.push_back(r);
        play(draw, u"start tick stop");
    }
    [[nodiscard]] int notices() const
    {
        return int(std::count(m_boxes.calls().begin(), m_boxes.calls().end(), kAllDrawnBox));
    }

    QString m_held; // Text2 as the draw command read it
    NumberScript m_script;
    forms::Interception m_boxes;
};

void BlankCandidatesTest::cleanup()
{
    resetWindows();
    m_script.clear();
    m_boxes.clear();
}

void BlankCandidatesTest::drawCommandNeedsACandidate_data()
{
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("opens");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one line break") << QStringLiteral("\r\n") << false;
    QTest::newRow("blank lines") << QStringLiteral("\r\n\r\n\r\n") << false;
    QTest::newRow("spaces") << QStringLiteral("   ") << false;
    QTest::newRow("whitespace lines") << QStringLiteral(" \r\n\t\r\n\u3000\u3000\r\n\u00A0 ") << false;
    QTest::newRow("lone breaks") << QStringLiteral("\r\r\n\n\r\n\n\r") << false;
    QTest::newRow("every white space unit") << kEveryWhiteSpace << false;
    QTest::newRow("a name after blank lines") << QStringLiteral("\r\n\r\n甲") << true;
    QTest::newRow("a name before blank lines") << QStringLiteral("甲\r\n\r\n ") << true;
    QTest::newRow("a name among spaces") << QStringLiteral(" \u3000甲\t ") << true;
    QTest::newRow("a single letter") << QStringLiteral("x") << true;
    QTest::newRow("a zero width space") << QStringLiteral("\r\n\u200B\r\n") << false;
    QTest::newRow("invisible lines") << kInvisible + QStringLiteral("\r\n \uFEFF\r\n") + kInvisible << false;
    QTest::newRow("a name among invisibles") << QStringLiteral("\u200B\r\n\uFEFF甲\u200B\r\n\u2060") << true;
    QTest::newRow("a lone half of an invisible pair") << QStringLiteral("\u200B\r\n") + QChar(0xDB40) << true;
}

void BlankCandidatesTest::drawCommandNeedsACandidate()
{
    QFETCH(QString, text2);
    QFETCH(bool, opens);

    const form2 *const draw = pressDraw(text2);
    if (!opens) {
        QVERIFY(!draw);
        QCOMPARE(m_boxes.calls(), std::vector<forms::MessageBoxCall>{kNoContentBox});
        QVERIFY(entriesOf(m_held).isEmpty());
        // Nothing else happened: the box still holds what it held.
        QCOMPARE(instances::Form1().Text2().Text(), m_held);
        return;
    }
    QVERIFY(draw);
    QVERIFY(draw->isVisible());
    QVERIFY(m_boxes.calls().empty());
    const QStringList candidates = entriesOf(m_held);
    QVERIFY(!candidates.isEmpty());
    QCOMPARE(toList(draw->state().allEntries()), candidates);
    QCOMPARE(qsizetype(draw->state().lastIndex()), candidates.size() - 1);
}

void BlankCandidatesTest::blankLinesAreNeverShownNorCommitted_data()
{
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("noRepetition");
    QTest::addColumn<bool>("loadedByClear");

    const struct
    {
        const char *name;
        QString text;
    } lists[] = {
        {"leading blank line", QStringLiteral("\r\n甲")},
        {"trailing line break", QStringLiteral("甲\r\n")},
        {"blank lines between", QStringLiteral("甲\r\n\r\n\r\n乙")},
        {"whitespace-only lines", QStringLiteral(" \r\n甲\r\n\t\r\n乙\r\n\u3000")},
        {"blank lines everywhere, a repeat", QStringLiteral("\r\n甲\r\n \r\n甲\r\n\r\n乙\r\n\u00A0\u3000\r\n")},
        {"names with spaces, as typed", QStringLiteral(" 甲 \r\n\r\n乙\t\r\n\u2003")},
        {"every white space unit on its own line", kEveryWhiteSpace + QStringLiteral("\r\n丙\r\n") + kEveryWhiteSpace},
        {"invisible lines, names as typed", kInvisible + QStringLiteral("\r\n\uFEFF甲\r\n\u3000\u200B\r\n乙\u200D")},
    };
    for (const auto &list : lists) {
        for (const bool noRepetition : {false, true}) {
            for (const bool loadedByClear : {false, true}) {
                QTest::addRow("%s, %s, %s", list.name, noRepetition ? "no repetition" : "repetition",
                              loadedByClear ? "edited, then cleared" : "opened")
                    << list.text << noRepetition << loadedByClear;
            }
        }
    }
}

void BlankCandidatesTest::blankLinesAreNeverShownNorCommitted()
{
    QFETCH(QString, text2);
    QFETCH(bool, noRepetition);
    QFETCH(bool, loadedByClear);

    form2 *const draw = pressDraw(loadedByClear ? QStringLiteral("戊\r\n己") : text2);
    QVERIFY(draw);
    const auto &display = control<forms::Label>(*draw, "Label1");
    if (noRepetition)
        play(*draw, u"option");
    if (loadedByClear) {
        instances::Form1().Text2().setText(text2);
        play(*draw, u"clear");
    }
    const QStringList candidates = entriesOf(instances::Form1().Text2().Text());
    QVERIFY(!candidates.isEmpty());
    QCOMPARE(toList(draw->state().allEntries()), candidates);
    QCOMPARE(qsizetype(draw->state().lastIndex()), candidates.size() - 1);

    const auto n = double(candidates.size());
    QStringList committed;
    if (!noRepetition) {
        // Each candidate by the middle of its share of [0, 1), then both ends.
        std::vector<double> rs;
        for (qsizetype i = 0; i < candidates.size(); ++i)
            rs.push_back((double(i) + 0.5) / n);
        rs.push_back(0.0);
        rs.push_back(kJustBelowOne);
        for (const double r : rs) {
            drawOnce(*draw, r);
            const QString shown = display.Caption();
            QVERIFY2(!isBlank(shown), qPrintable(QStringLiteral("r = %1").arg(r)));
            QCOMPARE(shown, candidates[qsizetype(std::floor(r * n))]);
            committed << shown;
        }
    } else {
        // The ends and the middle of whatever is left, until none is.
        const double rs[] = {0.0, kJustBelowOne, 0.5};
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            drawOnce(*draw, rs[i % 3]);
            const QString shown = display.Caption();
            QVERIFY2(!isBlank(shown), qPrintable(QStringLiteral("draw %1").arg(i + 1)));
            committed << shown;
        }
        QCOMPARE(draw->state().lastIndex(), -1);
        QStringList sorted = committed;
        QStringList expected = candidates;
        sorted.sort();
        expected.sort();
        QCOMPARE(sorted, expected);

        // The pool is drawn out: no blank line is left to roll.
        play(*draw, u"start tick");
        QVERIFY(!draw->Timer1().isActive());
        QCOMPARE(notices(), 1);
        QCOMPARE(resultLines(*draw).size(), candidates.size());
    }

    QStringList expectedLines;
    for (qsizetype i = 0; i < committed.size(); ++i)
        expectedLines << resultLine(i + 1, committed[i]);
    QCOMPARE(resultLines(*draw), expectedLines);
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QCOMPARE(int(m_boxes.calls().size()), notices());
}

void BlankCandidatesTest::reloadFindingOnlyBlankLines_data()
{
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("reload");
    QTest::addColumn<bool>("whileRolling");

    const struct
    {
        const char *name;
        QString text;
    } lists[] = {
        {"empty", QString()},
        {"one line break", QStringLiteral("\r\n")},
        {"blank lines", QStringLiteral("\r\n\r\n")},
        {"whitespace lines", QStringLiteral("  \r\n\t\u3000\r\n\u00A0")},
        {"invisible lines", QStringLiteral("\u200B\r\n \uFEFF\r\n") + kInvisible},
    };
    const struct
    {
        const char *name;
        const char *control;
    } reloads[] = {{"clear", "Command4"}, {"option change", "Check1"}};
    for (const auto &list : lists) {
        for (const auto &reload : reloads) {
            for (const bool whileRolling : {false, true}) {
                QTest::addRow("%s, %s, %s", list.name, reload.name, whileRolling ? "rolling" : "stopped")
                    << list.text << QString::fromLatin1(reload.control) << whileRolling;
            }
        }
    }
}

// A clear or an option change that finds only blank lines in Text2 leaves
// the window as an empty list does: nothing drawn, nothing to draw, and the
// all-drawn notice at the next tick and the next stop.
void BlankCandidatesTest::reloadFindingOnlyBlankLines()
{
    QFETCH(QString, blank);
    QFETCH(QString, reload);
    QFETCH(bool, whileRolling);

    form2 *const draw = pressDraw(QStringLiteral("甲\r\n乙"));
    QVERIFY(draw);
    const auto &display = control<forms::Label>(*draw, "Label1");
    m_script.numbers = {kJustBelowOne};
    std::vector<bool> timerWhileShown;
    forms::Interception boxes(
        [&](const forms::MessageBoxCall &) { timerWhileShown.push_back(draw->Timer1().isActive()); });

    play(*draw, whileRolling ? u"start tick" : u"start tick stop");
    instances::Form1().Text2().setText(blank);
    click(*draw, reload.toLatin1().constData());

    QVERIFY(boxes.calls().empty());
    QVERIFY(draw->state().allEntries().empty());
    QVERIFY(draw->state().exhausted());
    QCOMPARE(draw->state().lastIndex(), -1);
    QCOMPARE(draw->state().resultNo(), 1);
    QVERIFY(resultLines(*draw).isEmpty());
    QCOMPARE(draw->Timer1().isActive(), whileRolling);
    QCOMPARE(display.Caption(), QStringLiteral("乙"));

    play(*draw, whileRolling ? u"tick" : u"start tick");
    QVERIFY(!draw->Timer1().isActive());
    QCOMPARE(boxes.calls(), std::vector<forms::MessageBoxCall>{kAllDrawnBox});
    QCOMPARE(timerWhileShown, std::vector<bool>{false});

    play(*draw, u"stop");
    QCOMPARE(boxes.calls(), (std::vector<forms::MessageBoxCall>{kAllDrawnBox, kAllDrawnBox}));
    QVERIFY(resultLines(*draw).isEmpty());
    QCOMPARE(display.Caption(), QStringLiteral("乙"));
    QVERIFY(control<forms::CommandButton>(*draw, "Command1").isEnabled());
    QCOMPARE(m_script.taken, m_script.numbers.size());

    // Names again, and the next clear rolls them.
    instances::Form1().Text2().setText(QStringLiteral("\r\n丙\r\n "));
    play(*draw, u"clear");
    drawOnce(*draw, 0.0);
    QCOMPARE(resultLines(*draw), QStringList{resultLine(1, QStringLiteral("丙"))});
    QCOMPARE(boxes.calls().size(), std::size_t(2));
}

QTEST_MAIN(BlankCandidatesTest)
#include "blank_candidates_test.moc"
