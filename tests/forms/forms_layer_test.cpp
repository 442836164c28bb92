/*
 * Exercises the forms layer: twips geometry of controls and windows, label, list and check box
 * events, message box interception, the error boundary around handlers, unloading, and the random
 * number generator. Each test builds its own Probe window to hold its controls. MsgBox calls made
 * while a forms::Interception exists go to that interception, which records them. When a nested
 * interception is open it takes the calls, and the outer one sees none of them. Each slot ending
 * in _data supplies rows to the slot of the same name without the suffix, as QtTest does.
 */
#include "forms/check_box.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/random.h"
#include "forms/runtime_error.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"

#include <QSignalSpy>
#include <QTest>

#include <set>
#include <stdexcept>

using forms::TwipsRect;
using test_support::flushUnloads;

namespace {

// A bare window to hold controls, counting its unload handler's runs.
class Probe : public forms::Form
{
public:
    // A top-level window with no parent whose client area starts at 3000 by 1500 twips. At the 15
    // twips per pixel the tests below expect, that is 200 by 100 pixels.
    Probe()
        : Form(nullptr, Qt::Window, 3000, 1500)
    {}
    // Counts how many times Form_Unload has run, so a test can see that a reentrant Unload does
    // not run the handler again.
    int unloads = 0;
    // Optional hook, run inside Form_Unload after the count has gone up; a test uses it to call
    // Unload again while the window is unloading.
    std::function<void()> onUnload;

protected:
    void Form_Unload() override
    {
        ++unloads;
        if (onUnload)
            onUnload();
    }
};

} // namespace

class FormsLayerTest : public QObject
{
    Q_OBJECT

private slots:
    void extentKeepsExactTwips_data();
    void extentKeepsExactTwips();
    void negativeSizeFailsAndChangesNothing_data();
    void negativeSizeFailsAndChangesNothing();
    void clientAreaInTwips();

    void labelSizesItselfToItsCaption();
    void labelReportsChangesAndDoubleClicks();
    void listIndexRaisesClick();
    void checkBoxClickFollowsToggle();

    void messageBoxSeamRecordsCalls();
    void handlerBoundaryReportsRuntimeErrors_data();
    void handlerBoundaryReportsRuntimeErrors();
    void resumeNextSkipsOnlyFailingStatements();

    void unloadRunsItsHandlerOnceEvenWhenReentered();

    void randomStaysBelowOne();
    void randomDiffersOnEveryStart();
    void randomWithSeedRepeats();
};

// Each row gives the twips set on a label and the pixel geometry expected for them. Every row fits
// 15 twips per pixel, for example 2040 / 15 = 136 and 3015 / 15 = 201.
void FormsLayerTest::extentKeepsExactTwips_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("pixelLeft");
    QTest::addColumn<int>("pixelWidth");

    QTest::newRow("whole pixels") << 2040.0F << 3015.0F << 136 << 201;
    // 5100.5 / 15 is about 340.03, so the half twip is gone from the pixels but must still be in
    // the value read back.
    QTest::newRow("half twips") << 5100.5F << 5100.5F << 340 << 340;
    // -30 / 15 = -2: a control may sit to the left of its parent's origin.
    QTest::newRow("negative left") << -30.0F << 15.0F << -2 << 1;
    // 7 / 15 is about 0.47, which lands on pixel 0. A zero width is accepted, unlike a negative
    // one.
    QTest::newRow("zero width") << 7.0F << 0.0F << 0 << 0;
}

void FormsLayerTest::extentKeepsExactTwips()
{
    QFETCH(float, left);
    QFETCH(float, width);
    QFETCH(int, pixelLeft);
    QFETCH(int, pixelWidth);

    Probe window;
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("x"), {0, 0, 100, 100}, forms::Label::AutoSize::Off);
    label.setLeft(left);
    label.setWidth(width);
    // Reads give back what was set, not the pixels it was shown at.
    QCOMPARE(label.Left(), left);
    QCOMPARE(label.Width(), width);
    QCOMPARE(label.geometry().left(), pixelLeft);
    QCOMPARE(label.geometry().width(), pixelWidth);
}

