// Lines fitted to a box: the cache behind "one layout per text", what stays
// in view on one line or two, and that the glyphs land where the line says
// it is drawn.

#include "forms/fitted_line.h"
#include "forms/fonts.h"
#include "forms/line_fitter.h"
#include "tests/support/expected.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The same character as the … written in the expected strings; the elided checks count it and
// search for it.
const QChar kEllipsis(0x2026);

QFont face()
{
    return forms::songFont(12, true);
}

// Builds a text of exactly size units that ends with end. It repeats piece and then cuts the
// result short. For a 13-unit piece, a size of 40 and a 3-unit end, pieces are added until the
// text reaches 39 units, it is cut to 37, and the end brings it to 40.
QString repeated(const QString &piece, qsizetype size, const QString &end)
{
    QString text;
    while (text.size() + end.size() < size)
        text += piece;
    text.truncate(size - end.size());
    return text + end;
}

// `line` painted in black on white at `at` into an image of `size` logical
// pixels at `ratio` device pixels each.
QImage painted(const forms::FittedLine &line, QSize size, QPointF at, qreal ratio = 1)
{
    // The image holds size times ratio device pixels. Setting the ratio makes the painter work in
    // logical pixels, so at and the line's size keep their meaning at 2x.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    line.paint(painter, at, Qt::black);
    return image;
}

// The bounding box of the non-white pixels, in logical pixels.
QRectF inkBounds(const QImage &image)
{
    // Starts as a null QRect, because uniting a null rect with a pixel's rect gives that pixel's
    // rect. If there is no ink it stays null, which callers read as empty.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *const row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Any colour other than pure white counts as ink, so anti-aliased glyph edges are
            // included.
            if (row[x] != qRgb(255, 255, 255))
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    const qreal ratio = image.devicePixelRatio();
    // The scan works in device pixels, and dividing by the ratio gives logical pixels, the units
    // of the line's size.
    return QRectF(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio);
}

} // namespace

class FittedLineTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTextIsLaidOutOnce();
    void oneLineWithoutBlankEnds_data();
    void oneLineWithoutBlankEnds();
    void inkLiesWhereTheLineSays_data();
    void inkLiesWhereTheLineSays();
    void fixedDirectionKeepsTheNumberFirst();
    void twoLinesWhereTheyHelp_data();
    void twoLinesWhereTheyHelp();
    void tooLowABoxKeepsTheMinimum_data();
    void tooLowABoxKeepsTheMinimum();
};

void FittedLineTest::eachTextIsLaidOutOnce()
{
    // The third argument is the smallest pixel size the fitter may use. The later tests check
    // every result against it.
    forms::LineFitter fitter(face(), QSizeF(1000, 300), 50);
    const qreal size = fitter.line(QStringLiteral("甲")).pixelSize();
    (void)fitter.line(QStringLiteral("甲"));
    // Asking again for the same text reuses the stored layout, so the count stays at 1, while a
    // new text adds one layout.
    QCOMPARE(fitter.layouts(), 1);
    (void)fitter.line(QStringLiteral("乙丙"));
    QCOMPARE(fitter.layouts(), 2);
    // The same fit each time it is asked for.
    QCOMPARE(fitter.line(QStringLiteral("甲")).pixelSize(), size);
    // A cached fit returns the same pixel size and adds no layout.
    QCOMPARE(fitter.layouts(), 2);
}

void FittedLineTest::oneLineWithoutBlankEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("visible");

    QTest::newRow("line feed") << QStringLiteral("王\n小明") << QStringLiteral("王 小明");
    // Each CR, LF or tab becomes one space, so CR LF gives two spaces: every code unit is replaced
    // on its own.
    QTest::newRow("CR LF") << QStringLiteral("王\r\n小明") << QStringLiteral("王  小明");
    QTest::newRow("lone CR and tab") << QStringLiteral("王\r小\t明") << QStringLiteral("王 小 明");
    QTest::newRow("paragraph separator") << QStringLiteral("王\u2029明") << QStringLiteral("王 明");
    // Blanks at the ends are dropped after the replacement, so the trailing line feed disappears
    // as well.
    QTest::newRow("blanks at both ends") << QStringLiteral("  王小明 \n") << QStringLiteral("王小明");
    // A text that holds only blanks leaves an empty visible text.
    QTest::newRow("blank only") << QStringLiteral(" \t ") << QString();
}

void FittedLineTest::oneLineWithoutBlankEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, visible);

    forms::LineFitter fitter(face(), QSizeF(1000, 300), 50);
    const forms::FittedLine &line = fitter.line(text);
    QCOMPARE(line.visibleText(), visible);
    QVERIFY(!line.isElided());
    // One line high, whatever the text held.
    QVERIFY(line.size().height() <= 300.5);
}

