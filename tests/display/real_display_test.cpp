// Runs the windows on a real X display (Xvfb) with the xcb platform and
// drives them with real input events from xdotool, which catches what the
// offscreen platform cannot: a missing platform plugin, missing fonts,
// windows that never map, clicks that land elsewhere.

#include "app/application.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text/text_box.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/program.h"
#include "tests/support/real_input.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace test_support;

namespace {

// The window that the X property WM_TRANSIENT_FOR of `window` names, or 0.
unsigned long transientFor(const QWidget &window)
{
    // Runs xprop on the window's X id and takes the hex id after "# ", as in
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x1e00003"; any other output, such as a not-found
    // message without "# ", gives 0.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    // If xprop cannot start or does not finish within the default wait, the result is 0, the same
    // as having no transient owner.
    if (!xprop.waitForFinished())
        return 0;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype hash = out.indexOf(QStringLiteral("# "));
    // toULong returns 0 when the text is not valid hex, so garbled output also reads as no owner.
    return hash < 0 ? 0 : out.mid(hash + 2).trimmed().toULong(nullptr, 16);
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last.
class RealDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filterThenDrawWithRealClicks();
    void keysStartAndStopAndNeverLeave();
    void programWindowClassIsTheDesktopFiles();
    void cleanupTestCase();

private:
    // Each test ends by asserting that calls() is still empty, which means none of the real clicks
    // or keys raised a box through this member.
    forms::Interception m_boxes;
};

void RealDisplayTest::initTestCase()
{
    // Under any platform but xcb the real X input and xprop checks below would not be exercising
    // these windows.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // QProcess::execute returns the exit code, or a negative value when xdotool cannot be started,
    // so only a working xdotool passes.
    QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "xdotool is missing");
    app::setUpApplication(*qApp);
}

void RealDisplayTest::filterThenDrawWithRealClicks()
{
    Form1 &main = shownMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main, kRealTimeoutMs));
    // QFontInfo reports the family actually resolved, so a missing font installation yields a
    // fallback family and fails this comparison.
    QCOMPARE(QFontInfo(control<QPushButton>(main, "Command1").font()).family(), QStringLiteral("Noto Serif CJK SC"));

    QPointer<form2> draw;
    ZD_REQUIRE(openDrawByRealClicks(main, draw));
    QCOMPARE(main.Label1().Caption(), informationLine(98, 51));
    // Text2 holds the filtered candidates joined by CRLF; the drawn name is looked up in this list
    // below.
    const QStringList candidates = main.Text2().Text().split(QStringLiteral("\r\n"));
    QVERIFY(QTest::qWaitForWindowExposed(draw, kRealTimeoutMs));
    const std::initializer_list<Watched> windows{{"main window", &main}, {"draw window", draw.data()}};

    QVERIFY(realClick(draw->Command1()));
    ZD_REQUIRE(waitFor(
        "the first tick", [&] { return draw->Command2().isEnabled(); }, windows));
    QVERIFY(draw->Timer1().isActive());
    QVERIFY(realClick(draw->Command2()));
    ZD_REQUIRE(waitFor(
        "the first result", [&] { return draw->List1().ListCount() == 1; }, windows));
    // Recording the result stops Timer1, so a stopped timer and a single line together mean
    // exactly one draw was recorded.
    QVERIFY(!draw->Timer1().isActive());

    const QString line = draw->List1().List(0);
    QVERIFY2(line.startsWith(resultLine(1, {})), qPrintable(line));
    // mid(2) drops the two-character result prefix, for example "1：甲" becomes "甲", which must be
    // one of the filtered candidates.
    QVERIFY2(candidates.contains(line.mid(2)), qPrintable(line));
    QCOMPARE(control<QLineEdit>(*draw, "Text1").text(), line);
    QVERIFY(m_boxes.calls().empty());

    QVERIFY(realClick(control(*draw, "Command3")));
    // Command3 unloads the draw window, and only the main window is left for waitFor to watch.
    ZD_REQUIRE(waitFor("the draw window to unload", [] { return !instances::loadedform2(); }, {{"main window", &main}}));
    QVERIFY(main.isVisible());
}

