/*
 * Checks the message box seam in forms. While an Interception lives, MsgBox calls are recorded and
 * handed to its callback, no real box appears, and a nested Interception takes the calls made
 * inside it. Without one, answerRealBox captures the real QMessageBox and answers it, so its icon,
 * title, text, owner, modality and buttons can be compared for each style number, with and without
 * an active window. The last case records whether the main window is still minimised at the moment
 * a box opens over it.
 */
#include "forms/message_box.h"
#include "tests/support/probe_form.h"
#include "tests/support/real_message_box.h"

#include <QApplication>
#include <QTest>

using test_support::answerRealBox;
using test_support::ProbeForm;

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxSeamRecordsCalls();
    void realBoxShowsOverTheActiveWindow_data();
    void realBoxShowsOverTheActiveWindow();
    void windowUnderTheBoxComesBackFromMinimised_data();
    void windowUnderTheBoxComesBackFromMinimised();
};

void MessageBoxTest::messageBoxSeamRecordsCalls()
{
    int seenWhileOpen = 0;
    forms::Interception boxes([&](const forms::MessageBoxCall &) { ++seenWhileOpen; });
    forms::MsgBox(QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示"));
    {
        // A nested Interception takes the calls made while it lives; the outer one neither records
        // nor reports them, which is why the expected list and the count of two hold only the
        // outer calls.
        forms::Interception inner;
        forms::MsgBox(QStringLiteral("inner"), forms::MsgBoxStyle::OkOnly, QStringLiteral("t"));
        QCOMPARE(inner.calls().size(), std::size_t(1));
    }
    // While intercepted, nothing reaches the screen.
    QVERIFY(!answerRealBox([] {
        // Run inside answerRealBox, which reports that no real box came up because the outer
        // Interception takes the call.
        forms::MsgBox(QStringLiteral("已经随机完所有数据"), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示"));
    }));

    const std::vector<forms::MessageBoxCall> expected{
        {QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示")},
        {QStringLiteral("已经随机完所有数据"), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示")},
    };
    QVERIFY(boxes.calls() == expected);
    QCOMPARE(seenWhileOpen, 2);
}

void MessageBoxTest::realBoxShowsOverTheActiveWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("ownerActive");
    QTest::addColumn<QMessageBox::Icon>("icon");

    // Styles by number as the windows give them: 48 warns, 16 is an error, 0 plain.
    QTest::newRow("nothing to draw: warning icon")
        << QStringLiteral("没内容") << 48 << QStringLiteral("提示") << true << QMessageBox::Warning;
    // Style 0 gives no icon; the title and text pass through unchanged.
    QTest::newRow("all drawn: no icon") << QStringLiteral("已经随机完所有数据") << 0 << QStringLiteral("提示") << true
                                        << QMessageBox::NoIcon;
    // A text with line breaks and a different title, to check both are shown as given, with the
    // Critical icon for 16.
    QTest::newRow("runtime error: error icon") << QStringLiteral("实时错误 '6':\n\n溢出") << 16
                                               << QStringLiteral("zevrin-draw") << true << QMessageBox::Critical;
    // With no active window the box has no owner, and the unshown window stays hidden, so
    // isVisible is expected false at the end.
    QTest::newRow("no active window: no owner")
        << QStringLiteral("没内容") << 48 << QStringLiteral("提示") << false << QMessageBox::Warning;
}

void MessageBoxTest::realBoxShowsOverTheActiveWindow()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(bool, ownerActive);
    QFETCH(QMessageBox::Icon, icon);

    ProbeForm window;
    // Only when an owner is wanted is the window shown and waited on until active; otherwise
    // activeWindow must be null before the box opens.
    if (ownerActive) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QCOMPARE(QApplication::activeWindow(), ownerActive ? &window : nullptr);

    // MsgBoxStyle is built straight from the table's number, so 48, 16 and 0 pick the icon.
    const auto shown = answerRealBox([&] { forms::MsgBox(text, forms::MsgBoxStyle{style}, title); });
    QVERIFY2(shown, "no message box came up");
    QCOMPARE(shown->icon, icon);
    QCOMPARE(shown->title, title);
    QCOMPARE(shown->text, text);
    QCOMPARE(shown->owner.data(), ownerActive ? &window : nullptr);
    // Checked while the box was up: application-modal, the active modal widget, and a lone Ok
    // button.
    QCOMPARE(shown->modality, Qt::ApplicationModal);
    QVERIFY(shown->activeModal);
    QCOMPARE(shown->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Answered, the box is gone; the window it stood over stays.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window.isVisible(), ownerActive);
}

// overIt passes the window as the box's owner; minimisedWhileOpen is whether the window should
// still be minimised when the box is asked for.
void MessageBoxTest::windowUnderTheBoxComesBackFromMinimised_data()
{
    QTest::addColumn<bool>("overIt");
    QTest::addColumn<bool>("minimisedWhileOpen");

    QTest::newRow("the box over the minimised window") << true << false;
    QTest::newRow("the box over the active window") << false << true;
}

// The quit question and, on two screens, the all-drawn box open over the
// main window, which the user may have minimised.
void MessageBoxTest::windowUnderTheBoxComesBackFromMinimised()
{
    QFETCH(bool, overIt);
    QFETCH(bool, minimisedWhileOpen);

    ProbeForm window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());

    QList<bool> minimised;
    // The callback samples the window's state at the moment MsgBox is called, before any box would
    // show.
    forms::Interception boxes([&](const forms::MessageBoxCall &) { minimised << window.isMinimized(); });
    forms::MsgBox(QStringLiteral("提示"), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示"),
                  overIt ? &window : nullptr);
    // Owned by the window, the box first brings it back from minimised; with no owner the window
    // stays minimised while the box is asked for. Either way the window is visible afterwards.
    QCOMPARE(minimised, QList<bool>{minimisedWhileOpen});
    QVERIFY(window.isVisible());
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
