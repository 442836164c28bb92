/*
 * Tests the main window. They cover its defined state and tab order, its twip layout at several
 * pixel sizes, the duplicate filter from Text1 into Text2 with its information line, the draw
 * command, and the lifetime of the draw and about windows it owns. Each test takes the window from
 * shownMain or instances::Form1, and cleanup resets every window and the message box record, so no
 * test depends on another. m_boxes collects every message box raised, and most tests require it to
 * stay empty, so an unexpected error box fails them.
 */
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace test_support;

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void initialStateMatchesDefinition();
    void buttonsUseASimplifiedChineseSongFace();
    void layout_data();
    void layout();
    void layoutUnderMinimumHeightAndBack();

    void filterOnSampleList();
    void filter_data();
    void filter();
    void filterTwiceGivesTheSameResult();

    void drawCommand_data();
    void drawCommand();
    void drawCommandWhileOpenOnlyBringsToFront();

    void backUnloadsOnceAndReopensFresh_data();
    void backUnloadsOnceAndReopensFresh();
    void aboutLabelOpensOneAboutWindow();
    void closingMainWindowTakesOwnedWindows();
    void closingMainWindowEndsTheEventLoop();

private:
    // Shared by all tests; cleared in cleanup after resetWindows.
    forms::Interception m_boxes;
};

void Form1Test::cleanup()
{
    resetWindows();
    m_boxes.clear();
}

