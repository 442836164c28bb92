// The stage on two offscreen screens, a laptop of 1280x800 that holds the
// main window and a projector of 1920x1080 to its right
// (stage_screens.json): the screen it opens on, what it shows as the draw
// goes on, and how a name of any length and script fits it.

#include "forms/check_box.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/stage.h"
#include "tests/support/windows.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

using namespace test_support;

// The bounding box of the pixels of `image` inside `area` that differ from `background`.
QRect inkBounds(const QImage &image, const QRect &area, QRgb background)
{
    // Starts as a null rect. Uniting a null rect with a 1x1 rect gives that 1x1 rect, so the box
    // grows from the first pixel that differs. When every pixel matches the background, the result
    // stays null and isEmpty() is true, which the callers test for.
    QRect ink;
    // Clipping to the image keeps the scan inside its rows and columns, even when the area is
    // computed from the screen's size (for example 0.44 of 1080, rounded down to 475 rows) rather
    // than from the grab itself.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // Each row is read as QRgb values, which holds only for 32-bit images; both callers
        // convert the grab to Format_RGB32 first. In that format, and in QColor::rgb(), alpha is
        // 0xff, so a background pixel compares equal to `background`.
        const auto *const line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (line[x] != background)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

// The first grapheme cluster, not the first code unit, so the ends of an emoji sequence or a
// surrogate pair are never split when a test checks what an elided name starts with.
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // From the start, toNextBoundary() gives the end of the first cluster, and left() takes
    // everything before it.
    return text.left(graphemes.toNextBoundary());
}

QString lastGrapheme(const QString &text)
{
    // Going to the end and then one boundary back gives the start of the last cluster; mid() from
    // there is the whole final grapheme.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    return text.mid(graphemes.toPreviousBoundary());
}

} // namespace

// Each test opens its own windows. cleanup() closes them and forgets recorded message boxes, so no
// test sees another's stage, draw window or boxes.
class StageFittingTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. The expected geometries kLaptop and kProjector only hold if the
    // two screens checked here are present.
    void initTestCase();
    void cleanup();

    void screenForTheStage_data();
    void screenForTheStage();
    void opensFullScreenAwayFromTheMainWindow_data();
    void opensFullScreenAwayFromTheMainWindow();
    void followsTheDrawWindow();
    void allDrawnMessageOverTheStage();
    void cursorHidesWhenTheMouseRests();
    void allDrawnNoticeInLargeType();
    void drawsCentred_data();
    void drawsCentred();
    void everyNameFits_data();
    void everyNameFits();
    void oneLayoutPerCandidate();

private:
    // Records every message box opened during a test. The tests assert calls().empty() to prove no
    // box interrupted the draw.
    forms::Interception m_boxes;
};

void StageFittingTest::initTestCase()
{
    checkTwoScreens();
}

void StageFittingTest::cleanup()
{
    // Windows are reset before the recorded boxes are cleared, so any box opened while the windows
    // unload is cleared too.
    resetWindows();
    m_boxes.clear();
}

