// The display the program opens its windows on: Wayland in a Wayland
// session where Qt's Wayland platform is there, X11 otherwise, the user's
// own choice untouched; and one line with status 1, not Qt's abort, when
// there is no display or none answers.

#include "app/display.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using app::DisplayChoice;
using app::DisplaySetting;

// Declared as metatypes so both can be columns of data-driven rows.
Q_DECLARE_METATYPE(DisplaySetting)
Q_DECLARE_METATYPE(DisplayChoice)

class DisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void lineForADisplayThatDoesNotAnswer_data();
    void lineForADisplayThatDoesNotAnswer();
    void platformArgumentIsTheUsersChoice();
    void waylandPlatformIsFound();
    void programWithoutDisplaySaysSoInOneLine_data();
    void programWithoutDisplaySaysSoInOneLine();
};

namespace {

// The line expected when nothing points at a display.
const QString kNoDisplay = u"zevrin-draw: no display to open a window on: start it in a desktop session, or set "
                           "DISPLAY or WAYLAND_DISPLAY"_s;
// The line for a Wayland session with no DISPLAY to fall back on and no Wayland platform to load.
const QString kNoWaylandPlatform = u"zevrin-draw: cannot open a window: this Wayland session has no X display, "
                                   "and Qt's Wayland platform is not installed (Debian package qt6-wayland)"_s;

// A setting: QT_QPA_PLATFORM, WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY,
// then whether Qt's Wayland platform is installed.
DisplaySetting setting(const QString &platform, const QString &wayland, const QString &session, const QString &x11,
                       bool waylandInstalled)
{
    return {platform, wayland, session, x11, false, waylandInstalled};
}

} // namespace

void DisplayTest::choice_data()
{
    QTest::addColumn<DisplaySetting>("setting");
    QTest::addColumn<DisplayChoice>("expected");

    // An empty platform with no failure leaves the platform as the user set it.
    const DisplayChoice x11{u"xcb"_s, {}};
    const DisplayChoice wayland{u"wayland"_s, {}};
    // "wayland;xcb" is Qt's fallback list: Wayland first, then X11 through XWayland.
    const DisplayChoice waylandThenX11{u"wayland;xcb"_s, {}};
    const DisplayChoice users{};

    QTest::newRow("an X11 session") << setting({}, {}, u"x11"_s, u":0"_s, true) << x11;
    // A DISPLAY alone means X11, whether or not the Wayland platform is installed.
    QTest::newRow("X11 only, session type unknown") << setting({}, {}, {}, u":0"_s, false) << x11;
    QTest::newRow("Wayland with XWayland")
        << setting({}, u"wayland-0"_s, u"wayland"_s, u":0"_s, true) << waylandThenX11;
    QTest::newRow("Wayland without XWayland") << setting({}, u"wayland-0"_s, u"wayland"_s, {}, true) << wayland;
    // Either the socket or the session type alone is enough to mark a Wayland session.
    QTest::newRow("Wayland by its socket alone") << setting({}, u"wayland-1"_s, {}, {}, true) << wayland;
    QTest::newRow("Wayland by the session type alone") << setting({}, {}, u"wayland"_s, {}, true) << wayland;
    // Without the Wayland platform but with XWayland's DISPLAY, X11 is chosen and no failure is
    // reported.
    QTest::newRow("Wayland, its platform missing: XWayland, no warning")
        << setting({}, u"wayland-0"_s, u"wayland"_s, u":0"_s, false) << x11;
    QTest::newRow("Wayland, its platform and XWayland missing")
        << setting({}, u"wayland-0"_s, u"wayland"_s, {}, false) << DisplayChoice{{}, kNoWaylandPlatform};
    QTest::newRow("no display at all") << setting({}, {}, {}, {}, true) << DisplayChoice{{}, kNoDisplay};
    // A session type other than wayland or x11, with no display variable, counts as no display.
    QTest::newRow("a text console") << setting({}, {}, u"tty"_s, {}, true) << DisplayChoice{{}, kNoDisplay};
    // A QT_QPA_PLATFORM already set wins over every session hint, and so does offscreen, which
    // needs no display.
    QTest::newRow("the user's platform") << setting(u"xcb"_s, u"wayland-0"_s, u"wayland"_s, u":0"_s, true) << users;
    QTest::newRow("the user's platform without a display") << setting(u"offscreen"_s, {}, {}, {}, false) << users;
}

void DisplayTest::choice()
{
    QFETCH(DisplaySetting, setting);
    QFETCH(DisplayChoice, expected);
    // Platform and failure are compared one by one, so a failing row shows which of them differs.
    const DisplayChoice chosen = app::chooseDisplay(setting);
    QCOMPARE(chosen.platform, expected.platform);
    QCOMPARE(chosen.failure, expected.failure);
}

