#include "forms/list_box.h"
#include "forms/runtime_error.h"
#include "tests/support/probe_form.h"

#include <QSignalSpy>
#include <QTest>

using test_support::ProbeForm;

class ListBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void listIndexRaisesClick();
};

void ListBoxTest::listIndexRaisesClick()
{
    ProbeForm window;
    forms::ListBox list(&window, QStringLiteral("List1"), {0, 0, 3000, 3000});
    QSignalSpy clicks(&list, &forms::ListBox::Click);
    list.AddItem(QStringLiteral("1：甲"));
    list.AddItem(QStringLiteral("2：乙"));
    QCOMPARE(clicks.count(), 0);

    list.setListIndex(list.ListCount() - 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.List(list.ListIndex()), QStringLiteral("2：乙"));

    list.Clear(); // losing the selection is not a click
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.ListIndex(), -1);
    QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, (void)list.List(0));
    QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, list.setListIndex(0));
}

QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"
