// Every face of the program falls back to colour emoji.

#include "forms/fonts.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

namespace {

// The families that draw `text` in `font`.
QStringList drawnBy(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

// How many pixels of `text` drawn black on white are neither black, white
// nor grey: colour.
int colouredPixels(const QFont &font, const QString &text)
{
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.hsvSaturation() > 80 && pixel.value() > 40)
                ++coloured;
        }
    }
    return coloured;
}

} // namespace

class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void emojiInColour_data();
    void emojiInColour();
};

void FontsTest::emojiInColour_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");

    QTest::newRow("Song, bold") << forms::songFont(42, true) << QStringLiteral("😀");
    QTest::newRow("Song, among Chinese") << forms::songFont(21.75) << QStringLiteral("张🎉伟");
    QTest::newRow("the default font") << forms::defaultFont(QApplication::font()) << QStringLiteral("Anna 🌟");
}

void FontsTest::emojiInColour()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);

    QVERIFY2(drawnBy(font, text).contains(QString::fromUtf16(forms::kEmojiFamily)),
             qPrintable(drawnBy(font, text).join(u',')));
    QVERIFY(colouredPixels(font, text) > 50);
    // The same text without its emoji has no colour.
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{FFFF}]")));
    QCOMPARE(colouredPixels(font, plain), 0);
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