void DisplayTest::lineForADisplayThatDoesNotAnswer_data()
{
    QTest::addColumn<DisplaySetting>("setting");
    QTest::addColumn<QString>("expected");

    const QString start = u"zevrin-draw: cannot open a window: "_s;
    // Each line names what was tried: the DISPLAY value for X11, the socket name for Wayland.
    QTest::newRow("X11") << setting(u"xcb"_s, {}, {}, u":9"_s, false)
                         << start + u"no X display answers at DISPLAY=:9"_s;
    QTest::newRow("X11 chosen without DISPLAY")
        << setting(u"xcb"_s, {}, {}, {}, false) << start + u"DISPLAY is not set"_s;
    QTest::newRow("Wayland") << setting(u"wayland"_s, u"wayland-3"_s, {}, {}, true)
                             << start + u"no Wayland compositor answers at wayland-3"_s;
    // A Wayland session without WAYLAND_DISPLAY is reported at the default socket, wayland-0.
    QTest::newRow("Wayland's default socket")
        << setting(u"wayland"_s, {}, u"wayland"_s, {}, true) << start + u"no Wayland compositor answers at wayland-0"_s;
    // With the fallback list both are tried, so the line names both.
    QTest::newRow("Wayland, then X11") << setting(u"wayland;xcb"_s, u"wayland-3"_s, {}, u":9"_s, true)
                                       << start
            + u"neither the Wayland compositor at wayland-3 nor the X display at DISPLAY=:9 answers"_s;
    // Any other platform the user chose is named in quotes.
    QTest::newRow("the user's platform") << setting(u"eglfs"_s, {}, {}, {}, true)
                                         << start + u"Qt's platform \"eglfs\" did not start"_s;
    // With no platform in the setting, as when it came on the command line, the line names none.
    QTest::newRow("a platform on the command line")
        << setting({}, {}, {}, {}, true) << start + u"Qt's platform did not start"_s;
}

void DisplayTest::lineForADisplayThatDoesNotAnswer()
{
    QFETCH(DisplaySetting, setting);
    QFETCH(QString, expected);
    QCOMPARE(app::unopenedDisplay(setting), expected);
}

void DisplayTest::platformArgumentIsTheUsersChoice()
{
    // Builds an argv from literals and keeps only whether it names a platform.
    const auto read = [](std::initializer_list<const char *> arguments) {
        const std::vector<const char *> argv(arguments);
        return app::currentDisplaySetting(int(argv.size()), argv.data()).platformArgument;
    };
    QVERIFY(read({"zevrin-draw", "-platform", "offscreen"}));
    // The double-dash spelling counts too, and it need not come first.
    QVERIFY(read({"zevrin-draw", "names.txt", "--platform", "xcb"}));
    // -platform with nothing after it chooses nothing.
    QVERIFY(!read({"zevrin-draw", "-platform"})); // no name: Qt ignores it
    // -platformtheme only shares the prefix.
    QVERIFY(!read({"zevrin-draw", "-platformtheme", "gtk3"}));
    QVERIFY(!read({"zevrin-draw"}));
}

// scripts/setup installs qt6-wayland.
void DisplayTest::waylandPlatformIsFound()
{
    QVERIFY(app::waylandPlatformInstalled());
}

void DisplayTest::programWithoutDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");

    // X display :4242 and the Wayland socket below are never served.
    QTest::newRow("no display at all") << QStringList{} << kNoDisplay;
    QTest::newRow("an X display that does not answer")
        << QStringList{u"DISPLAY=:4242"_s}
        << u"zevrin-draw: cannot open a window: no X display answers at DISPLAY=:4242"_s;
    QTest::newRow("a Wayland socket that does not answer")
        << QStringList{u"WAYLAND_DISPLAY=zevrin-draw-nobody"_s}
        << u"zevrin-draw: cannot open a window: no Wayland compositor answers at zevrin-draw-nobody"_s;
    QTest::newRow("neither answers")
        << QStringList{u"WAYLAND_DISPLAY=zevrin-draw-nobody"_s, u"DISPLAY=:4242"_s}
        << u"zevrin-draw: cannot open a window: neither the Wayland compositor at zevrin-draw-nobody nor the X "
           "display at DISPLAY=:4242 answers"_s;
    // QT_QPA_PLATFORM given without DISPLAY is the user's choice, yet still reported in one line.
    QTest::newRow("the user's choice of X11 without DISPLAY")
        << QStringList{u"QT_QPA_PLATFORM=xcb"_s} << u"zevrin-draw: cannot open a window: DISPLAY is not set"_s;
}

// Qt alone prints a page on standard error and aborts.
void DisplayTest::programWithoutDisplaySaysSoInOneLine()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    // If something does serve :4242, the program would open a window and the rows would not hold.
    QVERIFY2(!QFile::exists(u"/tmp/.X11-unix/X4242"_s), "X display :4242 is served here");

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Each row starts with no display variable, session type or platform inherited from the
    // machine running the test.
    for (const char *const name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        variables.remove(QString::fromLatin1(name));
    // A fresh, empty runtime directory, where Wayland clients look for their socket, so no
    // compositor can answer there.
    variables.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    for (const QString &variable : std::as_const(environment))
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess program;
    program.setProcessEnvironment(variables);
    program.start(QStringLiteral(ZD_PROGRAM), {});
    QVERIFY2(program.waitForFinished(10000), "the program did not leave within 10 s");

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Status 1 from a normal exit, not an abort, and standard error exactly one line; nothing on
    // standard output.
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), expected + u'\n');
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// The test process opens no window of its own; only the child program tries a display.
QTEST_GUILESS_MAIN(DisplayTest)
#include "display_test.moc"
