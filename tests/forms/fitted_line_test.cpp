// Lines fitted to a box: the cache behind "one layout per text", what stays
// in view, and that the glyphs land where the line says it is drawn.

#include "forms/fitted_line.h"
#include "forms/fonts.h"
#include "forms/line_fitter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QChar kEllipsis(0x2026);

QFont face()
{
    return forms::songFont(12, true);
}

// `line` painted in black on white at `at` into an image of `size` logical
// pixels at `ratio` device pixels each.
QImage painted(const forms::FittedLine &line, QSize size, QPointF at, qreal ratio = 1)
{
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
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *const row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != qRgb(255, 255, 255))
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    const qreal ratio = image.devicePixelRatio();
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
};

void FittedLineTest::eachTextIsLaidOutOnce()
{
    forms::LineFitter fitter(face(), QSizeF(1000, 300), 50);
    const qreal size = fitter.line(QStringLiteral("甲")).pixelSize();
    (void)fitter.line(QStringLiteral("甲"));
    QCOMPARE(fitter.layouts(), 1);
    (void)fitter.line(QStringLiteral("乙丙"));
    QCOMPARE(fitter.layouts(), 2);
    // The same fit each time it is asked for.
    QCOMPARE(fitter.line(QStringLiteral("甲")).pixelSize(), size);
    QCOMPARE(fitter.layouts(), 2);
}

void FittedLineTest::oneLineWithoutBlankEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("visible");

    QTest::newRow("line feed") << QStringLiteral("王\n小明") << QStringLiteral("王 小明");
    QTest::newRow("CR LF") << QStringLiteral("王\r\n小明") << QStringLiteral("王  小明");
    QTest::newRow("lone CR and tab") << QStringLiteral("王\r小\t明") << QStringLiteral("王 小 明");
    QTest::newRow("paragraph separator") << QStringLiteral("王\u2029明") << QStringLiteral("王 明");
    QTest::newRow("blanks at both ends") << QStringLiteral("  王小明 \n") << QStringLiteral("王小明");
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
    QTest::addColumn<bool>("elided");

    QString longLatin;
    while (longLatin.size() < 400)
        longLatin += QStringLiteral("Konstantinopoulou ");
    longLatin += QStringLiteral("End");
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray at = ratio == 1 ? QByteArray("1x") : QByteArray("2x");
        QTest::addRow("scaled up, %s", at.constData()) << QStringLiteral("王小明") << ratio << false;
        QTest::addRow("Latin, %s", at.constData()) << QStringLiteral("Alexandra Konstantinopoulou") << ratio << false;
        QTest::addRow("right to left, %s", at.constData()) << QStringLiteral("שלום עליכם") << ratio << false;
        QTest::addRow("elided, %s", at.constData()) << longLatin << ratio << true;
    }
}

void FittedLineTest::inkLiesWhereTheLineSays()
{
    QFETCH(QString, text);
    QFETCH(qreal, ratio);
    QFETCH(bool, elided);

    const QSizeF box(900, 200);
    forms::LineFitter fitter(face(), box, 40);
    const forms::FittedLine &line = fitter.line(text);
    QCOMPARE(line.isElided(), elided);
    QVERIFY(line.size().width() <= box.width() + 0.5);
    QVERIFY(line.pixelSize() >= 40);
    if (elided) {
        QCOMPARE(line.pixelSize(), 40.0);
        QCOMPARE(line.visibleText().count(kEllipsis), 1);
        QVERIFY(line.visibleText().startsWith(QStringLiteral("Konstantinopoulou")));
        QVERIFY(line.visibleText().endsWith(QStringLiteral("End")));
    } else {
        // As large as the box allows, in one of its two directions.
        QVERIFY(line.size().width() >= box.width() - 1 || line.size().height() >= box.height() - 1);
    }

    const QPointF at(50, 30);
    const QRectF said(at, line.size());
    const QRectF ink = inkBounds(painted(line, QSize(1000, 300), at, ratio));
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
    QVERIFY2(ink.height() >= line.pixelSize() * 0.6, qPrintable(QString::number(ink.height())));
}

void FittedLineTest::fixedDirectionKeepsTheNumberFirst()
{
    // A box low enough that every line gets the same size, from its height.
    const QSizeF box(2000, 60);
    forms::LineFitter leftToRight(face(), box, 20, Qt::LeftToRight);
    forms::LineFitter fromText(face(), box, 20);
    const QString result = QStringLiteral("1：שלום");

    const forms::FittedLine &number = leftToRight.line(QStringLiteral("1："));
    const QRect numberPart(0, 0, qCeil(number.size().width()), qCeil(number.size().height()));
    const QImage alone = painted(number, QSize(2000, 100), QPointF());
    const QImage first = painted(leftToRight.line(result), QSize(2000, 100), QPointF());
    const QImage natural = painted(fromText.line(result), QSize(2000, 100), QPointF());
    QCOMPARE(leftToRight.line(result).pixelSize(), number.pixelSize());
    QCOMPARE(first.copy(numberPart), alone.copy(numberPart));
    // Right to left from its text, the number goes to the other end.
    QVERIFY(natural.copy(numberPart) != alone.copy(numberPart));
}

QTEST_MAIN(FittedLineTest)
#include "fitted_line_test.moc"
