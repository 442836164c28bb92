// Text dragged from another program and dropped on the box: inserted where
// it is dropped, with the line breaks of a paste, selected, and taken back
// by one undo; anything but text is refused. (Drags within the box, and
// the X11 primary selection, are tested on a real display.)

#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using forms::TextPosition;

namespace {

using Shown = test_support::ShownBox;

// Just right of the left edge of the column, within its row.
QPoint pointAt(forms::TextBox &box, TextPosition position)
{
    const TextPosition caret = box.cursorPosition();
    box.setCursorPosition(position);
    const QRect rect = box.cursorRect();
    box.setCursorPosition(caret);
    return {rect.x() + 1, rect.center().y()};
}

} // namespace

class TextBoxDropTest : public QObject
{
    Q_OBJECT

private slots:
    void textDroppedFromElsewhere_data();
    void textDroppedFromElsewhere();
    void onlyTextIsTaken();
};

void TextBoxDropTest::textDroppedFromElsewhere_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<TextPosition>("at");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("selected");

    // Dropped on "甲乙\r\n丙丁".
    QTest::newRow("a name inside a line")
        << QStringLiteral("张三") << TextPosition{1, 1} << QStringLiteral("甲乙\r\n丙张三丁") << QStringLiteral("张三");
    QTest::newRow("lines broken by LF") << QStringLiteral("x\ny") << TextPosition{0, 1}
                                        << QStringLiteral("甲x\r\ny乙\r\n丙丁") << QStringLiteral("x\r\ny");
    QTest::newRow("CR LF and a lone CR") << QStringLiteral("1\r\n2\r3") << TextPosition{0, 0}
                                         << QStringLiteral("1\r\n2\r\n3甲乙\r\n丙丁") << QStringLiteral("1\r\n2\r\n3");
    QTest::newRow("at the very end") << QStringLiteral("戊") << TextPosition{1, 2} << QStringLiteral("甲乙\r\n丙丁戊")
                                     << QStringLiteral("戊");
}

void TextBoxDropTest::textDroppedFromElsewhere()
{
    QFETCH(QString, dropped);
    QFETCH(TextPosition, at);
    QFETCH(QString, after);
    QFETCH(QString, selected);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    const QString before = QStringLiteral("甲乙\r\n丙丁");
    box.setText(before);
    box.setCursorPosition({0, 0});
    box.setCursorPosition({0, 2}, true);
    const QPoint point = pointAt(box, at);

    QMimeData data;
    data.setText(dropped);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(point), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // What another program offered to move is moved: it takes the text away.
    QCOMPARE(drop.dropAction(), drop.proposedAction());

    QCOMPARE(box.Text(), after);
    QCOMPARE(box.selectedText(), selected);
    box.undo();
    QCOMPARE(box.Text(), before);
    QVERIFY(!box.isUndoAvailable());
}

void TextBoxDropTest::onlyTextIsTaken()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("甲乙"));
    QMimeData data;
    data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    data.setData(QStringLiteral("application/octet-stream"), QByteArray("甲乙"));
    const QPoint point = pointAt(box, {0, 1});

    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(box.Text(), QStringLiteral("甲乙"));
    QVERIFY(!box.isUndoAvailable());
}

QTEST_MAIN(TextBoxDropTest)
#include "text_box_drop_test.moc"
