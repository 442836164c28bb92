// Hostile and unusual text through the main window and the draw window: a
// paste of about 50 MB, NUL characters, lone surrogates, emoji, combining
// marks, right-to-left scripts and lines of a million code units. Nothing
// may crash or raise a runtime error, every code unit must come through
// the filter and the draw unchanged, and the windows must still work.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/reference_rules.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;
using namespace test_support;

namespace {

QString q(const std::u16string &text)
{
    return forms::toQString(text);
}

// What the user does: select everything in the box and paste over it.
void pasteOver(forms::TextBox &box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// Painting the window as it is now, so that drawing the text runs too.
void paint(QWidget &window)
{
    QVERIFY(!window.grab().isNull());
}

// `units` code units of text that repeats nowhere: random picks from
// pieces of many kinds, each kept whole.
QString longLine(qsizetype units, std::uint64_t seed)
{
    const std::u16string pieces[] = {
        u"名"s,     u"字"s,     u"王"s, u"丽"s,      u"a"s,      u"Z"s,      u"7"s,
        u" "s,      u"😀"s,      u"🇨🇳"s, u"e\u0301"s, u"\u0345"s, u"محمد"s,   u"שלום"s,
        u"\u202E"s, u"\u200B"s, u"\0"s, u"\xD800"s,  u"\xDC00"s, u"\uFEFF"s, u"\t"s,
    };
    std::mt19937_64 rng(seed);
    std::u16string text;
    text.reserve(std::size_t(units) + 8);
    while (qsizetype(text.size()) < units) {
        // Han characters from a wide range keep searches short.
        if (rng() % 2 == 0)
            text += char16_t(0x4E00 + rng() % 0x5000);
        else
            text += pieces[rng() % std::size(pieces)];
    }
    text.resize(std::size_t(units));
    return q(text);
}

} // namespace

class BadInputTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void hugePasteFiltersAndDraws();
    void unusualText_data();
    void unusualText();

private:
    // One round: start, one tick at r, stop; returns the committed line.
    QString drawOnce(form2 &draw, double r)
    {
        m_script.numbers.push_back(r);
        play(draw, u"start tick stop");
        const QStringList lines = resultLines(draw);
        return lines.isEmpty() ? QString() : lines.last();
    }
    void checkStillUsable(Form1 &main);

    NumberScript m_script;
    forms::Interception m_boxes;
};

void BadInputTest::cleanup()
{
    resetWindows();
    QGuiApplication::clipboard()->clear();
    m_script.clear();
    const std::vector<forms::MessageBoxCall> shown = m_boxes.calls();
    m_boxes.clear();
    for (const forms::MessageBoxCall &call : shown)
        QVERIFY2(call == kAllDrawnBox, qPrintable(QStringLiteral("unexpected box: ") + call.text));
}

// After whatever came before: a small list filters as the reference rules
// say and draws.
void BadInputTest::checkStillUsable(Form1 &main)
{
    if (form2 *const open = instances::loadedform2())
        play(*open, u"back");
    flushUnloads();
    QVERIFY(!instances::loadedform2());

    const QString small = QStringLiteral("张三\r\n李四\r\n张三丰\r\n张三\t\r\n王五");
    pasteOver(main.Text1(), small);
    click(main, "Command1");
    // 张三 with a tab copied along is 张三 again, and left out.
    const QString filtered = QStringLiteral("张三\r\n李四\r\n张三丰\r\n王五");
    QCOMPARE(q(reference::Filter(forms::view(small))), filtered);
    QCOMPARE(main.Text2().Text(), filtered);
    QCOMPARE(main.Label1().Caption(), informationLine(5, 4));

    form2 *const draw = openDraw(main, m_script);
    QVERIFY(draw);
    QCOMPARE(control<forms::ListBox>(*draw, "List1").ListCount(), 0);
    QCOMPARE(drawOnce(*draw, 0.99), resultLine(1, QStringLiteral("王五")));
    QCOMPARE(draw->state().resultNo(), 2);
    QCOMPARE(main.Text1().Text(), small);
}