void StageFittingTest::screenForTheStage_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QRect>("drawWindow");
    QTest::addColumn<int>("chosen");

    // The projector begins at x 1280, where the laptop ends, and the third screen at 3200 = 1280 +
    // 1920, so the screens sit side by side with no gap or overlap.
    const QRect left(0, 0, 1280, 800);
    const QRect right(1280, 0, 1920, 1080);
    const QRect third(3200, 0, 1024, 768);
    const QRect onLeft(100, 100, 600, 400);
    const QRect onRight(1500, 100, 600, 400);
    const QRect onThird(3300, 100, 600, 400);

    // `chosen` is an index into `screens`, or -1 when there is no screen to choose.
    QTest::newRow("no screen") << QList<QRect>{} << onLeft << onLeft << -1;
    QTest::newRow("one screen") << QList<QRect>{left} << onLeft << onLeft << 0;
    // The stage goes to a screen without the main window. With both windows on screen 0, that is
    // screen 1.
    QTest::newRow("both windows on the first of two") << QList<QRect>{left, right} << onLeft << onLeft << 1;
    QTest::newRow("both windows on the second of two") << QList<QRect>{left, right} << onRight << onRight << 0;
    QTest::newRow("draw window moved to the other screen") << QList<QRect>{left, right} << onLeft << onRight << 1;
    // This window covers x 1000 to 1279 on the laptop (280 px) and 1280 to 1734 on the projector
    // (455 px). Most of it is on screen 1, which is also free of the main window, so 1 is chosen.
    QTest::newRow("draw window mostly on the other screen")
        << QList<QRect>{left, right} << onLeft << QRect(1000, 100, 735, 352) << 1;
    // The main window covers 280 px of the laptop and 420 px of the projector. It counts as on
    // screen 1, so the stage goes to 0.
    QTest::newRow("main window mostly on the second screen")
        << QList<QRect>{left, right} << QRect(1000, 100, 700, 500) << onRight << 0;
    // The main window is on the middle screen and the draw window on the free third one, so the
    // stage follows the draw window to index 2.
    QTest::newRow("three screens, draw window on a free one")
        << QList<QRect>{left, right, third} << onRight << onThird << 2;
    // Both screens 0 and 2 are free. With the draw window on neither, the first free one, index 0,
    // is expected.
    QTest::newRow("three screens, both windows on the middle one")
        << QList<QRect>{left, right, third} << onRight << onRight << 0;
    // A main window on no screen rules out none of them. The stage takes the draw window's screen,
    // 1.
    QTest::newRow("main window off every screen")
        << QList<QRect>{left, right} << QRect(-900, -900, 10, 10) << onRight << 1;
    // A draw window on no screen gives no hint, so the stage takes the screen free of the main
    // window, 1.
    QTest::newRow("draw window off every screen")
        << QList<QRect>{left, right} << onLeft << QRect(-900, -900, 10, 10) << 1;
}

void StageFittingTest::screenForTheStage()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, mainWindow);
    QFETCH(QRect, drawWindow);
    QFETCH(int, chosen);
    QCOMPARE(stageScreen(screens, mainWindow, drawWindow), chosen);
}

void StageFittingTest::opensFullScreenAwayFromTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QRect>("mainScreen");
    QTest::addColumn<QRect>("stageScreen");

    // Each of the four ways to open the stage is tried with the main window on either screen, so
    // the stage should land on the other one.
    for (const char *how : {"F11", "F5", "Shift+F5", "double-click on the display"}) {
        QTest::addRow("%s, main window on the laptop", how) << QString::fromLatin1(how) << kLaptop << kProjector;
        QTest::addRow("%s, main window on the projector", how) << QString::fromLatin1(how) << kProjector << kLaptop;
    }
}

void StageFittingTest::opensFullScreenAwayFromTheMainWindow()
{
    QFETCH(QString, how);
    QFETCH(QRect, mainScreen);
    QFETCH(QRect, stageScreen);

    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"), mainScreen);
    QVERIFY(!draw.stage());
    if (how == QStringLiteral("double-click on the display")) {
        // The double-click goes to Label1, where the draw window shows the candidate.
        QTest::mouseDClick(&draw.Label1(), Qt::LeftButton);
    } else {
        // Only "Shift+F5" carries a modifier. Keys other than F11 are F5, with or without Shift.
        const Qt::KeyboardModifiers modifiers
            = how.startsWith(QStringLiteral("Shift")) ? Qt::ShiftModifier : Qt::NoModifier;
        // The key goes to the widget with focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), how.endsWith(QStringLiteral("F11")) ? Qt::Key_F11 : Qt::Key_F5,
                        modifiers);
    }

    Stage *const stage = draw.stage();
    QVERIFY(stage);
    QVERIFY(stage->isWindow());
    QVERIFY(stage->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(stage->windowState().testFlag(Qt::WindowFullScreen));
    // Full screen on the screen away from the main window, so the stage covers exactly that
    // screen's geometry.
    QCOMPARE(stage->geometry(), stageScreen);
    // The keys come to the stage.
    QTRY_COMPARE(QApplication::focusWidget(), stage);
    QVERIFY(!draw.isVisible()); // the stage stands in for it
    QCOMPARE(instances::loadedform2(), &draw);

    // Opening again only brings the same stage to the front.
    draw.openStage();
    QCOMPARE(draw.stage(), stage);
    QVERIFY(m_boxes.calls().empty());
}

