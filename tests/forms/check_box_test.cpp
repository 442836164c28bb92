/*
 * Clicks a CheckBox twice near its left edge and records Value() inside each Click handler, which
 * shows whether the value has already toggled by the time Click fires.
 */
#include "forms/check_box.h"
#include "tests/support/probe_form.h"

#include <QTest>

using test_support::ProbeForm;

class CheckBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxClickFollowsToggle();
};

void CheckBoxTest::checkBoxClickFollowsToggle()
{
    ProbeForm window;
    window.show();
    forms::CheckBox box(&window, QStringLiteral("Check1"), QStringLiteral("结果不重复"), {0, 0, 1575, 255});
    box.show();
    QList<int> valuesAtClick;
    connect(&box, &forms::CheckBox::Click, this, [&] { valuesAtClick.append(box.Value()); });
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    // The box starts unchecked, so the first click reads 1 and the second reads 0.
    QCOMPARE(valuesAtClick, (QList<int>{1, 0}));
}

QTEST_MAIN(CheckBoxTest)
#include "check_box_test.moc"
