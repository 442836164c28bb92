#include "forms/message_box.h"

#include <QTest>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxSeamRecordsCalls();
};

void MessageBoxTest::messageBoxSeamRecordsCalls()
{
    int seenWhileOpen = 0;
    forms::Interception boxes([&](const forms::MessageBoxCall &) { ++seenWhileOpen; });
    forms::MsgBox(QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示"));
    {
        forms::Interception inner;
        forms::MsgBox(QStringLiteral("inner"), forms::MsgBoxStyle::OkOnly, QStringLiteral("t"));
        QCOMPARE(inner.calls().size(), std::size_t(1));
    }
    forms::MsgBox(QStringLiteral("已经随机完所有数据"), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示"));

    const std::vector<forms::MessageBoxCall> expected{
        {QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示")},
        {QStringLiteral("已经随机完所有数据"), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示")},
    };
    QVERIFY(boxes.calls() == expected);
    QCOMPARE(seenWhileOpen, 2);
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
