#include "forms/list_box.h"
#include "forms/runtime_error.h"
#include "forms/strings.h"
#include "tests/support/probe_form.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using test_support::ProbeForm;

class ListBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void listIndexRaisesClick();
    void copyTheSelectedLines_data();
    void copyTheSelectedLines();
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

void ListBoxTest::copyTheSelectedLines_data()
{
    // Keys on the list after its last line was set current, as the draw
    // window does after each result; `copied` the lines on the clipboard,
    // joined by the platform's line end, empty for none.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QStringList>("copied");

    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    const QKeyCombination copy(Qt::ControlModifier, Qt::Key_C);
    const QStringList all{QStringLiteral("1：甲"), QStringLiteral("2：乙"), QStringLiteral("3：丙")};
    QTest::newRow("the current line") << QList<QKeyCombination>{copy} << QStringList{all[2]};
    QTest::newRow("Ctrl+A, every line") << QList<QKeyCombination>{selectAll, copy} << all;
    QTest::newRow("Shift+Up, two lines, in the list's order")
        << QList<QKeyCombination>{QKeyCombination(Qt::ShiftModifier, Qt::Key_Up), copy} << all.mid(1);
    QTest::newRow("Ctrl+A, then Up: one line again")
        << QList<QKeyCombination>{selectAll, QKeyCombination(Qt::Key_Up), copy} << QStringList{all[1]};
}

// Copying from the result list as from any list: Ctrl+C copies what is
// selected, Ctrl+A selects every line.
void ListBoxTest::copyTheSelectedLines()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, copied);

    ProbeForm window;
    forms::ListBox list(&window, QStringLiteral("List1"), {0, 0, 3000, 3000});
    for (const char16_t *const line : {u"1：甲", u"2：乙", u"3：丙"})
        list.AddItem(QString::fromUtf16(line));
    list.setListIndex(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    for (const QKeyCombination key : keys)
        QTest::keyClick(&list, key.key(), key.keyboardModifiers());
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.join(forms::platformLineEnd()));

    // The menu copies the same.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    list.copySelected();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.join(forms::platformLineEnd()));
}

QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"
