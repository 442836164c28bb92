// The text box on a real X display, with Qt's accessibility switched on by
// a running AT-SPI bus (run through desktop_session.sh): what screen
// readers are told as the text, caret and selection change; the primary
// selection, read and offered by another program; a middle click; drags
// within the box and from another program, by real pointer events from
// xdotool. The other program is this binary started again in a helper
// mode (--print-selection, --offer-selection text, --drag-source text).

#include "forms/text/text_box.h"
#include "tests/support/real_deadline.h"
#include "tests/support/text_editing.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

using forms::TextPosition;
using test_support::kRealTimeoutMs;

namespace {

constexpr int kHelperSeconds = 60; // a helper left behind ends on its own

// The events screen readers are sent about one object, in words.
QStringList *g_heard = nullptr;
QObject *g_listenedTo = nullptr;

// Installed as Qt's accessibility update handler in initTestCase, so it sees every event Qt sends
// for any object. It writes one line per text event while g_heard is set and drops everything
// while it is null. Tests turn recording on and off just by setting that pointer.
void hear(QAccessibleEvent *event)
{
    if (!g_heard || event->object() != g_listenedTo)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        *g_heard << QStringLiteral("inserted %1 %2").arg(inserted->changePosition()).arg(inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        *g_heard << QStringLiteral("removed %1 %2").arg(removed->changePosition()).arg(removed->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        *g_heard << QStringLiteral("updated %1 %2 %3")
                        .arg(updated->changePosition())
                        .arg(updated->textRemoved(), updated->textInserted());
        break;
    }
    case QAccessible::TextCaretMoved:
        *g_heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *selected = static_cast<QAccessibleTextSelectionEvent *>(event);
        *g_heard << QStringLiteral("selection %1 %2").arg(selected->selectionStart()).arg(selected->selectionEnd());
        break;
    }
    default:
        break;
    }
}

// Blocks until xdotool exits. Returns true only on exit code 0. QProcess::execute returns a
// negative value when the program cannot start or crashes, so a missing xdotool also gives false.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QStringList xy(QPoint point)
{
    return {QString::number(point.x()), QString::number(point.y())};
}

// A drag by the real pointer from one point to another, with Ctrl held
// when `copy`; run on its own, as the drag runs an event loop of its own.
void startDragScript(QProcess &script, QPoint from, QPoint to, bool copy)
{
    // The step is a quarter of the distance, truncated per axis. From (100,50) to (180,50) the
    // step is (20,0): the pointer goes to (123,50), (143,50), (163,50) and then exactly to
    // (180,50).
    const QPoint step = (to - from) / 4;
    QStringList arguments = QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + xy(from);
    arguments << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3");
    for (int i = 1; i <= 4; ++i) {
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << xy(i == 4 ? to : from + step * i + QPoint(3, 0));
        arguments << QStringLiteral("sleep") << QStringLiteral("0.2");
    }
    // With copy, Ctrl goes down while the button is still held, followed by a one-pixel synced
    // move, so the drop happens with Ctrl down. Ctrl is let go only after mouseup.
    if (copy)
        arguments << QStringLiteral("keydown") << QStringLiteral("ctrl") << QStringLiteral("mousemove")
                  << QStringLiteral("--sync") << xy(to + QPoint(1, 0)) << QStringLiteral("sleep")
                  << QStringLiteral("0.3");
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    if (copy)
        arguments << QStringLiteral("keyup") << QStringLiteral("ctrl");
    // Started without waiting. The caller must keep its event loop running (the QTRY macros do) so
    // the window receives the pointer events, and must reap the process with ended().
    script.start(QStringLiteral("xdotool"), arguments);
}

// QProcess::waitForFinished fails for a process already seen to end.
bool ended(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(15000);
}

// Helper modes: another program on the same display.
class DragSource : public QWidget
{
public:
    explicit DragSource(QString text)
        : m_text(std::move(text))
    {}

protected:
    // Any press starts the drag at once. exec blocks in Qt's drag loop until the drop or a cancel,
    // and the program quits half a second later. The QDrag is a child of this widget and takes the
    // mime data.
    void mousePressEvent(QMouseEvent *) override
    {
        auto *const data = new QMimeData;
        data->setText(m_text);
        auto *const drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        QTimer::singleShot(500, qApp, &QCoreApplication::quit);
    }

private:
    QString m_text;
};

