#include "forms/form.h"
#include "tests/support/controls.h"
#include "tests/support/probe_form.h"

#include <QPointer>
#include <QTest>

using test_support::flushUnloads;
using test_support::ProbeForm;

class FormTest : public QObject
{
    Q_OBJECT

private slots:
    void clientAreaInTwips();
    void unloadRunsItsHandlerOnceEvenWhenReentered();
    void showBringsItBackFromMinimised();
};

void FormTest::clientAreaInTwips()
{
    ProbeForm window;
    QCOMPARE(window.ScaleWidth(), 3000.0F);
    QCOMPARE(window.ScaleHeight(), 1500.0F);
    window.resize(101, 7);
    QCOMPARE(window.ScaleWidth(), 1515.0F);
    QCOMPARE(window.ScaleHeight(), 105.0F);
}

void FormTest::unloadRunsItsHandlerOnceEvenWhenReentered()
{
    QPointer<ProbeForm> window = new ProbeForm; // deletes itself when unloaded
    window->onUnload = [&] { window->Unload(); };
    window->Show();
    QVERIFY(window->isVisible());
    window->Unload();
    QCOMPARE(window->unloads, 1);
    QVERIFY(window->isUnloaded());
    QVERIFY(!window->isVisible());
    window->Unload();
    QCOMPARE(window->unloads, 1);
    flushUnloads();
    QVERIFY(window.isNull());

    // The close box unloads the same way.
    QPointer<ProbeForm> closed = new ProbeForm;
    closed->Show();
    QVERIFY(closed->close());
    QCOMPARE(closed->unloads, 1);
    flushUnloads();
    QVERIFY(closed.isNull());
}

// The draw window's back command shows the main window, which the user may
// have minimised meanwhile: it comes back, where it was, with its contents.
void FormTest::showBringsItBackFromMinimised()
{
    ProbeForm window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint place = window.pos();
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());

    window.Show();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QCOMPARE(window.pos(), place);

    // Not minimised, it stays as it is.
    window.unminimise();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QCOMPARE(window.pos(), place);
}

QTEST_MAIN(FormTest)
#include "form_test.moc"