void FittedLineTest::inkLiesWhereTheLineSays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("elided");

    // The loop adds 23 words of 18 units, 414 units, and End brings the text to 417 units, so
    // every row that uses it is elided.
    QString longLatin;
    while (longLatin.size() < 400)
        longLatin += QStringLiteral("Konstantinopoulou ");
    longLatin += QStringLiteral("End");
    const QString longHebrew = repeated(QStringLiteral("שלום עליכם "), 400, QStringLiteral("סוף"));
    // Forty units ending in 王小明, which the two-lines row expects to be shown whole on two lines.
    const QString forty = repeated(QStringLiteral("中关村科技园区创新服务中心"), 40, QStringLiteral("王小明"));
    // Every case runs at both 1x and 2x device pixel ratio, and the suffix in the row name shows
    // which.
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray at = ratio == 1 ? QByteArray("1x") : QByteArray("2x");
        QTest::addRow("scaled up, %s", at.constData()) << QStringLiteral("王小明") << ratio << 1 << false;
        QTest::addRow("Latin, %s", at.constData())
            << QStringLiteral("Alexandra Konstantinopoulou") << ratio << 1 << false;
        QTest::addRow("right to left, %s", at.constData()) << QStringLiteral("שלום עליכם") << ratio << 1 << false;
        QTest::addRow("elided, %s", at.constData()) << longLatin << ratio << 1 << true;
        QTest::addRow("two lines, %s", at.constData()) << forty << ratio << 2 << false;
        QTest::addRow("elided on two lines, %s", at.constData()) << longLatin << ratio << 2 << true;
        QTest::addRow("right to left elided on two lines, %s", at.constData()) << longHebrew << ratio << 2 << true;
    }
}

void FittedLineTest::inkLiesWhereTheLineSays()
{
    QFETCH(QString, text);
    QFETCH(qreal, ratio);
    QFETCH(int, maxLines);
    QFETCH(bool, elided);

    const QSizeF box(900, 200);
    // The direction comes from the text, and at most maxLines lines are used.
    forms::LineFitter fitter(face(), box, 40, Qt::LayoutDirectionAuto, maxLines);
    const forms::FittedLine &line = fitter.line(text);
    QCOMPARE(line.isElided(), elided);
    // Every row expects exactly maxLines lines, so a maxLines of 2 must really produce two lines.
    QCOMPARE(line.lineCount(), maxLines);
    QVERIFY(line.size().width() <= box.width() + 0.5);
    QVERIFY(line.pixelSize() >= 40);
    // Elided text is drawn at the 40-pixel minimum with a single ellipsis and keeps at least its
    // first 8 and last 3 units.
    if (elided) {
        QCOMPARE(line.pixelSize(), 40.0);
        QCOMPARE(line.visibleText().count(kEllipsis), 1);
        QVERIFY(line.visibleText().startsWith(text.left(8)));
        QVERIFY(line.visibleText().endsWith(text.right(3)));
    } else {
        // As large as the box allows, in one of its two directions.
        QVERIFY(line.size().width() >= box.width() - 1 || line.size().height() >= box.height() - 1);
    }

    // Painted away from the corner, so ink that spills past the reported rect on any side is still
    // inside the image and counted.
    const QPointF at(50, 30);
    const QRectF said(at, line.size());
    const QRectF ink = inkBounds(painted(line, QSize(1000, 300), at, ratio));
    // Glyphs may reach an eighth of the pixel size beyond the reported rect, which is 5 pixels at
    // the 40-pixel minimum.
    const qreal reach = line.pixelSize() / 8;
    QVERIFY2(said.adjusted(-reach, -reach, reach, reach).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(said.x())
                            .arg(said.y())
                            .arg(said.width())
                            .arg(said.height())));
    // And fills it: nothing drawn at the wrong size.
    QVERIFY2(ink.width() >= said.width() * 0.85, qPrintable(QString::number(ink.width())));
    // The height is compared with 60% of the pixel size rather than the full line height, because
    // glyph ink does not span the font's whole line.
    QVERIFY2(ink.height() >= line.pixelSize() * 0.6, qPrintable(QString::number(ink.height())));
}