void BadInputTest::hugePasteFiltersAndDraws()
{
    // Five million lines of one Han character and seven digits, drawn from
    // a hundred thousand ids, ending with a line break: 60 MB as UTF-8,
    // 100 MB in memory. The filter must keep exactly the first occurrence of
    // each token.
    constexpr qsizetype kLines = 5'000'000;
    constexpr std::uint32_t kIds = 100'000;
    std::mt19937_64 rng(2026);
    std::vector<bool> seen(kIds, false);
    QString pasted;
    pasted.reserve(kLines * 10);
    QString expected;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < kLines; ++i) {
        const auto id = std::uint32_t(rng() % kIds);
        const QString token = QChar(u'员') + QStringLiteral("%1").arg(id, 7, 10, QChar(u'0'));
        pasted += token;
        pasted += QStringLiteral("\r\n");
        if (!seen[id]) {
            seen[id] = true;
            if (kept++ > 0)
                expected += QStringLiteral("\r\n");
            expected += token;
        }
    }
    QVERIFY(kept > 90'000);

    Form1 &main = shownMain();
    pasteOver(main.Text1(), pasted);
    QVERIFY(main.Text1().Text() == pasted);
    paint(main);

    click(main, "Command1");
    // The trailing line break makes one more, blank, entry, which is left out.
    QCOMPARE(main.Label1().Caption(), informationLine(kLines + 1, kept));
    QVERIFY(main.Text2().Text() == expected);
    QVERIFY(main.Text1().Text() == pasted);
    paint(main);
    QVERIFY(m_boxes.calls().empty());

    // The draw window reads the filtered list: a hundred thousand candidates.
    form2 *const draw = openDraw(main, m_script);
    QVERIFY(draw);
    QCOMPARE(qsizetype(draw->state().allEntries().size()), kept);
    const QStringList candidates = expected.split(QStringLiteral("\r\n"));
    QCOMPARE(drawOnce(*draw, 0.0), resultLine(1, candidates.first()));
    QCOMPARE(drawOnce(*draw, std::nextafter(1.0, 0.0)), resultLine(2, candidates.last()));
    play(*draw, u"option");
    QStringList drawn;
    for (const double r : {0.5, 0.25, 0.75}) {
        const QString line = drawOnce(*draw, r);
        QCOMPARE(line.left(2), resultLine(drawn.size() + 1, {}));
        drawn << line.mid(2);
    }
    QCOMPARE(draw->state().lastIndex(), kept - 1 - 3);
    QCOMPARE(control<forms::ListBox>(*draw, "List1").ListCount(), 3);
    for (const QString &candidate : drawn)
        QVERIFY2(candidates.contains(candidate), qPrintable(candidate));
    paint(*draw);

    checkStillUsable(main);
}