// --print-selection reads once and exits without an event loop, printing no newline so
// helperOutput can compare the text exactly. --offer-selection prints "ready" only after owning
// the selection, then stays in its loop to answer requests. Any other mode shows the drag source
// and prints its centre as "x y".
int helper(const QByteArray &mode, const QString &text)
{
    // Armed before every mode, so the two modes that enter exec also end after kHelperSeconds if
    // nobody kills them.
    QTimer::singleShot(kHelperSeconds * 1000, qApp, &QCoreApplication::quit);
    if (mode == "--print-selection") {
        std::fputs(QGuiApplication::clipboard()->text(QClipboard::Selection).toUtf8().constData(), stdout);
        return 0;
    }
    if (mode == "--offer-selection") {
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        std::puts("ready");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    DragSource source(text);
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(40, 700, 200, 120);
    source.show();
    if (!QTest::qWaitForWindowExposed(&source, kRealTimeoutMs))
        return 1;
    const QPoint centre = source.mapToGlobal(source.rect().center());
    std::printf("%d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Members are built in declaration order, so the window exists before the box is made its child.
struct Shown
{
    QWidget window;
    forms::TextBox box{&window, QStringLiteral("T"), {0, 0, 4500, 3000}};

    Shown()
    {
        window.setGeometry(300, 100, 400, 300);
        window.show();
        window.activateWindow();
    }

    // Just right of the left edge of the column, within its row, on screen.
    QPoint pointAt(TextPosition position)
    {
        // Saves the anchor and caret, moves the caret to read its rectangle, then restores both.
        // Restoring the anchor first and then extending to the caret keeps a selection. With
        // anchor {0,3} and caret {0,5}, 李四 stays selected, which dragsWithinTheBox relies on.
        const TextPosition caret = box.cursorPosition();
        const TextPosition anchor = box.anchorPosition();
        box.setCursorPosition(position);
        const QRect rect = box.cursorRect();
        box.setCursorPosition(anchor);
        box.setCursorPosition(caret, true);
        return box.viewport()->mapToGlobal(QPoint(rect.x() + 2, rect.center().y()));
    }
};

// What a helper prints. The event loop runs meanwhile: the helper may ask
// this program for its selection.
QString helperOutput(const QStringList &arguments)
{
    // Polls in 50 ms steps with qWait, so this program can answer the helper's request for its
    // selection. After a little over 20 s it returns a message that matches no expected text, so
    // the QCOMPARE fails and shows it.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    for (int waited = 0; process.state() != QProcess::NotRunning; waited += 50) {
        if (waited > 20000)
            return QStringLiteral("(the helper did not finish)");
        QTest::qWait(50);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TextBoxX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenReadersHearOfChanges_data();
    void screenReadersHearOfChanges();
    void selectingOffersThePrimarySelection_data();
    void selectingOffersThePrimarySelection();
    void middleClickPastesAnotherProgramsSelection();
    void dragsWithinTheBox_data();
    void dragsWithinTheBox();
    void dropFromAnotherProgram();
};

// Each check stops the whole run early if the display lacks what the later cases need.
void TextBoxX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(xdotool({QStringLiteral("version")}), "xdotool is missing");
    QVERIFY2(QGuiApplication::clipboard()->supportsSelection(), "no primary selection on this display");
    // Qt switches its accessibility on once it finds the AT-SPI bus.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "Qt's accessibility stayed off: no AT-SPI bus in this session",
                              kRealTimeoutMs);
    // Installed only once accessibility is active.
    QAccessible::installUpdateHandler(hear);
}

void TextBoxX11Test::screenReadersHearOfChanges_data()
{
    QTest::addColumn<QString>("keys"); // typed, or {S-Right}, {Backspace}, {Return}, {C-A}, {C-Z}
    QTest::addColumn<QStringList>("heard");

    // On "甲乙\r\n丙丁" with the caret after 丙: offset 4.
    QTest::newRow("typing") << QStringLiteral("x") << QStringList{"inserted 4 x", "caret 5"};
    // Offsets count a line break as one character: 甲 0, 乙 1, break 2, 丙 3. Backspace at 4
    // therefore removes 丙 at 3.
    QTest::newRow("Backspace") << QStringLiteral("{Backspace}") << QStringList{"removed 3 丙", "caret 3"};
    // A single \n is reported, even though Text() returns the box's text with \r\n.
    QTest::newRow("Return") << QStringLiteral("{Return}") << QStringList{"inserted 4 \n", "caret 5"};
    QTest::newRow("a caret move") << QStringLiteral("{Left}") << QStringList{"caret 3"};
    QTest::newRow("selecting") << QStringLiteral("{S-Right}") << QStringList{"caret 5", "selection 4 5"};
    // Ctrl+A moves the caret to the end (5) and selects 0–5. Typing over the selection is one
    // "updated" event, not a removal and an insertion, and it leaves an empty selection at 1.
    QTest::newRow("select all and type over it")
        << QStringLiteral("{C-A}z")
        << QStringList{"caret 5", "selection 0 5", "updated 0 甲乙\n丙丁 z", "caret 1", "selection 1 1"};
    QTest::newRow("undo") << QStringLiteral("x{C-Z}")
                          << QStringList{"inserted 4 x", "caret 5", "removed 4 x", "caret 4"};
}

void TextBoxX11Test::screenReadersHearOfChanges()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, heard);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window, kRealTimeoutMs));
    shown.box.setText(QStringLiteral("甲乙\r\n丙丁"));
    shown.box.setCursorPosition({1, 1});
    QStringList events;
    g_heard = &events;
    g_listenedTo = &shown.box;
    // Each plain character is typed on its own. A {name} is read up to the next } and mapped to
    // one key.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != u'{') {
            QTest::keyClicks(&shown.box, keys.mid(i, 1));
            continue;
        }
        const qsizetype close = keys.indexOf(u'}', i);
        const QString name = keys.mid(i + 1, close - i - 1);
        i = close;
        if (name == QStringLiteral("S-Right"))
            QTest::keyClick(&shown.box, Qt::Key_Right, Qt::ShiftModifier);
        else if (name == QStringLiteral("Left"))
            QTest::keyClick(&shown.box, Qt::Key_Left);
        else if (name == QStringLiteral("Backspace"))
            QTest::keyClick(&shown.box, Qt::Key_Backspace);
        else if (name == QStringLiteral("Return"))
            QTest::keyClick(&shown.box, Qt::Key_Return);
        else if (name == QStringLiteral("C-A"))
            QTest::keyClick(&shown.box, Qt::Key_A, Qt::ControlModifier);
        else if (name == QStringLiteral("C-Z"))
            QTest::keyClick(&shown.box, Qt::Key_Z, Qt::ControlModifier);
        else
            QFAIL(qPrintable(QStringLiteral("no key ") + name));
    }
    // Cleared before comparing: a failing QCOMPARE returns at once, and g_heard would otherwise
    // point at the destroyed local list.
    g_heard = nullptr;
    QCOMPARE(events, heard);

    // A text set by the program is one change of everything.
    g_heard = &events;
    events.clear();
    // Line breaks are turned into \n, as accessibility reports them.
    const QString before = shown.box.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.box.setText(QStringLiteral("新\r\n文"));
    g_heard = nullptr;
    QCOMPARE(events, (QStringList{QStringLiteral("updated 0 %1 新\n文").arg(before), QStringLiteral("caret 0")}));
}