void StageFittingTest::followsTheDrawWindow()
{
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙\r\n丙\r\n丁\r\n戊\r\n己\r\n庚"));
    Stage &stage = stageByF11(draw);
    QTRY_COMPARE(stage.shown().candidate, QStringLiteral("？？？？？？？"));
    QVERIFY(stage.shown().results.isEmpty());

    // Every tick, on the stage.
    QTest::keyClick(&stage, Qt::Key_Space);
    for (int tick = 0; tick < 3; ++tick) {
        draw.Timer1_Timer();
        QTRY_COMPARE(stage.shown().candidate, draw.Label1().Caption());
    }

    // Every stop: seven results, the stage shows the newest five, newest first.
    QTest::keyClick(&stage, Qt::Key_Space);
    QTRY_COMPARE(stage.shown().results, QStringList{draw.List1().List(0)});
    // Six more start, tick and stop rounds bring the list to seven results.
    for (int round = 0; round < 6; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    QCOMPARE(draw.List1().ListCount(), 7);
    QStringList newest;
    // Rows 6 down to 2 are the five newest, newest first. Row 6 holds result 7, hence the "7："
    // prefix checked below.
    for (int row = 6; row >= 2; --row)
        newest << draw.List1().List(row);
    QTRY_COMPARE(stage.shown().results, newest);
    QVERIFY(newest.first().startsWith(QStringLiteral("7：")));
    QVERIFY(stage.shown().notice.isEmpty()); // with repetition nothing runs out
    QCOMPARE(control<forms::SingleLineTextBox>(draw, "Text1").Text(), newest.first());

    // A clear empties the results and keeps the display.
    const QString display = draw.Label1().Caption();
    // Command4_Click() is the clear, called directly.
    draw.Command4_Click();
    QTRY_VERIFY(stage.shown().results.isEmpty());
    QCOMPARE(stage.shown().candidate, display);

    // A result, then an option change, which clears the results too.
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer();
    QTest::keyClick(&stage, Qt::Key_Space);
    QTRY_COMPARE(stage.shown().results.size(), 1);
    // Clicking Check1 turns the option on (Value 1), and that change empties the results as a
    // clear does.
    control<forms::CheckBox>(draw, "Check1").click();
    QCOMPARE(control<forms::CheckBox>(draw, "Check1").Value(), 1);
    QTRY_VERIFY(stage.shown().results.isEmpty());
    QVERIFY(m_boxes.calls().empty());
}

void StageFittingTest::allDrawnMessageOverTheStage()
{
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    // The option goes on before the stage opens, so with two candidates the pool is empty after
    // two results.
    test_support::click(draw, "Check1");
    Stage &stage = stageByF11(draw);

    QList<bool> timerOff;
    QList<QWidget *> over;
    // For each box, records at the moment it opens whether the timer had stopped and which window
    // was active.
    forms::Interception boxes([&](const forms::MessageBoxCall &) {
        timerOff << !draw.Timer1().isActive();
        // The window active while it opens.
        over << QApplication::activeWindow();
    });
    for (int round = 0; round < 2; ++round) {
        // The notice stays empty until the pool runs out.
        QTRY_VERIFY(stage.shown().notice.isEmpty());
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    // The pool is empty: the room reads it on the stage, with the last
    // winner still on display.
    QTRY_COMPARE(stage.shown().notice, kAllDrawnBox.text);
    // mid(2) drops the "2：" prefix (one digit and the full-width colon), leaving the second
    // winner, who is still on display.
    QCOMPARE(stage.shown().candidate, draw.List1().List(1).mid(2));
    // Running out shows only the notice; no message box opens yet.
    QVERIFY(boxes.calls().empty());

    // A further start runs into the empty pool: the tick shows one box and the stop a second, so
    // two calls in all and no third result.
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer();                    // finds it so
    QTest::keyClick(&stage, Qt::Key_Space); // stop repeats the message
    QCOMPARE(boxes.calls().size(), std::size_t{2});
    for (const forms::MessageBoxCall &call : boxes.calls())
        QCOMPARE(call.text, kAllDrawnBox.text);
    QCOMPARE(timerOff, (QList<bool>{true, true}));
    // The operator answers it on the main window's screen, not the room.
    for (const forms::MessageBoxCall &call : boxes.calls())
        QCOMPARE(call.over, &instances::Form1());
    // The stage is the active window while each box opens, even though each box belongs to the
    // main window.
    QCOMPARE(over, (QList<QWidget *>{&stage, &stage}));
    QCOMPARE(draw.List1().ListCount(), 2);
    QCOMPARE(draw.stage(), &stage);

    // A clear refills the pool.
    draw.Command4_Click();
    QTRY_VERIFY(stage.shown().notice.isEmpty());
}

void StageFittingTest::allDrawnNoticeInLargeType()
{
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n乙"));
    test_support::click(draw, "Check1");
    Stage &stage = stageByF11(draw);
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
        QTest::keyClick(&stage, Qt::Key_Space);
    }
    QCOMPARE(draw.List1().ListCount(), 2);
    QTRY_COMPARE(stage.shown().notice, kAllDrawnBox.text);
    stage.grab(); // paints the whole stage

    const Stage::Shown &shown = stage.shown();
    // At least a twelfth of the stage's height, with half a pixel for rounding. On the projector
    // that is 1080 / 12 = 90 px.
    QVERIFY2(shown.noticePixelSize >= stage.height() / 12.0 - 0.5, qPrintable(QString::number(shown.noticePixelSize)));
    QVERIFY(QRectF(stage.rect()).contains(shown.noticeRect));
    // The last winner stays in view: on display, and newest of the results,
    // neither of them under the notice.
    const QString last = draw.List1().List(1);
    QCOMPARE(shown.candidate, last.mid(2));
    QCOMPARE(shown.candidateVisible, last.mid(2));
    QVERIFY(!shown.candidateRect.intersects(shown.noticeRect));
    QCOMPARE(shown.results.value(0), last);
    // The notice ends by 0.58 of the height (626.4 px on the projector), above the band where
    // results are drawn.
    QVERIFY2(shown.noticeRect.bottom() <= stage.height() * 0.58, qPrintable(QString::number(shown.noticeRect.bottom())));
}

void StageFittingTest::drawsCentred_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("screen");

    const struct
    {
        const char *row;
        QString name;
    } names[] = {
        {"the seven question marks", QStringLiteral("？？？？？？？")},
        {"1 character", QStringLiteral("张")},
        {"3 characters", QStringLiteral("王小明")},
        {"full-width punctuation at the end", QStringLiteral("王小明，")},
        {"Latin with descenders", QStringLiteral("Peggy Quigley")},
        {"right to left", QStringLiteral("שלום עליכם")},
    };
    for (const auto &name : names) {
        QTest::addRow("%s on the projector", name.row) << name.name << kProjector;
        QTest::addRow("%s on the laptop", name.row) << name.name << kLaptop;
    }
}

