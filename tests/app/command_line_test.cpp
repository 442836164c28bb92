// --help and --version print and leave; every other command line, Qt's own
// single-dash options included, is ignored and the window opens. The program
// answers both without a display.

#include "app/application.h"
#include "app/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a command line must lead to: no answer, so the window opens; a help text; or the version
// line alone.
enum class Answer { Window, Help, Version };

// The project's version, as CMakeLists.txt gives it.
const QString kVersionLine = QStringLiteral("zevrin-draw " ZD_PROJECT_VERSION "\n");

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void programPrintsWithoutDisplay_data();
    void programPrintsWithoutDisplay();
};

void CommandLineTest::initTestCase()
{
    app::setNames();
}

void CommandLineTest::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Answer>("expected");

    QTest::newRow("nothing") << QStringList{} << Answer::Window;
    QTest::newRow("a file name") << QStringList{u"names.txt"_s} << Answer::Window;
    QTest::newRow("an unknown option") << QStringList{u"--fullscreen"_s} << Answer::Window;
    QTest::newRow("an unknown short option") << QStringList{u"-x"_s} << Answer::Window;
    // Qt's own single-dash options that begin with h or v must not be read as -h or -v.
    QTest::newRow("Qt's -platformtheme, not -h") << QStringList{u"-platformtheme"_s, u"gtk3"_s} << Answer::Window;
    QTest::newRow("Qt's -stylesheet, not -h") << QStringList{u"-stylesheet"_s, u"a.qss"_s} << Answer::Window;
    QTest::newRow("Qt's -visual, not -v") << QStringList{u"-visual"_s} << Answer::Window;
    // "--" ends the options, so what follows is a plain argument and the window opens.
    QTest::newRow("--version after --") << QStringList{u"--"_s, u"--version"_s} << Answer::Window;
    QTest::newRow("--help") << QStringList{u"--help"_s} << Answer::Help;
    QTest::newRow("-h") << QStringList{u"-h"_s} << Answer::Help;
    QTest::newRow("--help-all") << QStringList{u"--help-all"_s} << Answer::Help;
    // Unknown options before it do not stop --help from being found.
    QTest::newRow("--help after unknown options") << QStringList{u"--bogus"_s, u"-q"_s, u"--help"_s} << Answer::Help;
    // With both present, help wins whichever comes first.
    QTest::newRow("--help before --version") << QStringList{u"--version"_s, u"--help"_s} << Answer::Help;
    QTest::newRow("--version") << QStringList{u"--version"_s} << Answer::Version;
    QTest::newRow("-v") << QStringList{u"-v"_s} << Answer::Version;
    QTest::newRow("--version after a file name") << QStringList{u"names.txt"_s, u"--version"_s} << Answer::Version;
}

void CommandLineTest::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(Answer, expected);

    // commandLineAnswer takes the whole argv, program name first, hence the prefix; an empty
    // optional means the window opens.
    const std::optional<QString> answer = app::commandLineAnswer(QStringList{u"zevrin-draw"_s} + arguments);
    switch (expected) {
    case Answer::Window:
        // On failure the message shows the text that came back instead.
        QVERIFY2(!answer, qPrintable(answer.value_or(QString())));
        break;
    case Answer::Help:
        QVERIFY(answer);
        // Help is checked only by its first word and its two option pairs, not word for word.
        QVERIFY2(answer->startsWith(u"Usage: "), qPrintable(*answer));
        QVERIFY2(answer->contains(u"-h, --help"), qPrintable(*answer));
        QVERIFY2(answer->contains(u"-v, --version"), qPrintable(*answer));
        break;
    case Answer::Version:
        QVERIFY(answer);
        // The version answer is compared whole, trailing newline included.
        QCOMPARE(*answer, kVersionLine);
        break;
    }
}

void CommandLineTest::programPrintsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedStart");

    QTest::newRow("--version") << QStringList{u"--version"_s} << kVersionLine;
    QTest::newRow("-v with a file name") << QStringList{u"names.txt"_s, u"-v"_s} << kVersionLine;
    // The usage line names the program by the path it was started with, here ZD_PROGRAM.
    QTest::newRow("--help") << QStringList{u"--help"_s} << QStringLiteral("Usage: " ZD_PROGRAM " [options]\n");
}

// Without a display QApplication would stop the program with an error on
// standard error and a status other than 0.
void CommandLineTest::programPrintsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedStart);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both display variables gone and xcb forced, no display can open, so any answer has to
    // come before the window system is touched.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // A fixed UTF-8 locale, matching the UTF-8 decoding of standard output below.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZD_PROGRAM), arguments);
    QVERIFY2(program.waitForFinished(10000), "the program did not leave within 10 s");

    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QByteArray errors = program.readAllStandardError();
    // Exit status first, so a crash is reported as one rather than as a wrong exit code; then any
    // error text becomes the failure message.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(errors.isEmpty(), errors.constData());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(output.startsWith(expectedStart), qPrintable(output));
}

// The test process itself needs no display: it calls commandLineAnswer directly and starts the
// program as a child.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
