// Runs the windows on a real X display (Xvfb) with the xcb platform and
// drives them with real input events from xdotool, which catches what the
// offscreen platform cannot: a missing platform plugin, missing fonts,
// windows that never map, clicks that land elsewhere.

#include "app/application.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

// One key press and release through the X server, to the window that has
// the input focus; then the event loop runs long enough for a few ticks.
bool realKey(const char *key)
{
    const int status = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
    QTest::qWait(200);
    return status == 0;
}

// The window that the X property WM_TRANSIENT_FOR of `window` names, or 0.
unsigned long transientFor(const QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    if (!xprop.waitForFinished())
        return 0;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype hash = out.indexOf(QStringLiteral("# "));
    return hash < 0 ? 0 : out.mid(hash + 2).trimmed().toULong(nullptr, 16);
}

// A real click at the centre of `widget`, through the X server.
bool realClick(const QWidget &widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    const int status = QProcess::execute(QStringLiteral("xdotool"),
                                         {QStringLiteral("mousemove"), QString::number(centre.x()),
                                          QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    return status == 0;
}

} // namespace

class RealDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filterThenDrawWithRealClicks();
    void keysStartAndStopAndNeverLeave();
    void cleanupTestCase();

private:
    forms::Interception m_boxes;
};

void RealDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "xdotool is missing");
    app::SetUpApplication(*qApp);
}

void RealDisplayTest::filterThenDrawWithRealClicks()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(QFontInfo(control<QPushButton>(main, "Command1").font()).family(), QStringLiteral("Noto Serif CJK SC"));

    QVERIFY(realClick(control(main, "Command1")));
    QTRY_COMPARE(main.Label1().Caption(), informationLine(98, 51));
    const QStringList candidates = main.Text2().Text().split(QStringLiteral("\r\n"));

    QVERIFY(realClick(control(main, "Command2")));
    QTRY_VERIFY(instances::Loadedform2() != nullptr);
    form2 &draw = *instances::Loadedform2();
    QVERIFY(QTest::qWaitForWindowExposed(&draw));

    auto &start = control<QPushButton>(draw, "Command1");
    auto &stop = control<QPushButton>(draw, "Command2");
    auto &results = control<forms::ListBox>(draw, "List1");
    QVERIFY(realClick(start));
    QTRY_VERIFY(draw.Timer1().isActive());
    QTRY_VERIFY(stop.isEnabled()); // the first real tick
    QVERIFY(realClick(stop));
    QTRY_COMPARE(results.ListCount(), 1);
    QVERIFY(!draw.Timer1().isActive());

    const QString line = results.List(0);
    QVERIFY2(line.startsWith(resultLine(1, {})), qPrintable(line));
    QVERIFY2(candidates.contains(line.mid(2)), qPrintable(line));
    QCOMPARE(control<QLineEdit>(draw, "Text1").text(), line);
    QVERIFY(m_boxes.calls().empty());

    QVERIFY(realClick(control(draw, "Command3")));
    QTRY_VERIFY(!instances::Loadedform2());
    QVERIFY(main.isVisible());
}

void RealDisplayTest::keysStartAndStopAndNeverLeave()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(realClick(control(main, "Command1")));
    QTRY_VERIFY(!main.Text2().IsEmpty());
    QVERIFY(realClick(control(main, "Command2")));
    QTRY_VERIFY(instances::Loadedform2() != nullptr);
    form2 &draw = *instances::Loadedform2();
    QVERIFY(QTest::qWaitForWindowActive(&draw));
    QCOMPARE(transientFor(draw), static_cast<unsigned long>(main.winId()));

    auto &stop = control<QPushButton>(draw, "Command2");
    auto &results = control<forms::ListBox>(draw, "List1");
    QVERIFY(realClick(control(draw, "Command1")));
    QTRY_VERIFY(stop.isEnabled());
    QVERIFY(realClick(stop));
    QTRY_COMPARE(results.ListCount(), 1);

    // Start and stop, ten times over, then once more with Enter.
    for (int press = 0; press < 20; ++press)
        QVERIFY(realKey("space"));
    QVERIFY(realKey("Return"));
    QVERIFY(realKey("Return"));

    QTRY_COMPARE(results.ListCount(), 12);
    QCOMPARE(instances::Loadedform2(), &draw);
    QVERIFY(draw.isVisible());
    QVERIFY(!draw.Timer1().isActive());
    const QString shown = control<QLineEdit>(draw, "Text1").text();
    QVERIFY2(shown.startsWith(resultLine(12, {})), qPrintable(shown));
    QVERIFY(m_boxes.calls().empty());
}

void RealDisplayTest::cleanupTestCase()
{
    instances::Reset();
}

QTEST_MAIN(RealDisplayTest)
#include "real_display_test.moc"