void StageFittingTest::drawsCentred()
{
    QFETCH(QString, name);
    QFETCH(QRect, screen);

    // The main window goes on the other screen, so the stage opens on `screen`.
    form2 &draw = openDrawOn(name, screen == kLaptop ? kProjector : kLaptop);
    Stage &stage = stageByF11(draw);
    // With a single candidate, one start and one tick put it on display if it is not there yet.
    if (draw.Label1().Caption() != name) {
        QTest::keyClick(&stage, Qt::Key_Space);
        draw.Timer1_Timer();
    }
    QCOMPARE(draw.Label1().Caption(), name);
    // Converted to RGB32 so that inkBounds can read each row as QRgb.
    const QImage image = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = stage.palette().color(QPalette::Base).rgb();
    // The candidate's row: above the notice.
    const QRect ink = inkBounds(image, QRect(0, 0, screen.width(), int(screen.height() * 0.44)), background);
    QVERIFY(!ink.isEmpty());
    // The ink's centre is measured against half the width and 0.23 of the height. On the projector
    // that is (960, 248.4), with 19.2 px allowed across and 10.8 px down.
    const QPointF off = QRectF(ink).center() - QPointF(screen.width() / 2.0, screen.height() * 0.23);
    // Within a hundredth of the stage's width across, and of its height down.
    QVERIFY2(qAbs(off.x()) <= screen.width() / 100.0 && qAbs(off.y()) <= screen.height() / 100.0,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, off centre by %5,%6")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(off.x())
                            .arg(off.y())));
}

