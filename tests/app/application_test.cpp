// Start-up without a font for Simplified Chinese: one line on standard
// error and one box, in English and Chinese, naming the package, and Qt's
// own texts left in English; with the fonts installed, nothing of that. Which case holds is read from fontconfig
// itself (fc-list), so the test runs with the system's fonts and again with
// a configuration that rejects every face covering zh-cn.

#include "app/application.h"
#include "forms/message_box.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kLine = u"zevrin-draw: no font for Simplified Chinese found, so the captions cannot be read; install one "
                      "(Debian package fonts-noto-cjk)"_s;

// The faces fontconfig offers for Simplified Chinese in this environment.
QString chineseFaces()
{
    QProcess fcList;
    fcList.start(u"fc-list"_s, {u":lang=zh-cn"_s, u"family"_s});
    if (!fcList.waitForFinished())
        qFatal("fc-list did not run");
    return QString::fromUtf8(fcList.readAllStandardOutput()).trimmed();
}

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void missingChineseFontIsToldOnce();
    void programSaysSoOnStandardError();
};

void ApplicationTest::missingChineseFontIsToldOnce()
{
    const bool missing = chineseFaces().isEmpty();
    // The second run of this test hides the faces; it must see them hidden.
    if (qEnvironmentVariableIsSet("ZD_NO_CHINESE_FONT"))
        QVERIFY2(missing, qPrintable(u"fontconfig still offers: "_s + chineseFaces()));
    QCOMPARE(app::hasChineseFont(), !missing);

    // Qt's own texts, such as the box's OK button, in Chinese only where
    // they can be read.
    app::setUpApplication(*qApp);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), missing ? u"OK"_s : u"确定"_s);

    QWidget window;
    forms::Interception boxes;
    app::warnOfMissingChineseFont(&window);
    if (!missing) {
        QVERIFY(boxes.calls().empty());
        return;
    }
    QCOMPARE(boxes.calls().size(), std::size_t{1});
    const forms::MessageBoxCall &box = boxes.calls().front();
    QCOMPARE(box.style, forms::MsgBoxStyle::Exclamation);
    QCOMPARE(box.over, &window);
    QVERIFY2(box.text.startsWith(u"No font for Simplified Chinese was found"), qPrintable(box.text));
    QVERIFY2(box.text.contains(u"找不到简体中文字体"), qPrintable(box.text));
    QCOMPARE(box.text.count(u"fonts-noto-cjk"_s), 2); // in each language
    QVERIFY2(box.title.contains(u"Missing font") && box.title.contains(u"缺少字体"), qPrintable(box.title));
}

// The program itself, its box left open: the line comes before the box, once.
void ApplicationTest::programSaysSoOnStandardError()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString configuration = QFINDTESTDATA("no_chinese_fonts.conf");
    QVERIFY(!configuration.isEmpty());
    environment.insert(u"FONTCONFIG_FILE"_s, configuration);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZD_PROGRAM), {});
    QVERIFY(program.waitForStarted());

    QString errors;
    const QDeadlineTimer deadline(10'000);
    while (!errors.contains(kLine) && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        errors += QString::fromLocal8Bit(program.readAllStandardError());
    }
    // The box waits for an answer: the program goes on after it.
    QTest::qWait(300);
    errors += QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    QCOMPARE(errors.split(u'\n').count(kLine), 1);
}

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