void FittedLineTest::fixedDirectionKeepsTheNumberFirst()
{
    // A box low enough that every line gets the same size, from its height.
    const QSizeF box(2000, 60);
    // Two fitters share the same box: one is forced left to right and the other takes its
    // direction from the text.
    forms::LineFitter leftToRight(face(), box, 20, Qt::LeftToRight);
    forms::LineFitter fromText(face(), box, 20);
    // A number and a colon come before any Hebrew, so the first strong character is right to left
    // and the direction taken from the text is right to left.
    const QString result = QStringLiteral("1：שלום");

    const forms::FittedLine &number = leftToRight.line(QStringLiteral("1："));
    // The pixels covered by the number painted alone, rounded up to whole pixels; for example, a
    // width of 31.2 gives 32.
    const QRect numberPart(0, 0, qCeil(number.size().width()), qCeil(number.size().height()));
    const QImage alone = painted(number, QSize(2000, 100), QPointF());
    const QImage first = painted(leftToRight.line(result), QSize(2000, 100), QPointF());
    const QImage natural = painted(fromText.line(result), QSize(2000, 100), QPointF());
    // Both texts get the same pixel size, so the number's pixels can be compared one for one.
    QCOMPARE(leftToRight.line(result).pixelSize(), number.pixelSize());
    // When forced left to right, the full text's leading pixels match the number painted alone.
    QCOMPARE(first.copy(numberPart), alone.copy(numberPart));
    // Right to left from its text, the number goes to the other end.
    QVERIFY(natural.copy(numberPart) != alone.copy(numberPart));
}

void FittedLineTest::twoLinesWhereTheyHelp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QString>("visible"); // each line's text, or for an elided one its ends
    // True where the text must be shortened, which requires a pixel size of exactly the 20-pixel
    // minimum.
    QTest::addColumn<bool>("atMinimum");

    const QSizeF wide(600, 300); // two lines of 20 px type and more
    const QSizeF low(600, 50);   // one line of it
    // 60 and 200 CJK units ending in 王小明, both built by repeated.
    const QString cjk60 = repeated(QStringLiteral("中关村科技园区创新服务中心"), 60, QStringLiteral("王小明"));
    const QString cjk200 = repeated(QStringLiteral("中关村科技园区创新服务中心"), 200, QStringLiteral("王小明"));
    const QString hebrew = repeated(QStringLiteral("שלום עליכם "), 200, QStringLiteral("סוף"));
    const QString word = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis");

    QTest::newRow("a short name on one line")
        << QStringLiteral("王小明") << wide << 2 << QStringLiteral("王小明") << false;
    QTest::newRow("two words on two lines, larger") << QStringLiteral("Alexandra Konstantinopoulou") << wide << 2
                                                    << QStringLiteral("Alexandra\nKonstantinopoulou") << false;
    QTest::newRow("two words on one line when one is allowed")
        << QStringLiteral("Alexandra Konstantinopoulou") << wide << 1 << QStringLiteral("Alexandra Konstantinopoulou")
        << false;
    // The expected rows split exactly after the 30th unit.
    QTest::newRow("60 CJK characters, 30 a line")
        << cjk60 << QSizeF(610, 300) << 2 << cjk60.left(30) + QStringLiteral("\n") + cjk60.mid(30) << false;
    // An empty visible column means the test checks only that the word is shown whole on two
    // lines, wherever it breaks.
    QTest::newRow("a word too long for a line, broken anywhere") << word << QSizeF(300, 300) << 2 << QString() << false;
    // Expected form: the first unit and an ellipsis end the first row, and the end of the text
    // fills the second. Only these ends are compared.
    QTest::newRow("too long for two lines: its first line and its end")
        << cjk200 << wide << 2 << cjk200.left(1) + QStringLiteral("…\n") + QStringLiteral("王小明") << true;
    QTest::newRow("right to left, too long for two lines")
        << hebrew << wide << 2 << QStringLiteral("שלום…\nסוף") << true;
    // The 12 at the start forces left to right, so the number stays first, ahead of the ellipsis.
    QTest::newRow("number first, then right to left, too long")
        << QStringLiteral("12：") + hebrew << wide << 2 << QStringLiteral("12：…\nסוף") << true;
    QTest::newRow("two lines not allowed: the middle left out")
        << cjk200 << wide << 1 << cjk200.left(1) + QStringLiteral("…王小明") << true;
    QTest::newRow("box too low for two lines: the middle left out")
        << cjk200 << low << 2 << cjk200.left(1) + QStringLiteral("…王小明") << true;
}