void StageFittingTest::cursorHidesWhenTheMouseRests()
{
    form2 &draw = openDrawOn(QStringLiteral("甲"));
    Stage &stage = stageByF11(draw);

    // Two rests. The second move is 10 px to the right, so the cursor must show again after being
    // hidden and then hide again.
    for (int move = 0; move < 2; ++move) {
        QElapsedTimer rest;
        QTest::mouseMove(&stage, stage.rect().center() + QPoint(move * 10, 0));
        rest.start();
        QVERIFY(stage.cursor().shape() != Qt::BlankCursor);
        // The test waits up to 5 s for the blank cursor. The check below requires that at least
        // 1.9 s passed since the move.
        QTRY_COMPARE_WITH_TIMEOUT(stage.cursor().shape(), Qt::BlankCursor, 5000);
        QVERIFY2(rest.elapsed() >= 1900, qPrintable(QString::number(rest.elapsed())));
    }
}

void StageFittingTest::everyNameFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<bool>("resultElided");
    QTest::addColumn<int>("lines"); // on display; 0 for either

    QString longName;
    // Builds 100,000 code units by stepping a fixed stride through a range. Neighbouring
    // characters always differ, so no run of repeats makes the name easier to fit.
    for (int i = 0; i < 100'000; ++i)
        longName += QChar(0x4E00 + (i * 7919) % 0x5000);
    QString longHebrew;
    // Repeated to at least 300 characters. A distinct final word follows, so the elided end can be
    // checked against it.
    while (longHebrew.size() < 300)
        longHebrew += QStringLiteral("שלום עליכם חברים יקרים ");
    longHebrew += QStringLiteral("סוף");
    // A company, a department and a person: what a sign-up form collects.
    const QString sixty = QStringLiteral("北京市海淀区中关村科技园区创新发展服务中心有限责任公司第三事业部软件研发中心"
                                         "基础平台组人工智能实验室高级工程师欧阳王小明");
    // Repeats `sixty` to 200 or more, cuts to 199 and appends one character. The name is exactly
    // 200 long and ends in a character the check on its last grapheme can find.
    QString twoHundred;
    while (twoHundred.size() < 200)
        twoHundred += sixty;
    twoHundred.truncate(199);
    twoHundred += QStringLiteral("末");

    const struct
    {
        const char *row;
        QString name;
        bool elided;
        bool resultElided;
        int lines;
    } names[] = {
        {"1 character", QStringLiteral("张"), false, false, 1},
        {"3 characters", QStringLiteral("王小明"), false, false, 1},
        {"7 characters", QStringLiteral("欧阳司马诸葛明"), false, false, 1},
        {"30 characters", QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"), false, false,
         2},
        {"40 Latin letters", QStringLiteral("Maximiliane Alexandros Konstantinopoulou"), false, false, 0},
        {"60 CJK characters", sixty, false, false, 2},
        {"200 CJK characters", twoHundred, true, true, 2},
        {"100,000 characters", longName, true, true, 2},
        {"Latin", QStringLiteral("Alexandra Konstantinopoulou"), false, false, 0},
        {"mixed scripts", QStringLiteral("市场部-王小明-工号10023"), false, false, 0},
        {"right to left", QStringLiteral("שלום עליכם"), false, false, 1},
        {"Arabic", QStringLiteral("محمد عبد الله"), false, false, 1},
        {"long right to left", longHebrew, true, true, 2},
        {"emoji", QStringLiteral("🎉王小明🎉"), false, false, 1},
        {"emoji sequence", QStringLiteral("👨‍👩‍👧‍👦 张家"), false, false, 1},
    };
    for (const auto &name : names) {
        QTest::addRow("%s on the projector", name.row)
            << name.name << kProjector << name.elided << name.resultElided << name.lines;
        QTest::addRow("%s on the laptop", name.row)
            << name.name << kLaptop << name.elided << name.resultElided << name.lines;
    }
}