// Asking instances::Form1() creates the window, but it creates it hidden, and neither the draw
// window nor the about window is loaded with it.
void Form1Test::initialStateMatchesDefinition()
{
    QVERIFY(!instances::loadedForm1());
    Form1 &main = instances::Form1();
    QVERIFY(!main.isVisible());
    QVERIFY(!instances::loadedform2());
    QVERIFY(!instances::loadedForm3());

    QCOMPARE(main.windowTitle(), QStringLiteral("Zevrin随机滚动抽奖工具，去相同，第三方抽奖软件！"));
    QCOMPARE(main.ScaleWidth(), 10200.0F);
    QCOMPARE(main.ScaleHeight(), 7860.0F);
    QVERIFY(!main.Icon().isNull());
    QVERIFY(main.Icon().availableSizes().contains(QSize(256, 256)));

    struct Expected
    {
        const char *name;
        QString caption;
        Twips place;
    };
    // A Twips value holds left, top, width and height. Text2 starts at 4680, 15 twips inside
    // Text1's 4695 width.
    const Expected controls[] = {
        {"Command1", QStringLiteral("相同的去掉->"), {840, 5880, 3015, 855}},
        {"Command2", QStringLiteral("抽奖"), {5280, 5880, 2535, 855}},
        {"Text1", {}, {0, 0, 4695, 5295}},
        {"Text2", {}, {4680, 0, 4935, 5295}},
    };
    for (const Expected &expected : controls) {
        QCOMPARE(twips(main, expected.name), expected.place);
        if (!expected.caption.isEmpty())
            QCOMPARE(control<QPushButton>(main, expected.name).text(), expected.caption);
    }
    // The labels size themselves to their captions from their defined corner.
    for (const char *name : {"Label1", "Label2"}) {
        const auto &label = control<forms::Label>(main, name);
        QCOMPARE(label.geometry().size(), label.sizeHint());
    }
    QCOMPARE(twips(main, "Label1").left, 1200.0F);
    QCOMPARE(twips(main, "Label2").left, 240.0F);
    QCOMPARE(main.Label1().Caption(), kFirstInformation);
    QCOMPARE(control<forms::Label>(main, "Label2").Caption(), QStringLiteral("关于"));
    QCOMPARE(control<forms::Label>(main, "Label2").foregroundRole(), QPalette::Highlight);

    // The sample holds 97 CRLF breaks, ends with one and has no blank line. Split at CRLF, it
    // gives 98 lines, the last one empty, which is why the filter later reports 98 lines on the
    // left.
    const QString sample = main.Text1().Text();
    QVERIFY(sample.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(sample.count(QStringLiteral("\r\n")), 97);
    QVERIFY(!sample.contains(QStringLiteral("\r\n\r\n")));
    for (const QString &name : sample.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        QVERIFY2(name.size() <= 11, qPrintable(name));
    QVERIFY(main.Text2().isEmpty());

    // Tab order follows the definition; labels take no focus.
    QStringList chain;
    // Walks the focus chain once around from Text1. It keeps only direct children that take tab
    // focus, so the labels and any inner widgets drop out.
    const QWidget *widget = &control(main, "Text1");
    do {
        if (widget->parentWidget() == &main && (widget->focusPolicy() & Qt::TabFocus))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != QStringLiteral("Text1"));
    QCOMPARE(chain, (QStringList{"Text1", "Command1", "Text2", "Command2"}));
    QCOMPARE(control(main, "Label1").focusPolicy(), Qt::NoFocus);
}

void Form1Test::buttonsUseASimplifiedChineseSongFace()
{
    const Form1 &main = instances::Form1();
    for (const char *name : {"Command1", "Command2"}) {
        // The size, weight and resolved family are all checked. The family shows which face the
        // system actually picked, not just the one that was asked for.
        const QFont font = control<QPushButton>(main, name).font();
        QCOMPARE(font.pointSizeF(), 14.25);
        QCOMPARE(font.weight(), QFont::Normal);
        // Not a Latin face, and not the Japanese or Traditional cut of a Han face.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Noto Serif CJK SC"));
    }
}

// Pixels become twips at 15 each, so 680 x 524 is 10200 x 7860. halfWidth is half the width.
// listHeight is the height less 1500, and buttonTop is 100 below that. Command1 sits at a fifth of
// the width, and Command2 sits 3015 + 3 to its right. For example, 5100, 6360, 6460, 2040 and 2040
// + 3018 = 5058.
void Form1Test::layout_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<float>("halfWidth");
    QTest::addColumn<float>("listHeight");
    QTest::addColumn<float>("buttonTop");
    QTest::addColumn<float>("command1Left");
    QTest::addColumn<float>("command2Left");

    // 10200 x 7860 twips, the defined size.
    QTest::newRow("defined size") << QSize(680, 524) << 5100.0F << 6360.0F << 6460.0F << 2040.0F << 5058.0F;
    // An odd width leaves half twips, which the layout does not round.
    QTest::newRow("odd width") << QSize(681, 524) << 5107.5F << 6360.0F << 6460.0F << 2043.0F << 5061.0F;
    // 24000 x 13500 twips: list height 13500 - 1500 = 12000, and Command1 at 24000 / 5 = 4800.
    QTest::newRow("maximised") << QSize(1600, 900) << 12000.0F << 12000.0F << 12100.0F << 4800.0F << 7818.0F;
    // 1500 twips high exactly: lists of height 0 are allowed.
    QTest::newRow("just high enough") << QSize(400, 100) << 3000.0F << 0.0F << 100.0F << 1200.0F << 4218.0F;
}

void Form1Test::layout()
{
    QFETCH(QSize, pixels);
    QFETCH(float, halfWidth);
    QFETCH(float, listHeight);
    QFETCH(float, buttonTop);
    QFETCH(float, command1Left);
    QFETCH(float, command2Left);

    Form1 &main = shownMain();
    main.resize(pixels);
    QCOMPARE(main.size(), pixels);

    QCOMPARE(twips(main, "Text1"), (Twips{0, 0, halfWidth, listHeight}));
    QCOMPARE(twips(main, "Text2"), (Twips{halfWidth, 0, halfWidth, listHeight}));
    QCOMPARE(twips(main, "Command1").top, buttonTop);
    QCOMPARE(twips(main, "Command1").left, command1Left);
    QCOMPARE(twips(main, "Command2").top, buttonTop);
    QCOMPARE(twips(main, "Command2").left, command2Left);
    QCOMPARE(twips(main, "Label1").top, buttonTop + 1000);
    QCOMPARE(twips(main, "Label2").top, buttonTop + 1000);
    // Never moved by the layout.
    QCOMPARE(twips(main, "Command1").width, 3015.0F);
    QCOMPARE(twips(main, "Label1").left, 1200.0F);
    QCOMPARE(twips(main, "Label2").left, 240.0F);
    QVERIFY(m_boxes.calls().empty());
}

// At 7515 x 900 twips the list height would be 900 - 1500 = -600, so Text1 keeps its whole old
// place. The other steps still run: Text2 takes half the width but its old height, the buttons go
// to -600 + 100 = -500 at 7515 / 5 = 1503, and the labels go to -500 + 1000 = 500.
void Form1Test::layoutUnderMinimumHeightAndBack()
{
    Form1 &main = shownMain();
    const Twips text1Before = twips(main, "Text1");
    const Twips text2Before = twips(main, "Text2");

    main.resize(501, 60);                        // 7515 x 900 twips: both list heights would be -600
    QCOMPARE(twips(main, "Text1"), text1Before); // the Move fails as a whole
    // Steps 2 and 3 still take effect.
    QCOMPARE(twips(main, "Text2"), (Twips{3757.5F, text2Before.top, 3757.5F, text2Before.height}));
    QCOMPARE(twips(main, "Command1").top, -500.0F);
    QCOMPARE(twips(main, "Command1").left, 1503.0F);
    QCOMPARE(twips(main, "Command2").left, 1503.0F + 3015.0F + 3.0F);
    QCOMPARE(twips(main, "Label1").top, 500.0F);
    QVERIFY(m_boxes.calls().empty()); // nothing reported

    // The defined size again: every height and position comes back from its own value, with
    // nothing left over from the failed Move.
    main.resize(680, 524);
    QCOMPARE(twips(main, "Text1").height, 6360.0F);
    QCOMPARE(twips(main, "Text2").height, 6360.0F);
    QCOMPARE(twips(main, "Text2").left, 5100.0F);
    QCOMPARE(twips(main, "Command2").left, 5058.0F);
}

// Of the sample's 98 lines, 51 distinct names are kept, joined by CRLF with no trailing break.
// Text1 is left untouched.
void Form1Test::filterOnSampleList()
{
    Form1 &main = shownMain();
    const QString sample = main.Text1().Text();
    click(main, "Command1");

    const QStringList kept = main.Text2().Text().split(QStringLiteral("\r\n"));
    QCOMPARE(kept.size(), 51);
    QCOMPARE(QSet<QString>(kept.begin(), kept.end()).size(), 51);
    QCOMPARE(main.Label1().Caption(), informationLine(98, 51));
    QCOMPARE(main.Text1().Text(), sample);
    // The information line grew from its corner.
    QVERIFY(main.Label1().Width() > 540);
    QCOMPARE(main.Label1().Left(), 1200.0F);
}

// The left count splits the source at each line break, blank lines included, so "A\r\n\r\nB\r\n"
// counts 4. The right count is the number of kept lines. Entries match only when equal after their
// ends are trimmed, case and containment aside. The first spelling survives as typed, and LF-only
// input comes back joined by CRLF.
void Form1Test::filter_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("filtered");
    QTest::addColumn<QString>("information");

    QTest::newRow("single entry copied unchanged")
        << QStringLiteral("  甲 ") << QStringLiteral("  甲 ") << QStringLiteral("信息：左边1行数据； 右边1行数据；");
    QTest::newRow("repeats removed") << QStringLiteral("A\r\nB\r\nA\r\nB\r\nC") << QStringLiteral("A\r\nB\r\nC")
                                     << QStringLiteral("信息：左边5行数据； 右边3行数据；");
    QTest::newRow("contained in an earlier entry")
        << QStringLiteral("Anna\r\nAnn\r\nanna\r\nAnna Lee") << QStringLiteral("Anna\r\nAnn\r\nanna\r\nAnna Lee")
        << QStringLiteral("信息：左边4行数据； 右边4行数据；");
    QTest::newRow("white space at the ends") << QStringLiteral("　张三\r\n张三 \r\n张三") << QStringLiteral("　张三")
                                             << QStringLiteral("信息：左边3行数据； 右边1行数据；");
    QTest::newRow("trailing line break and blank lines") << QStringLiteral("A\r\n\r\nB\r\n") << QStringLiteral("A\r\nB")
                                                         << QStringLiteral("信息：左边4行数据； 右边2行数据；");
    QTest::newRow("leading blank lines") << QStringLiteral("\r\n\r\n\r\nX") << QStringLiteral("X")
                                         << QStringLiteral("信息：左边4行数据； 右边1行数据；");
    QTest::newRow("blank lines only") << QStringLiteral("\r\n\r\n") << QString()
                                      << QStringLiteral("信息：左边3行数据； 右边0行数据；");
    QTest::newRow("pasted with LF only") << QStringLiteral("张三\n李四\n张三\n") << QStringLiteral("张三\r\n李四")
                                         << QStringLiteral("信息：左边4行数据； 右边2行数据；");
    QTest::newRow("empty source") << QString() << QString() << QStringLiteral("信息：左边0行数据； 右边0行数据；");
}

