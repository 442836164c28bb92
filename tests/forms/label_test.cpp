/*
 * Checks a forms::Label placed on a ProbeForm. With AutoSize on, a longer caption widens the label
 * while its left and top stay put, its width matches its size hint, and captions stay plain text.
 * With AutoSize off, spies count which caption sets and mouse actions raise captionChanged, Click
 * and doubleClicked.
 */
#include "forms/label.h"
#include "tests/support/probe_form.h"

#include <QSignalSpy>
#include <QTest>

using test_support::ProbeForm;

class LabelTest : public QObject
{
    Q_OBJECT

private slots:
    void labelSizesItselfToItsCaption();
    void labelReportsChangesAndDoubleClicks();
};

void LabelTest::labelSizesItselfToItsCaption()
{
    ProbeForm window;
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("信息："), {1200, 7200, 540, 180},
                       forms::Label::AutoSize::On);
    const float shortWidth = label.Width();
    label.setCaption(QStringLiteral("信息：左边98行数据； 右边51行数据；"));
    QVERIFY(label.Width() > shortWidth);
    QCOMPARE(label.Left(), 1200.0F);
    QCOMPARE(label.Top(), 7200.0F);
    QCOMPARE(label.geometry().width(), label.sizeHint().width());

    // Markup in a caption is shown as it is, never interpreted.
    label.setCaption(QStringLiteral("<b>x</b>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void LabelTest::labelReportsChangesAndDoubleClicks()
{
    ProbeForm window;
    window.show();
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("甲"), {0, 0, 1500, 600},
                       forms::Label::AutoSize::Off);
    label.show();
    QSignalSpy changes(&label, &forms::Label::captionChanged);
    QSignalSpy clicks(&label, &forms::Label::Click);
    QSignalSpy doubleClicks(&label, &forms::Label::doubleClicked);

    label.setCaption(QStringLiteral("乙"));
    label.setCaption(QStringLiteral("乙")); // the same text again is no change
    label.setCaption(QString());
    // Three sets give two changes: the repeated identical caption adds nothing, while the empty
    // caption after it counts.
    QCOMPARE(changes.count(), 2);

    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
    // Only a left-button double click counts; a right-button one and a single left click leave the
    // count at one, though the single click still raises Click.
    QTest::mouseDClick(&label, Qt::RightButton);
    QCOMPARE(doubleClicks.count(), 1);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
    QVERIFY(clicks.count() >= 1);
}

QTEST_MAIN(LabelTest)
#include "label_test.moc"