// Each row picks, by number, one of the statements in the switch below that asks for a negative
// size.
void FormsLayerTest::negativeSizeFailsAndChangesNothing_data()
{
    QTest::addColumn<int>("statement");
    QTest::newRow("Width") << 0;
    QTest::newRow("Height") << 1;
    QTest::newRow("Move with negative width") << 2;
    QTest::newRow("Move with negative height") << 3;
}

void FormsLayerTest::negativeSizeFailsAndChangesNothing()
{
    QFETCH(int, statement);

    Probe window;
    // 150, 300, 1500 and 750 twips are whole pixels (10, 20, 100 and 50), so the pixel rect taken
    // before the change is exact.
    const TwipsRect before{150, 300, 1500, 750};
    forms::TextBox box(&window, QStringLiteral("T"), before);
    const QRect pixelsBefore = box.geometry();
    try {
        switch (statement) {
        case 0:
            box.setWidth(-1);
            break;
        case 1:
            // -0.5 twips is only about -0.03 pixel, yet it must still fail.
            box.setHeight(-0.5F);
            break;
        case 2:
            // Move also asks for left and top 0, so this row checks that the whole call is
            // rejected, including the position and not just the size.
            box.Move(0, 0, -1, 100);
            break;
        case 3:
            box.Move(0, 0, 100, -360);
            break;
        }
        // Every row's statement is expected to throw, so reaching this line fails the row.
        QFAIL("a negative size must raise a runtime error");
    } catch (const forms::RuntimeError &error) {
        // The catch takes only RuntimeError; any other exception type escapes it.
        QCOMPARE(error.number(), int(forms::RuntimeError::InvalidPropertyValue));
    }
    // Both the twips and the pixel rect must equal what they were before, so no part of the failed
    // statement may have been applied.
    QCOMPARE(box.Left(), before.left);
    QCOMPARE(box.Top(), before.top);
    QCOMPARE(box.Width(), before.width);
    QCOMPARE(box.Height(), before.height);
    QCOMPARE(box.geometry(), pixelsBefore);
}

// Starts at the 3000 by 1500 twips given to the constructor. After a resize to 101 by 7 pixels it
// must report 101 × 15 = 1515 and 7 × 15 = 105, so the scale follows the widget's real size.
void FormsLayerTest::clientAreaInTwips()
{
    Probe window;
    QCOMPARE(window.ScaleWidth(), 3000.0F);
    QCOMPARE(window.ScaleHeight(), 1500.0F);
    window.resize(101, 7);
    QCOMPARE(window.ScaleWidth(), 1515.0F);
    QCOMPARE(window.ScaleHeight(), 105.0F);
}

void FormsLayerTest::labelSizesItselfToItsCaption()
{
    Probe window;
    // With AutoSize on, a longer caption must widen the label while its left and top stay at the
    // values given here.
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("信息："), {1200, 7200, 540, 180},
                       forms::Label::AutoSize::On);
    const float shortWidth = label.Width();
    label.setCaption(QStringLiteral("信息：左边98行数据； 右边51行数据；"));
    QVERIFY(label.Width() > shortWidth);
    QCOMPARE(label.Left(), 1200.0F);
    QCOMPARE(label.Top(), 7200.0F);
    // The pixel width must be exactly the size hint for the new caption.
    QCOMPARE(label.geometry().width(), label.sizeHint().width());

    // Markup in a caption is shown as it is, never interpreted.
    label.setCaption(QStringLiteral("<b>x</b>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void FormsLayerTest::labelReportsChangesAndDoubleClicks()
{
    Probe window;
    window.show();
    forms::Label label(&window, QStringLiteral("L"), QStringLiteral("甲"), {0, 0, 1500, 600},
                       forms::Label::AutoSize::Off);
    label.show();
    QSignalSpy changes(&label, &forms::Label::Change);
    QSignalSpy clicks(&label, &forms::Label::Click);
    QSignalSpy doubleClicks(&label, &forms::Label::DblClick);

    label.setCaption(QStringLiteral("乙"));
    label.setCaption(QStringLiteral("乙")); // the same text again is no change
    // An empty caption differs from the last one and so counts as a change: three calls give two
    // changes.
    label.setCaption(QString());
    QCOMPARE(changes.count(), 2);

    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
    // Only a left-button double click raises DblClick; a right-button one leaves the count at 1.
    QTest::mouseDClick(&label, Qt::RightButton);
    QCOMPARE(doubleClicks.count(), 1);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
    // The exact number of Click signals is left open, but the single click must raise at least
    // one.
    QVERIFY(clicks.count() >= 1);
}

void FormsLayerTest::listIndexRaisesClick()
{
    Probe window;
    forms::ListBox list(&window, QStringLiteral("List1"), {0, 0, 3000, 3000});
    QSignalSpy clicks(&list, &forms::ListBox::Click);
    list.AddItem(QStringLiteral("1：甲"));
    list.AddItem(QStringLiteral("2：乙"));
    QCOMPARE(clicks.count(), 0);

    // Setting the index from code raises Click once, while adding items did not.
    list.setListIndex(list.ListCount() - 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.List(list.ListIndex()), QStringLiteral("2：乙"));

    list.Clear(); // losing the selection is not a click
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.ListIndex(), -1);
    // On the emptied list, both reading item 0 and selecting index 0 throw RuntimeError.
    QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, (void)list.List(0));
    QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, list.setListIndex(0));
}