// Text2 is filled with an old value first, so each row proves the filter replaces it wholly, empty
// result included.
void Form1Test::filter()
{
    QFETCH(QString, source);
    QFETCH(QString, filtered);
    QFETCH(QString, information);

    Form1 &main = shownMain();
    main.Text1().setText(source);
    main.Text2().setText(QStringLiteral("old result, replaced"));
    const QString before = main.Text1().Text();
    click(main, "Command1");
    QCOMPARE(main.Text2().Text(), filtered);
    QCOMPARE(main.Label1().Caption(), information);
    QCOMPARE(main.Text1().Text(), before);
    QVERIFY(m_boxes.calls().empty());
}

// Running the filter on its own output state gives the same Text2 and information line.
void Form1Test::filterTwiceGivesTheSameResult()
{
    Form1 &main = shownMain();
    click(main, "Command1");
    const QString text2 = main.Text2().Text();
    const QString information = main.Label1().Caption();
    click(main, "Command1");
    QCOMPARE(main.Text2().Text(), text2);
    QCOMPARE(main.Label1().Caption(), information);
}

void Form1Test::drawCommand_data()
{
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("opens");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a single line break") << QStringLiteral("\r\n") << false;
    QTest::newRow("spaces only") << QStringLiteral("   ") << false;
    QTest::newRow("names") << QStringLiteral("甲\r\n乙") << true;
}