// Two lines where the box allows them and they make the text larger or
// keep it whole; beyond that, at the minimum, both ends in view.
void FittedLineTest::twoLinesWhereTheyHelp()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFETCH(int, maxLines);
    QFETCH(QString, visible);
    QFETCH(bool, atMinimum);

    // Texts starting with 12 are laid out left to right; all others take their direction from the
    // text.
    forms::LineFitter fitter(
        face(), box, 20, text.startsWith(QStringLiteral("12")) ? Qt::LeftToRight : Qt::LayoutDirectionAuto, maxLines);
    const forms::FittedLine &line = fitter.line(text);
    const QString shown = line.visibleText();
    // Rows in the visible text are separated by line feeds, so the line count is one more than the
    // number of line feeds.
    QCOMPARE(line.lineCount(), int(shown.count(QLatin1Char('\n'))) + 1);
    QVERIFY(line.lineCount() <= maxLines);
    QVERIFY(line.size().width() <= box.width() + 0.5);
    // The line may be taller than the box only at the minimum size, when the box is too low for
    // even one line.
    QVERIFY(line.size().height() <= box.height() + 0.5 || line.pixelSize() == 20);
    QVERIFY(line.pixelSize() >= 20);
    if (atMinimum)
        QCOMPARE(line.pixelSize(), 20.0);
    else
        QVERIFY2(line.pixelSize() > 20, qPrintable(QString::number(line.pixelSize())));

    // The visible column picks the branch. Empty means whole but broken anywhere, no ellipsis
    // means the shown text must match exactly, and an ellipsis means the text is elided with the
    // given ends.
    const qsizetype gap = visible.indexOf(kEllipsis);
    if (gap < 0 && visible.isEmpty()) {
        // Whole, on two lines, broken wherever it had to be.
        QVERIFY(!line.isElided());
        QCOMPARE(line.lineCount(), 2);
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')), text);
    } else if (gap < 0) {
        QVERIFY(!line.isElided());
        QCOMPARE(shown, visible);
        // Compared after withoutBlanks, so a space that was turned into a row break still matches.
        QCOMPARE(test_support::withoutBlanks(shown), test_support::withoutBlanks(text));
    } else {
        // The ends given, and a line break where the rows part.
        QVERIFY(line.isElided());
        QCOMPARE(shown.count(kEllipsis), 1);
        // The part before the ellipsis must open the shown text, for example 中 for cjk200.
        QVERIFY2(shown.startsWith(visible.left(gap)), qPrintable(shown));
        // The part after the ellipsis, with its line feed dropped, must close the shown text; for
        // example, …\n王小明 gives 王小明.
        QVERIFY2(shown.endsWith(visible.mid(gap + 1).remove(QLatin1Char('\n'))), qPrintable(shown));
        // The ellipsis ends a row in the shown text exactly when it does in the expected text.
        // This tells a cut at the end of the first row apart from a cut in the middle of a single
        // line.
        QCOMPARE(shown.contains(QStringLiteral("…\n")), visible.contains(QStringLiteral("…\n")));
        // A shortened text must have fewer units than the original.
        QVERIFY(shown.size() < text.size());
        // Every line full: the shortened text uses the room it has.
        QVERIFY2(line.size().width() >= box.width() * 0.9, qPrintable(QString::number(line.size().width())));
    }

    // Painted where it says, as wide as it says.
    const QPointF at(10, 10);
    const QRectF said(at, line.size());
    // The image is the box plus 20 by 200 pixels, leaving room for the offset and for a line
    // taller than a low box.
    const QRectF ink = inkBounds(painted(line, (box + QSizeF(20, 200)).toSize(), at));
    // The slack here is a quarter of the pixel size, twice the eighth used above, which is 5
    // pixels at the 20-pixel minimum.
    const qreal reach = line.pixelSize() / 4;
    QVERIFY(said.adjusted(-reach, -reach, reach, reach).contains(ink));
    QVERIFY2(ink.width() >= said.width() * 0.85, qPrintable(QString::number(ink.width())));
    // Ink from one or two rows must cover at least half of the reported height.
    QVERIFY2(ink.height() >= said.height() * 0.5, qPrintable(QString::number(ink.height())));
}

void FittedLineTest::tooLowABoxKeepsTheMinimum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    for (const int lines : {1, 2}) {
        // The empty text is included to check that nothing is drawn for it.
        QTest::addRow("nothing, %d line(s)", lines) << QString() << lines;
        QTest::addRow("a short name, %d line(s)", lines) << QStringLiteral("王小明") << lines;
        QTest::addRow("two words, %d line(s)", lines) << QStringLiteral("Alexandra Konstantinopoulou") << lines;
    }
}

// A box lower than a line at the minimum, as the notice's row on a small
// screen: the text is drawn whole at the minimum, and nothing is nothing.
void FittedLineTest::tooLowABoxKeepsTheMinimum()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);

    // The box is 10 pixels high, below the 20-pixel minimum.
    forms::LineFitter fitter(face(), QSizeF(1000, 10), 20, Qt::LayoutDirectionAuto, maxLines);
    const forms::FittedLine &line = fitter.line(text);
    QVERIFY(!line.isElided());
    QCOMPARE(line.visibleText(), text);
    QCOMPARE(line.pixelSize(), 20.0);
    const QRectF ink = inkBounds(painted(line, QSize(1100, 100), QPointF(10, 10)));
    // An empty text paints no ink, and any other text paints some.
    QCOMPARE(ink.isEmpty(), text.isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot. The moc include supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(FittedLineTest)
#include "fitted_line_test.moc"
