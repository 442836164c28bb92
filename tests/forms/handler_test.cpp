/*
 * Checks the error boundary around handlers. runHandler catches what a handler throws, ends the
 * handler there and reports it as one Critical box whose text starts with the error number.
 * resumeNext runs its statements in order, skips any that throw and shows no box. An Interception
 * records the boxes so that none is shown.
 */
#include "forms/handler.h"
#include "forms/message_box.h"
#include "forms/runtime_error.h"

#include <QTest>

#include <new>
#include <stdexcept>

class HandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void handlerBoundaryReportsRuntimeErrors_data();
    void handlerBoundaryReportsRuntimeErrors();
    void resumeNextSkipsOnlyFailingStatements();
};

void HandlerTest::handlerBoundaryReportsRuntimeErrors_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<int>("number");

    // Each row pairs what the handler throws with the number expected in the text: 380, 6, 9 and 7
    // for the four rows in turn.
    QTest::newRow("runtime error") << 0 << 380;
    QTest::newRow("overflow") << 1 << 6;
    QTest::newRow("index out of range") << 2 << 9;
    QTest::newRow("out of memory") << 3 << 7;
}

void HandlerTest::handlerBoundaryReportsRuntimeErrors()
{
    QFETCH(int, thrown);
    QFETCH(int, number);

    forms::Interception boxes;
    bool after = false;
    forms::runHandler([&] {
        switch (thrown) {
        case 0:
            throw forms::RuntimeError(forms::RuntimeError::InvalidPropertyValue);
        case 1:
            throw std::overflow_error("x");
        case 2:
            throw std::out_of_range("x");
        case 3:
            throw std::bad_alloc();
        }
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.calls().size(), std::size_t(1));
    QCOMPARE(boxes.calls()[0].style, forms::MsgBoxStyle::Critical);
    QVERIFY2(boxes.calls()[0].text.startsWith(QStringLiteral("实时错误 '%1'").arg(number)),
             qPrintable(boxes.calls()[0].text));

    // After the calls are cleared, a handler that does not throw must run to its end and show no
    // box.
    boxes.clear();
    forms::runHandler([&] { after = true; });
    QVERIFY(after);
    QVERIFY(boxes.calls().empty());
}

void HandlerTest::resumeNextSkipsOnlyFailingStatements()
{
    forms::Interception boxes;
    QList<int> ran;
    forms::resumeNext({
        [&] { ran.append(1); },
        [&] { throw forms::RuntimeError(forms::RuntimeError::InvalidPropertyValue); },
        [&] { ran.append(3); },
        [&] { throw std::overflow_error("x"); },
        [&] { ran.append(5); },
    });
    QCOMPARE(ran, (QList<int>{1, 3, 5}));
    QVERIFY(boxes.calls().empty());
}

QTEST_MAIN(HandlerTest)
#include "handler_test.moc"