void StageFittingTest::everyNameFits()
{
    QFETCH(QString, name);
    QFETCH(QRect, screen);
    QFETCH(bool, elided);
    QFETCH(bool, resultElided);
    QFETCH(int, lines);

    // The stage goes to the screen without the main window.
    form2 &draw = openDrawOn(QStringLiteral("甲\r\n") + name, screen == kLaptop ? kProjector : kLaptop);
    Stage &stage = stageByF11(draw);
    QCOMPARE(stage.geometry(), screen);
    QTest::keyClick(&stage, Qt::Key_Space);
    draw.Timer1_Timer(); // 甲
    draw.Timer1_Timer(); // the name
    QTest::keyClick(&stage, Qt::Key_Space);
    QCOMPARE(draw.Label1().Caption(), name);
    // A result line is the number, a full-width colon and the name.
    const QString result = QStringLiteral("1：") + name;
    QCOMPARE(draw.List1().List(0), result);
    const QImage image = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Stage::Shown &shown = stage.shown();
    QCOMPARE(shown.candidate, name);

    // Readable from the back of the room: a twentieth of the screen's height.
    const qreal minimum = screen.height() / 20.0;
    QVERIFY(qAbs(stage.minimumPixelSize() - minimum) <= 0.5);
    QVERIFY2(shown.candidatePixelSize >= stage.minimumPixelSize(),
             qPrintable(QString::number(shown.candidatePixelSize)));
    const QRectF box = shown.candidateRect;
    // The box may take at most 96% of the width (1843.2 px on the projector) and half the height,
    // with half a pixel for rounding.
    QVERIFY(box.width() <= screen.width() * 0.96 + 0.5);
    QVERIFY(box.height() <= screen.height() * 0.5 + 0.5);
    QVERIFY(shown.candidateLines == 1 || shown.candidateLines == 2);
    if (lines)
        QCOMPARE(shown.candidateLines, lines);

    // An elided name stays at the minimum size, holds exactly one elision character and is shorter
    // than the name.
    if (elided) {
        QCOMPARE(shown.candidatePixelSize, stage.minimumPixelSize());
        QCOMPARE(shown.candidateVisible.count(QChar(0x2026)), 1);
        QVERIFY(shown.candidateVisible.size() < name.size());
        // Both ends stay in view.
        QVERIFY2(shown.candidateVisible.startsWith(firstGrapheme(name)), qPrintable(shown.candidateVisible));
        QVERIFY2(shown.candidateVisible.endsWith(lastGrapheme(name)), qPrintable(shown.candidateVisible));
    } else {
        // As large as it fits: it fills the width, or the height allowed,
        // four tenths, which leaves a row for the all-drawn notice.
        QVERIFY2(box.width() >= screen.width() * 0.96 - 1 || box.height() >= screen.height() * 0.4 - 1,
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        // Whole: every character in view, nothing left out.
        QVERIFY2(!shown.candidateVisible.contains(QChar(0x2026)), qPrintable(shown.candidateVisible));
        // Blanks are left out of the compare because a line break may take the place of a space. A
        // name with no space must match exactly once the breaks are removed.
        QCOMPARE(withoutBlanks(shown.candidateVisible), withoutBlanks(name));
        if (!name.contains(QLatin1Char(' ')))
            QCOMPARE(QString(shown.candidateVisible).remove(QLatin1Char('\n')), name);
    }

    // What was painted lies where the stage says, inside the stage, clear of
    // its edges, and as tall as text of at least the minimum size is.
    const QRgb background = stage.palette().color(QPalette::Base).rgb();
    const QRect ink = inkBounds(image, QRect(0, 0, screen.width(), int(screen.height() * 0.44)), background);
    QVERIFY(!ink.isEmpty());
    // Glyphs may overhang their layout box by up to a quarter of the pixel size, for example 13.5
    // px at 54 px.
    const qreal reach = shown.candidatePixelSize / 4;
    QVERIFY2(box.adjusted(-reach, -reach, reach, reach).contains(QRectF(ink)),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // The ink must lie strictly inside, touching neither the left nor the right edge.
    QVERIFY(ink.left() > 0 && ink.right() < screen.width() - 1);
    QVERIFY(ink.top() > 0);
    // At least 0.3 of the minimum per line. At 54 px on two lines, that is 32.4 px of ink.
    QVERIFY2(ink.height() >= minimum * 0.3 * shown.candidateLines, qPrintable(QString::number(ink.height())));

    // Nothing in the notice's row while candidates are left.
    QVERIFY(shown.notice.isEmpty());
    // The notice's band, from 0.44 to 0.58 of the height, holds no ink at all.
    QVERIFY(
        inkBounds(image, QRect(0, int(screen.height() * 0.44), screen.width(), int(screen.height() * 0.14)), background)
            .isEmpty());

    // The result line follows the same rule, at its own minimum: a thirtieth
    // of the screen's height, on two rows if one is not enough.
    QCOMPARE(shown.results, QStringList{result});
    // The minimum is rounded to whole pixels: 1080 / 30 = 36 px, while 800 / 30 = 26.67 becomes 27
    // px.
    const qreal resultMinimum = std::round(screen.height() / 30.0);
    const QString visible = shown.resultsVisible.value(0);
    QVERIFY2(shown.resultPixelSizes.value(0) >= resultMinimum - 0.5,
             qPrintable(QString::number(shown.resultPixelSizes.value(0))));
    if (resultElided) {
        QCOMPARE(shown.resultPixelSizes.value(0), resultMinimum);
        QCOMPARE(visible.count(QChar(0x2026)), 1);
        // The elided result keeps its number and the first grapheme in front of the elision, and
        // the last grapheme after it.
        QVERIFY2(visible.startsWith(QStringLiteral("1：") + firstGrapheme(name)), qPrintable(visible));
        QVERIFY2(visible.endsWith(lastGrapheme(name)), qPrintable(visible));
    } else {
        QVERIFY2(!visible.contains(QChar(0x2026)), qPrintable(visible));
        QCOMPARE(withoutBlanks(visible), withoutBlanks(result));
    }
    // Beneath the notice's row, inside the stage.
    const QRect resultInk = inkBounds(
        image, QRect(0, int(screen.height() * 0.58), screen.width(), int(screen.height() * 0.42)), background);
    QVERIFY(!resultInk.isEmpty());
    QVERIFY(resultInk.left() > 0 && resultInk.right() < screen.width() - 1);
    QVERIFY(resultInk.bottom() < screen.height() - 1);
}

void StageFittingTest::oneLayoutPerCandidate()
{
    const QStringList names{QStringLiteral("甲"), QStringLiteral("乙丙"), QStringLiteral("丁戊己"),
                            QStringLiteral("Alexandra Konstantinopoulou"), QStringLiteral("市场部-王小明-工号10023")};
    form2 &draw = openDrawOn(names.join(QStringLiteral("\r\n")));
    // A fixed sequence. drawn * 7 % 5 goes 0, 2, 4, 1, 3 and repeats, giving r = 0.1, 0.5, 0.9,
    // 0.3, 0.7, each fifth of the range once every five ticks.
    draw.setRandomSource([drawn = 0]() mutable { return (drawn++ * 7 % 5 + 0.5) / 5; });
    Stage &stage = stageByF11(draw);
    // Starts with the display shown before any tick, which counts as one more distinct text.
    QSet<QString> shown{draw.Label1().Caption()};
    QTest::keyClick(&stage, Qt::Key_Space);
    for (int tick = 0; tick < 60; ++tick) {
        draw.Timer1_Timer();
        shown << draw.Label1().Caption();
        // Lets the stage handle each change before the next tick.
        QCoreApplication::processEvents();
    }
    // Sixty ticks show all five names as well as the opening display: six distinct texts.
    QCOMPARE(shown.size(), names.size() + 1);
    // One layout is built per distinct text shown, six here, however many times each text returns
    // over the sixty ticks.
    QCOMPARE(stage.candidateLayouts(), int(shown.size()));
}

QTEST_MAIN(StageFittingTest)
#include "stage_fitting_test.moc"