void TextBoxX11Test::selectingOffersThePrimarySelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("offered");

    // On "张三 李四\r\n王五" with the caret after 张.
    QTest::newRow("Shift+End") << QStringLiteral("keys") << QStringLiteral("三 李四");
    // Line breaks reach the primary selection as \n, not \r\n.
    QTest::newRow("dragging the mouse") << QStringLiteral("mouse") << QStringLiteral("三 李四\n王");
    // {1,1} lies between 王 and 五; the double click selects the whole word.
    QTest::newRow("a double click") << QStringLiteral("double click") << QStringLiteral("王五");
    QTest::newRow("select all") << QStringLiteral("all") << QStringLiteral("张三 李四\n王五");
}

void TextBoxX11Test::selectingOffersThePrimarySelection()
{
    QFETCH(QString, how);
    QFETCH(QString, offered);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window, kRealTimeoutMs));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("张三 李四\r\n王五"));
    box.setCursorPosition({0, 1});
    QWidget *const viewport = box.viewport();
    // QTest's mouse functions take viewport coordinates and deliver events directly, while pointAt
    // returns global ones.
    const auto local = [&](TextPosition position) { return viewport->mapFromGlobal(shown.pointAt(position)); };
    if (how == QStringLiteral("keys")) {
        QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
    } else if (how == QStringLiteral("mouse")) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, local({0, 1}));
        QTest::mouseMove(viewport, local({1, 1}));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, local({1, 1}));
    } else if (how == QStringLiteral("double click")) {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, local({1, 1}));
    } else {
        box.selectAll();
    }
    // Read by another program, as a middle click elsewhere would.
    QCOMPARE(helperOutput({QStringLiteral("--print-selection")}), offered);
}