void BadInputTest::unusualText_data()
{
    QTest::addColumn<QStringList>("entries");

    const auto list = [](std::initializer_list<std::u16string> entries) {
        QStringList result;
        for (const std::u16string &entry : entries)
            result << q(entry);
        return result;
    };
    QTest::newRow("NUL characters") << list({u"甲\0乙"s, u"\0"s, u"\0\0"s, u"乙"s, u"丙\0"s});
    QTest::newRow("lone high surrogates") << list({u"\xD800"s, u"名\xD83D"s, u"\xDBFF\xDBFF"s, u"甲"s});
    QTest::newRow("lone low surrogates") << list({u"\xDC00"s, u"\xDFFF名"s, u"名\xDC00字"s});
    QTest::newRow("surrogates in reverse order") << list({u"\xDE00\xD83D"s, u"\xD83D"s, u"\xDE00"s});
    // The two halves of one emoji on either side of a line break.
    QTest::newRow("pair split across entries") << list({u"甲\xD83D"s, u"\xDE00乙"s, u"😀"s});
    QTest::newRow("emoji") << list(
        {u"😀"s, u"👨‍👩‍👧‍👦"s, u"🇨🇳"s, u"👍🏽"s, u"😀😀"s, u"\xD83D"s, u"王😀丽"s});
    QTest::newRow("combining marks") << list({u"e\u0301"s, u"é"s, u"a\u0300\u0301\u0302\u0303\u0304\u0305\u0306\u0307"s,
                                              u"\u0301"s, u"Z\u0351\u0352\u0357\u035b\u0346\u033e\u034b\u0310"s,
                                              u"\u0345\u0345"s});
    QTest::newRow("right-to-left") << list({u"محمد"s, u"שלום"s, u"abc עברית 123"s, u"\u202Eabc\u202C"s, u"\u200F"s,
                                            u"محمد علي"s, u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"s});
    QTest::newRow("invisible characters and other separators")
        << list({u"\uFEFF名"s, u"\u200B"s, u"\u2028"s, u"\u2029"s, u"\u0085"s, u"\t"s, u"\v\f"s, u"\uFFFF"s, u"\uFFFD"s,
                 u"  "s});
    QTest::newRow("lines of 30,000 code units")
        << QStringList{longLine(30'000, 1), QStringLiteral("甲"), longLine(30'000, 2)};
    QTest::newRow("a line of a million code units") << QStringList{QStringLiteral("甲"), longLine(1'000'000, 3)};
}

void BadInputTest::unusualText()
{
    QFETCH(QStringList, entries);

    Form1 &main = shownMain();
    const QString source = entries.join(QStringLiteral("\r\n"));
    pasteOver(main.Text1(), source);
    // No code unit is lost or changed on the way in.
    QVERIFY(main.Text1().Text() == source);
    paint(main);

    click(main, "Command1");
    const std::u16string filtered = reference::Filter(forms::view(source));
    QVERIFY(main.Text2().Text() == q(filtered));
    QCOMPARE(main.Label1().Caption(), informationLine(entries.size(), qsizetype(reference::Split(filtered).size())));
    QVERIFY(main.Text1().Text() == source);
    paint(main);

    form2 *const draw = openDraw(main, m_script);
    QVERIFY(draw);
    const QStringList candidates = entriesOf(q(filtered));
    const auto n = double(candidates.size());
    paint(*draw);

    // With repetition: each candidate in turn, by the middle of its share of [0, 1).
    auto &list = control<forms::ListBox>(*draw, "List1");
    const auto &display = control<forms::Label>(*draw, "Label1");
    const auto &selected = control<forms::SingleLineTextBox>(*draw, "Text1");
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString line = drawOnce(*draw, (double(i) + 0.5) / n);
        QVERIFY2(line == resultLine(i + 1, candidates[i]), qPrintable(QStringLiteral("round %1").arg(i)));
        QVERIFY(display.Caption() == candidates[i]);
        QVERIFY(selected.Text() == line);
        QCOMPARE(draw->state().resultNo(), list.ListCount() + 1);
    }
    paint(*draw);
    // A click on the first line shows it exactly.
    clickLine(list, 0);
    QVERIFY(selected.Text() == resultLine(1, candidates[0]));

    // Without repetition: every candidate once, then the notice.
    play(*draw, u"option");
    QStringList drawn;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString line = drawOnce(*draw, 0.0);
        const QString prefix = resultLine(i + 1, {});
        QVERIFY(line.startsWith(prefix));
        drawn << line.mid(prefix.size());
    }
    QStringList expectedDrawn = candidates;
    drawn.sort();
    expectedDrawn.sort();
    QVERIFY(drawn == expectedDrawn);
    QCOMPARE(draw->state().lastIndex(), -1);
    paint(*draw);
    play(*draw, u"start tick");
    QVERIFY(!draw->Timer1().isActive());
    QCOMPARE(m_boxes.calls(), std::vector<forms::MessageBoxCall>{kAllDrawnBox});
    QCOMPARE(m_script.taken, m_script.numbers.size());
    QVERIFY(main.Text1().Text() == source);

    checkStillUsable(main);
}

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