// A blank Text2 raises the single no-content box and loads no window. Names open a visible draw
// window that is a window of its own but has the main window as its parent.
void Form1Test::drawCommand()
{
    QFETCH(QString, text2);
    QFETCH(bool, opens);

    Form1 &main = shownMain();
    main.Text2().setText(text2);
    click(main, "Command2");
    if (opens) {
        QVERIFY(m_boxes.calls().empty());
        form2 *const draw = instances::loadedform2();
        QVERIFY(draw);
        QVERIFY(draw->isVisible());
        QCOMPARE(draw->parentWidget(), &main); // owned by the main window
        QVERIFY(draw->isWindow());
        QVERIFY(main.isVisible());
    } else {
        QCOMPARE(m_boxes.calls().size(), std::size_t(1));
        QVERIFY(m_boxes.calls()[0] == kNoContentBox);
        QVERIFY(!instances::loadedform2());
    }
}

// A second press while the draw window is open keeps the same window and its old list: lastIndex 1
// means the two names it opened with, not the new single name.
void Form1Test::drawCommandWhileOpenOnlyBringsToFront()
{
    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲\r\n乙"));
    form2 *const draw = openDraw(main);
    QVERIFY(draw);

    // Changes in the main window do not reach an open draw window.
    main.Text2().setText(QStringLiteral("丙"));
    click(main, "Command2");
    QCOMPARE(instances::loadedform2(), draw);
    QCOMPARE(draw->state().lastIndex(), 1);
    QVERIFY(draw->isVisible());
}

void Form1Test::backUnloadsOnceAndReopensFresh_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("back command") << false;
    QTest::newRow("close box") << true;
}

// Either way of leaving, the window stops being the loaded one at once, but the object is
// destroyed only when flushUnloads runs, and exactly once. A reopened window reads the new Text2,
// so it holds one name and starts its numbering at 1.
void Form1Test::backUnloadsOnceAndReopensFresh()
{
    QFETCH(bool, byCloseBox);

    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲\r\n乙"));
    QPointer<form2> draw = openDraw(main);
    QVERIFY(draw);
    QSignalSpy destroyed(draw.data(), &QObject::destroyed);

    if (byCloseBox)
        QVERIFY(draw->close());
    else
        click(*draw, "Command3");
    QVERIFY(!instances::loadedform2());
    QVERIFY(main.isVisible());
    QVERIFY(m_boxes.calls().empty()); // the nested unload is no error
    flushUnloads();
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(draw.isNull());

    main.Text2().setText(QStringLiteral("丙"));
    form2 *const fresh = openDraw(main);
    QVERIFY(fresh);
    QCOMPARE(fresh->state().lastIndex(), 0);
    QCOMPARE(fresh->state().resultNo(), 1);
}

// A second click on Label2 brings back the same about window rather than a new one.
void Form1Test::aboutLabelOpensOneAboutWindow()
{
    Form1 &main = shownMain();
    click(main, "Label2");
    Form3 *const about = instances::loadedForm3();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->parentWidget(), &main);

    click(main, "Label2");
    QCOMPARE(instances::loadedForm3(), about);

    // The draw window can be open at the same time.
    main.Text2().setText(QStringLiteral("甲"));
    QVERIFY(openDraw(main));
    QVERIFY(about->isVisible());
}

// Closing the main window unloads it, and after flushUnloads the owned draw and about windows are
// gone too, with no box raised.
void Form1Test::closingMainWindowTakesOwnedWindows()
{
    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲"));
    click(main, "Command2");
    click(main, "Label2");
    QPointer<form2> draw = instances::loadedform2();
    QPointer<Form3> about = instances::loadedForm3();

    QVERIFY(main.close());
    flushUnloads();
    QVERIFY(!instances::loadedForm1());
    QVERIFY(draw.isNull());
    QVERIFY(about.isNull());
    QVERIFY(m_boxes.calls().empty());
}

void Form1Test::closingMainWindowEndsTheEventLoop()
{
    Form1 &main = shownMain();
    main.Text2().setText(QStringLiteral("甲"));
    click(main, "Command2");
    click(main, "Label2");

    // Only if the loop would hang with the owned windows still open does
    // it give up.
    const std::optional<int> status = runUntilMainClosed();
    QVERIFY(status);
    QCOMPARE(*status, 0);
    QVERIFY(!instances::loadedForm1());
    QVERIFY(!instances::loadedform2());
    QVERIFY(!instances::loadedForm3());
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