void RealDisplayTest::keysStartAndStopAndNeverLeave()
{
    Form1 &main = shownMain();
    QPointer<form2> draw;
    ZD_REQUIRE(openDrawByRealClicks(main, draw));
    // The window must be active rather than just exposed, because xdotool keys go to whichever
    // window holds the X focus.
    QVERIFY(QTest::qWaitForWindowActive(draw, kRealTimeoutMs));
    // The draw window's WM_TRANSIENT_FOR must name the main window's X id.
    QCOMPARE(transientFor(*draw), static_cast<unsigned long>(main.winId()));
    const std::initializer_list<Watched> windows{{"main window", &main}, {"draw window", draw.data()}};

    QVERIFY(realClick(draw->Command1()));
    ZD_REQUIRE(waitFor(
        "the first tick", [&] { return draw->Command2().isEnabled(); }, windows));
    QVERIFY(realClick(draw->Command2()));
    ZD_REQUIRE(waitFor(
        "the first result", [&] { return draw->List1().ListCount() == 1; }, windows));

    // Start and stop, ten times over with Space, then once more with Enter.
    for (int round = 1; round <= 11; ++round) {
        // Each round records one result on top of the one drawn above, so after round r the list
        // has r+1 lines; after 11 rounds that is 12.
        const char *const key = round <= 10 ? "space" : "Return";
        QVERIFY(realKey(key));
        ZD_REQUIRE(waitFor(
            "a tick after the start key", [&] { return draw->Command2().isEnabled(); }, windows));
        QVERIFY(realKey(key));
        ZD_REQUIRE(waitFor(
            "the result of the stop key",
            [&] { return draw->List1().ListCount() == round + 1 && !draw->Timer1().isActive(); }, windows));
    }

    QCOMPARE(draw->List1().ListCount(), 12);
    // No key press closed or replaced the draw window.
    QCOMPARE(instances::loadedform2(), draw.data());
    QVERIFY(draw->isVisible());
    const QString shown = control<QLineEdit>(*draw, "Text1").text();
    QVERIFY2(shown.startsWith(resultLine(12, {})), qPrintable(shown));
    QVERIFY(m_boxes.calls().empty());
}

// The program's own window, as a dock matches it to its menu entry: the X11
// class, plain ASCII, is the desktop file's StartupWMClass.
void RealDisplayTest::programWindowClassIsTheDesktopFiles()
{
    QFile desktopFile(desktopFilePath());
    QVERIFY(desktopFile.open(QIODevice::ReadOnly));
    QString startupClass;
    for (const QByteArray &line : desktopFile.readAll().split('\n')) {
        // When several StartupWMClass lines are present, the last one wins.
        if (line.startsWith("StartupWMClass="))
            startupClass = QString::fromUtf8(line.mid(int(qstrlen("StartupWMClass="))));
    }
    QCOMPARE(startupClass, QStringLiteral("zevrin-draw"));

    QProcess program;
    // The program is started as a separate process, so the class checked is the one it sets
    // itself.
    program.start(programPath(), {});
    QVERIFY(program.waitForStarted());
    QProcess search;
    // timeout caps xdotool's --sync search, which otherwise waits without end for a window to
    // appear; waitForFinished(30000) leaves room beyond those 20 s.
    search.start(QStringLiteral("timeout"),
                 {QStringLiteral("20"), QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(program.processId())});
    QVERIFY(search.waitForFinished(30000));
    // Takes the first window id from xdotool, or an empty string if nothing was found.
    const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0);
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")});
    QVERIFY(xprop.waitForFinished());
    // The program is killed before the checks below, so a failing comparison does not leave it
    // running.
    program.kill();
    program.waitForFinished();
    QVERIFY2(!window.isEmpty(), "the program showed no window within 20 s");
    // WM_CLASS holds the instance name and then the class, and both must equal the desktop file's
    // value.
    QCOMPARE(QString::fromLatin1(xprop.readAllStandardOutput()).trimmed(),
             QStringLiteral("WM_CLASS(STRING) = \"%1\", \"%1\"").arg(startupClass));
}

void RealDisplayTest::cleanupTestCase()
{
    instances::reset();
}

QTEST_MAIN(RealDisplayTest)
#include "real_display_test.moc"