void TextBoxX11Test::middleClickPastesAnotherProgramsSelection()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window, kRealTimeoutMs));
    forms::TextBox &box = shown.box;
    const QString before = QStringLiteral("甲乙\r\n丙丁");
    box.setText(before);
    box.setFocus();

    QProcess offer;
    offer.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--offer-selection"), QStringLiteral("张三\n李四\r\n")});
    QVERIFY(offer.waitForReadyRead(20000));
    // Waiting for "ready" makes sure the helper owns the selection before the click.
    QCOMPARE(offer.readLine().trimmed(), QByteArray("ready"));

    // --sync waits until the pointer has arrived, then button 2 is clicked there.
    QVERIFY(xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + xy(shown.pointAt({1, 1}))
                    + QStringList{QStringLiteral("click"), QStringLiteral("2")}));
    QTRY_COMPARE_WITH_TIMEOUT(box.Text(), QStringLiteral("甲乙\r\n丙张三\r\n李四\r\n丁"), kRealTimeoutMs);
    QCOMPARE(box.cursorPosition(), (TextPosition{3, 0}));
    // One undo takes back the whole paste.
    box.undo();
    QCOMPARE(box.Text(), before);
    // Otherwise the helper would keep the selection until its own timer ends it.
    offer.kill();
    offer.waitForFinished();
}

void TextBoxX11Test::dragsWithinTheBox_data()
{
    QTest::addColumn<TextPosition>("to");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("after");

    // "李四" dragged in "张三 李四 王五\r\n赵六".
    QTest::newRow("moved to the end of the line")
        << TextPosition{0, 8} << false << QStringLiteral("张三  王五李四\r\n赵六");
    QTest::newRow("moved to the next line") << TextPosition{1, 1} << false << QStringLiteral("张三  王五\r\n赵李四六");
    QTest::newRow("moved to the start") << TextPosition{0, 0} << false << QStringLiteral("李四张三  王五\r\n赵六");
    QTest::newRow("copied with Ctrl") << TextPosition{1, 2} << true << QStringLiteral("张三 李四 王五\r\n赵六李四");
}

void TextBoxX11Test::dragsWithinTheBox()
{
    QFETCH(TextPosition, to);
    QFETCH(bool, copy);
    QFETCH(QString, after);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window, kRealTimeoutMs));
    forms::TextBox &box = shown.box;
    const QString before = QStringLiteral("张三 李四 王五\r\n赵六");
    box.setText(before);
    box.setFocus();
    // Anchor {0,3} and caret {0,5} select 李四. The press lands 4 px right of its start, inside the
    // selection.
    box.setCursorPosition({0, 3});
    box.setCursorPosition({0, 5}, true);
    const QPoint from = shown.pointAt({0, 3}) + QPoint(4, 0);
    // One pixel left of the target column's edge.
    const QPoint target = shown.pointAt(to) - QPoint(1, 0);

    QProcess script;
    startDragScript(script, from, target, copy);
    // The QTRY loop keeps events flowing while the xdotool script moves the real pointer.
    QTRY_COMPARE_WITH_TIMEOUT(box.Text(), after, kRealTimeoutMs);
    QVERIFY(ended(script));
    // After the drop, the moved or copied text is what is selected.
    QCOMPARE(box.selectedText(), QStringLiteral("李四"));
    // One undo takes the whole drag back.
    box.undo();
    QCOMPARE(box.Text(), before);
}

void TextBoxX11Test::dropFromAnotherProgram()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window, kRealTimeoutMs));
    forms::TextBox &box = shown.box;
    const QString before = QStringLiteral("甲乙\r\n丙丁");
    box.setText(before);

    QProcess source;
    source.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--drag-source"), QStringLiteral("王五\n赵六\r钱七")});
    QVERIFY2(source.waitForReadyRead(20000), "the other program did not show its window");
    // The helper prints its window centre as one "x y" line.
    const QList<QByteArray> centre = source.readLine().trimmed().split(' ');
    QCOMPARE(centre.size(), 2);
    const QPoint from(centre[0].toInt(), centre[1].toInt());

    QProcess script;
    startDragScript(script, from, shown.pointAt({0, 1}) - QPoint(1, 0), false);
    QTRY_COMPARE_WITH_TIMEOUT(box.Text(), QStringLiteral("甲王五\r\n赵六\r\n钱七乙\r\n丙丁"), kRealTimeoutMs);
    QVERIFY(ended(script));
    box.undo();
    QCOMPARE(box.Text(), before);
    // The drag source quits half a second after its drag ends.
    QVERIFY(ended(source));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The helper modes are picked before QTest sees the arguments. A missing text argument gives
    // an empty string.
    const QByteArray mode = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--print-selection" || mode == "--offer-selection" || mode == "--drag-source")
        return helper(mode, argc >= 3 ? QString::fromUtf8(argv[2]) : QString());
    TextBoxX11Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "text_box_x11_test.moc"
