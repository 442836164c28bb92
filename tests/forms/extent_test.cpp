/*
 * Checks that a Label and a TextBox report position and size in twips exactly as they were set,
 * while their widget geometry is rounded to whole pixels. It also checks that a negative size
 * raises InvalidPropertyValue and leaves every twip property and the pixel geometry unchanged.
 * Each case builds its control on a fresh ProbeForm.
 */
#include "forms/extent.h"
#include "forms/label.h"
#include "forms/runtime_error.h"
#include "forms/text/text_box.h"
#include "tests/support/probe_form.h"

#include <QTest>

using forms::TwipsRect;
using test_support::ProbeForm;

class ExtentTest : public QObject
{
    Q_OBJECT

private slots:
    void extentKeepsExactTwips_data();
    void extentKeepsExactTwips();
    void negativeSizeFailsAndChangesNothing_data();
    void negativeSizeFailsAndChangesNothing();
};

void ExtentTest::extentKeepsExactTwips_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("pixelLeft");
    QTest::addColumn<int>("pixelWidth");

    // Each row's pixels are its twips divided by 15 and rounded. For example, 2040 / 15 = 136,
    // 3015 / 15 = 201, and 5100.5 / 15 = 340.03, which gives 340.
    QTest::newRow("whole pixels") << 2040.0F << 3015.0F << 136 << 201;
    QTest::newRow("half twips") << 5100.5F << 5100.5F << 340 << 340;
    // A negative left is accepted and maps to negative pixels: -30 / 15 = -2.
    QTest::newRow("negative left") << -30.0F << 15.0F << -2 << 1;
    // Seven twips is under half a pixel, so the left lands on pixel 0, and a zero width stays
    // zero.
    QTest::newRow("zero width") << 7.0F << 0.0F << 0 << 0;
}

void ExtentTest::extentKeepsExactTwips()
{
    QFETCH(float, left);
    QFETCH(float, width);
    QFETCH(int, pixelLeft);
    QFETCH(int, pixelWidth);

    ProbeForm window;
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("x"), {0, 0, 100, 100}, forms::Label::AutoSize::Off);
    label.setLeft(left);
    label.setWidth(width);
    // Reads give back what was set, not the pixels it was shown at.
    QCOMPARE(label.Left(), left);
    QCOMPARE(label.Width(), width);
    // Only the shown geometry is rounded, so a half-twip value reads back exactly while its pixels
    // drop the fraction.
    QCOMPARE(label.geometry().left(), pixelLeft);
    QCOMPARE(label.geometry().width(), pixelWidth);
}

void ExtentTest::negativeSizeFailsAndChangesNothing_data()
{
    // The statement number selects which of the four calls in the switch below is tried.
    QTest::addColumn<int>("statement");
    QTest::newRow("Width") << 0;
    QTest::newRow("Height") << 1;
    QTest::newRow("Move with negative width") << 2;
    QTest::newRow("Move with negative height") << 3;
}

void ExtentTest::negativeSizeFailsAndChangesNothing()
{
    QFETCH(int, statement);

    ProbeForm window;
    const TwipsRect before{150, 300, 1500, 750};
    forms::TextBox box(&window, QStringLiteral("T"), before);
    // The pixel rect is saved as well, so the final check covers the widget's geometry and not
    // only its twip properties.
    const QRect pixelsBefore = box.geometry();
    try {
        switch (statement) {
        case 0:
            box.setWidth(-1);
            break;
        case 1:
            // Half a twip below zero must fail just as a whole twip does.
            box.setHeight(-0.5F);
            break;
        case 2:
            // The third argument is the width and the fourth the height. The zero left and top
            // differ from the box's 150 and 300, so a partly applied move would show in the checks
            // below.
            box.Move(0, 0, -1, 100);
            break;
        case 3:
            box.Move(0, 0, 100, -360);
            break;
        }
        // Reached only if none of the calls threw.
        QFAIL("a negative size must raise a runtime error");
    } catch (const forms::RuntimeError &error) {
        QCOMPARE(error.number(), int(forms::RuntimeError::InvalidPropertyValue));
    }
    // Every twip property, and the pixel geometry after them, must match the values from before
    // the failed statement.
    QCOMPARE(box.Left(), before.left);
    QCOMPARE(box.Top(), before.top);
    QCOMPARE(box.Width(), before.width);
    QCOMPARE(box.Height(), before.height);
    QCOMPARE(box.geometry(), pixelsBefore);
}

QTEST_MAIN(ExtentTest)
#include "extent_test.moc"