void FormsLayerTest::checkBoxClickFollowsToggle()
{
    Probe window;
    window.show();
    forms::CheckBox box(&window, QStringLiteral("Check1"), QStringLiteral("结果不重复"), {0, 0, 1575, 255});
    box.show();
    QList<int> valuesAtClick;
    connect(&box, &forms::CheckBox::Click, this, [&] { valuesAtClick.append(box.Value()); });
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    // Value is read inside the Click handler and is already the new state there: 1 after the first
    // click, 0 after the second.
    QCOMPARE(valuesAtClick, (QList<int>{1, 0}));
}

void FormsLayerTest::messageBoxSeamRecordsCalls()
{
    int seenWhileOpen = 0;
    // The outer interception records each box it receives and runs this hook for it.
    forms::Interception boxes([&](const forms::MessageBoxCall &) { ++seenWhileOpen; });
    forms::MsgBox(QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示"));
    {
        // While this nested interception exists it takes the call, so the inner box is neither
        // recorded by the outer one nor seen by its hook. The outer list and count therefore hold
        // two.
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

void FormsLayerTest::handlerBoundaryReportsRuntimeErrors_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<int>("number");

    // Each row pairs what the handler throws with the number the reported text must show: 380 for
    // InvalidPropertyValue, 6 for std::overflow_error, 9 for std::out_of_range and 7 for
    // std::bad_alloc.
    QTest::newRow("runtime error") << 0 << 380;
    QTest::newRow("overflow") << 1 << 6;
    QTest::newRow("index out of range") << 2 << 9;
    QTest::newRow("out of memory") << 3 << 7;
}

void FormsLayerTest::handlerBoundaryReportsRuntimeErrors()
{
    QFETCH(int, thrown);
    QFETCH(int, number);

    forms::Interception boxes;
    bool after = false;
    // RunHandler catches the exception, stops the handler at that point and reports exactly one
    // Critical box; nothing reaches the test.
    forms::RunHandler([&] {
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
        // Never reached in these rows, because every row throws first.
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.calls().size(), std::size_t(1));
    QCOMPARE(boxes.calls()[0].style, forms::MsgBoxStyle::Critical);
    // The text must start with the error number in quotes after the fixed prefix; if it does not,
    // the whole text is printed.
    QVERIFY2(boxes.calls()[0].text.startsWith(QStringLiteral("实时错误 '%1'").arg(number)),
             qPrintable(boxes.calls()[0].text));

    // Clearing the recorded calls lets the same interception check that a handler which does not
    // throw shows no box.
    boxes.clear();
    forms::RunHandler([&] { after = true; });
    QVERIFY(after);
    QVERIFY(boxes.calls().empty());
}

void FormsLayerTest::resumeNextSkipsOnlyFailingStatements()
{
    forms::Interception boxes;
    QList<int> ran;
    // Each lambda stands for one statement. A statement that throws is skipped, the rest still run
    // in order, and unlike RunHandler no box is shown.
    forms::ResumeNext({
        [&] { ran.append(1); },
        [&] { throw forms::RuntimeError(forms::RuntimeError::InvalidPropertyValue); },
        [&] { ran.append(3); },
        [&] { throw std::overflow_error("x"); },
        [&] { ran.append(5); },
    });
    QCOMPARE(ran, (QList<int>{1, 3, 5}));
    QVERIFY(boxes.calls().empty());
}

void FormsLayerTest::unloadRunsItsHandlerOnceEvenWhenReentered()
{
    QPointer<Probe> window = new Probe; // deletes itself when unloaded
    // The hook calls Unload again from inside the unload handler. The count staying at 1 shows
    // that the nested call does not run the handler again.
    window->onUnload = [&] { window->Unload(); };
    window->Show();
    QVERIFY(window->isVisible());
    window->Unload();
    QCOMPARE(window->unloads, 1);
    // The window is unloaded and hidden but not yet deleted, so the QPointer still points to it.
    QVERIFY(window->IsUnloaded());
    QVERIFY(!window->isVisible());
    // Calling Unload on a window that is already unloaded does nothing either.
    window->Unload();
    QCOMPARE(window->unloads, 1);
    // Deletion is deferred until flushUnloads; after it the QPointer is null.
    flushUnloads();
    QVERIFY(window.isNull());

    // The close box unloads the same way.
    QPointer<Probe> closed = new Probe;
    closed->Show();
    // close returns true because the close is accepted, and it runs Form_Unload exactly once, just
    // as Unload does.
    QVERIFY(closed->close());
    QCOMPARE(closed->unloads, 1);
    flushUnloads();
    QVERIFY(closed.isNull());
}

void FormsLayerTest::randomStaysBelowOne()
{
    // A fixed seed: the spread checks below fail for a fair generator only
    // rarely, and never on a rerun.
    forms::Random random = forms::Random::WithSeed(0x5EED'C0FF'EE15'2026ULL);
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double r = random.Next();
        // Every draw must lie in [0, 1), so 1.0 itself is never returned.
        QVERIFY(r >= 0.0 && r < 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // The numbers do spread over the whole interval.
    QVERIFY(lowest < 1e-5);
    QVERIFY(highest > 1 - 1e-5);
}

// Two generators made as at two program starts. Two fair 53-bit sequences
// share a number among their first thousand with probability below 2^-33;
// a fixed or guessable seed repeats every number, and a seed that only
// moves the start along one stream repeats most of them.
void FormsLayerTest::randomDiffersOnEveryStart()
{
    forms::Random first;
    forms::Random second;
    // The very first numbers of the two starts must differ as well, not only later ones.
    QVERIFY(first.Next() != second.Next());
    // seen holds the first generator's next thousand numbers, and none of the second generator's
    // next thousand may be among them.
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(first.Next());
    for (int i = 0; i < 1000; ++i)
        QVERIFY2(!seen.contains(second.Next()), qPrintable(QStringLiteral("number %1 of the second start").arg(i)));
}

void FormsLayerTest::randomWithSeedRepeats()
{
    // The two generators seeded with 977 must give the same sequence in lock step, while seed 978
    // must give a different one.
    forms::Random first = forms::Random::WithSeed(977);
    forms::Random second = forms::Random::WithSeed(977);
    forms::Random other = forms::Random::WithSeed(978);
    std::set<double> distinct;
    int shared = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = first.Next();
        QCOMPARE(second.Next(), r);
        // Counts the positions where seed 978 gives the same number as seed 977; a single match
        // fails the test.
        shared += other.Next() == r ? 1 : 0;
        distinct.insert(r);
    }
    // A thousand distinct numbers rule out a seeded sequence that sticks or repeats early.
    QCOMPARE(distinct.size(), std::size_t(1000));
    QCOMPARE(shared, 0);
}

QTEST_MAIN(FormsLayerTest)
#include "forms_layer_test.moc"
