// The windows on a Wayland compositor, with Qt's Wayland platform: weston's
// headless backend (weston.sh), which has no input devices, so the test
// drives the windows from inside the program as the offscreen tests do.
// What the compositor did is read from the compositor itself: its scene
// graph (the windows it shows, and where) and its log of the protocol
// requests (which window is attached to which, which is full screen).
//
// On Wayland a program cannot bring a window back from minimised nor place
// one: the main window must come back whenever the program brings it
// forward, and the draw window must not be hidden under the stage, which
// would have the compositor place it anew.

#include "app/application.h"
#include "forms/list_box.h"
#include "tests/support/program.h"
#include "tests/support/real_input.h"
#include "tests/support/real_message_box.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QString kMainCaption = u"Zevrin随机滚动抽奖工具，去相同，第三方抽奖软件！"_s;
const QString kDrawCaption = u"滚动吧"_s;
const QString kAboutCaption = u"关于软件"_s;
const QString kBoxTitle = u"提示"_s;
// The output weston.sh gives weston.
const QRect kOutput(0, 0, 1280, 1024);

// A window as the compositor shows it.
struct View
{
    QString title;
    QString appId;
    QRect rect;
};

// The windows that weston shows now, topmost first: a minimised window is
// not among them.
QList<View> shownViews()
{
    QProcess debug;
    debug.start(u"weston-debug"_s, {u"scene-graph"_s});
    if (!debug.waitForFinished(5000))
        return {};
    static const QRegularExpression view(
        uR"(top-level window '(.*)' of (\S+), 0x[0-9a-f]+\):\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"_s);
    QList<View> views;
    const QString graph = QString::fromUtf8(debug.readAllStandardOutput());
    for (const QRegularExpressionMatch &match : view.globalMatch(graph)) {
        const QPoint from(match.captured(3).toInt(), match.captured(4).toInt());
        const QPoint to(match.captured(5).toInt(), match.captured(6).toInt());
        views << View{match.captured(1), match.captured(2), QRect(from, to - QPoint(1, 1))};
    }
    return views;
}

// What the compositor shows, for a failure's message.
QString describe(const QList<View> &views)
{
    QStringList lines;
    for (const View &view : views) {
        lines << u"'%1' (%2) at %3,%4 %5x%6"_s.arg(view.title, view.appId)
                     .arg(view.rect.x())
                     .arg(view.rect.y())
                     .arg(view.rect.width())
                     .arg(view.rect.height());
    }
    return u"the compositor shows: "_s + (lines.isEmpty() ? u"nothing"_s : lines.join(u"; "));
}

QList<View> shownViews(const QString &title)
{
    QList<View> views = shownViews();
    views.removeIf([&title](const View &each) { return each.title != title; });
    return views;
}

// The compositor's log of every client's requests, read as it comes
// (weston-debug proto), and the top-level windows it tells of.
class ProtocolLog
{
public:
    struct Toplevel
    {
        QString client;
        int id = 0;
        QString title;
        QString appId;
        int parent = -1; // index among toplevels(), -1 for none
        bool fullScreen = false;
        QString output; // the output asked for full screen
        bool destroyed = false;
    };

    // Empty, or what went wrong.
    [[nodiscard]] QString start()
    {
        // weston writes the log straight into the file weston-debug hands it.
        // Into a pipe, it would die of SIGPIPE on the next request once the
        // reader is gone, taking the program's connection with it.
        if (!m_folder.isValid())
            return u"no folder for the protocol log: "_s + m_folder.errorString();
        const QString path = m_folder.filePath(u"proto.log"_s);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(u"weston-debug"_s, {u"--output"_s, path, u"proto"_s});
        if (!m_process.waitForStarted())
            return u"weston-debug does not start"_s;
        m_file.setFileName(path);
        const auto opened = [this] { return m_file.open(QIODevice::ReadOnly); };
        if (const QString failed = waitFor("the protocol log's file", opened); !failed.isEmpty())
            return failed;
        // Subscribed once it logs another client, the scene graph's reader.
        return waitFor("the protocol log", [this] {
            static_cast<void>(shownViews());
            return !read().isEmpty();
        });
    }

    const QString &read()
    {
        m_text += m_decoder.decode(m_file.readAll()); // keeps a character split between reads
        return m_text;
    }

    [[nodiscard]] QList<Toplevel> toplevels()
    {
        static const QRegularExpression request(
            uR"(client (0x[0-9a-f]+) rq xdg_(surface|toplevel)@(\d+)\.(\w+)\((.*)\)$)"_s,
            QRegularExpression::MultilineOption);
        QList<Toplevel> toplevels;
        QHash<QString, int> live; // client and id: the toplevel's index
        const auto key = [](const QString &client, const QString &id) { return client + u'@' + id; };
        for (const QRegularExpressionMatch &match : request.globalMatch(read())) {
            const QString client = match.captured(1);
            const QString name = match.captured(4);
            const QString arguments = match.captured(5);
            if (match.captured(2) == u"surface") {
                if (name == u"get_toplevel") {
                    const QString id = arguments.section(u'@', 1);
                    live.insert(key(client, id), int(toplevels.size()));
                    Toplevel toplevel;
                    toplevel.client = client;
                    toplevel.id = id.toInt();
                    toplevels << toplevel;
                }
                continue;
            }
            const int index = live.value(key(client, match.captured(3)), -1);
            if (index < 0)
                continue;
            Toplevel &toplevel = toplevels[index];
            const QString quoted = arguments.mid(1, arguments.size() - 2);
            if (name == u"set_title")
                toplevel.title = quoted;
            else if (name == u"set_app_id")
                toplevel.appId = quoted;
            else if (name == u"set_parent")
                toplevel.parent = live.value(key(client, arguments.section(u'@', 1)), -1);
            else if (name == u"set_fullscreen") {
                toplevel.fullScreen = true;
                toplevel.output = arguments;
            } else if (name == u"unset_fullscreen")
                toplevel.fullScreen = false;
            else if (name == u"destroy") {
                toplevel.destroyed = true;
                live.remove(key(client, match.captured(3)));
            }
        }
        return toplevels;
    }

    void stop()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QTemporaryDir m_folder;
    QFile m_file;
    QProcess m_process;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_text;
};

// The last of `toplevels` titled `title` that is not destroyed, if any.
std::optional<ProtocolLog::Toplevel> live(const QString &title, const QList<ProtocolLog::Toplevel> &toplevels)
{
    for (qsizetype i = toplevels.size() - 1; i >= 0; --i) {
        if (toplevels[i].title == title && !toplevels[i].destroyed)
            return toplevels[i];
    }
    return std::nullopt;
}

// The title of the toplevel that `toplevel` is attached to, or nothing.
QString parentTitle(const ProtocolLog::Toplevel &toplevel, const QList<ProtocolLog::Toplevel> &toplevels)
{
    return toplevel.parent < 0 ? QString() : toplevels[toplevel.parent].title;
}

} // namespace

class WaylandDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void identityOnTheCompositor();
    void programPicksWaylandByItself();
    void mainWindowComesBackFromMinimised_data();
    void mainWindowComesBackFromMinimised();
    void drawWindowStaysWhereItIsUnderTheStage();
    void dialogsAreAttachedToTheirWindows();
    void cleanupTestCase();

private:
    // Empty, or what went wrong: waits until the compositor shows the
    // window titled `title` (or, with `shown` false, no longer shows it).
    [[nodiscard]] static QString waitForView(const QString &title, bool shown = true)
    {
        const char *const what = shown ? "the compositor to show the window" : "the compositor to take it away";
        const QString failed = waitFor(what, [&] { return shownViews(title).isEmpty() != shown; });
        return failed.isEmpty() ? failed : failed + u" ('"_s + title + u"'); "_s + describe(shownViews());
    }

    ProtocolLog m_log;
};

void WaylandDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    app::setUpApplication(*qApp);
    ZD_REQUIRE(m_log.start());
}

void WaylandDisplayTest::init()
{
    Form1 &main = shownMain();
    ZD_REQUIRE(waitForView(kMainCaption));
    QCOMPARE(main.windowState(), Qt::WindowNoState);
}

void WaylandDisplayTest::cleanup()
{
    resetWindows();
    QVERIFY2(waitFor("the windows to close", [] { return shownViews().isEmpty(); }).isEmpty(),
             "windows of an earlier case are still on the screen");
}

// The app id is the desktop file's name, so the desktop matches the windows
// to its menu entry and icon.
void WaylandDisplayTest::identityOnTheCompositor()
{
    const QString desktopId = QFileInfo(desktopFilePath()).completeBaseName();
    QCOMPARE(desktopId, u"example.zevrin.draw"_s);
    const QList<View> views = shownViews(kMainCaption);
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.front().appId, desktopId);

    openDrawWith(u"甲\r\n乙"_s);
    ZD_REQUIRE(waitForView(kDrawCaption));
    for (const ProtocolLog::Toplevel &toplevel : m_log.toplevels())
        QCOMPARE(toplevel.appId, desktopId);
}

// The program itself in this Wayland session, QT_QPA_PLATFORM unset and an X
// display named that does not answer: it takes Wayland, and says nothing.
void WaylandDisplayTest::programPicksWaylandByItself()
{
    const qsizetype before = shownViews(kMainCaption).size();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    environment.insert(u"DISPLAY"_s, u":4242"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    QVERIFY(program.waitForStarted());
    const QString shown
        = waitFor("the program's main window", [before] { return shownViews(kMainCaption).size() == before + 1; });
    const QList<View> views = shownViews(kMainCaption);
    program.kill();
    program.waitForFinished();
    QVERIFY2(shown.isEmpty(), qPrintable(shown + u"; "_s + describe(shownViews())));
    for (const View &view : views)
        QCOMPARE(view.appId, u"example.zevrin.draw"_s);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
}

void WaylandDisplayTest::mainWindowComesBackFromMinimised_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("back") << u"back"_s;
    QTest::newRow("the draw window's close box") << u"close"_s;
    QTest::newRow("the quit question") << u"quit"_s;
}

void WaylandDisplayTest::mainWindowComesBackFromMinimised()
{
    QFETCH(QString, how);

    Form1 &main = instances::Form1();
    QPointer<form2> draw = &openDrawWith(u"甲\r\n乙\r\n丙"_s);
    ZD_REQUIRE(waitForView(kDrawCaption));
    const QRect drawPlace = shownViews(kDrawCaption).front().rect;

    // As Qt's own title bar does; the compositor never says.
    main.windowHandle()->setWindowState(Qt::WindowMinimized);
    ZD_REQUIRE(waitForView(kMainCaption, false));
    QCOMPARE(shownViews(kDrawCaption).size(), 1);

    if (how == u"back") {
        click(*draw, "Command3");
    } else if (how == u"close") {
        QVERIFY(draw->close());
    } else {
        play(*draw, u"start tick stop");
        QCOMPARE(draw->List1().ListCount(), 1);
        QList<View> whileAsked;
        std::optional<ProtocolLog::Toplevel> question;
        QList<ProtocolLog::Toplevel> toplevels;
        const auto shown
            = answerRealBox([&main] { QVERIFY(!main.close()); }, std::chrono::seconds(20),
                            [&](QMessageBox &) {
                                // Shown with the box over it: the box is answered on it.
                                static_cast<void>(waitFor("the question and the main window", [&] {
                                    whileAsked = shownViews();
                                    toplevels = m_log.toplevels();
                                    question = live(kBoxTitle, toplevels);
                                    const auto shows = [&whileAsked](const QString &title) {
                                        return std::any_of(whileAsked.begin(), whileAsked.end(),
                                                           [&title](const View &view) { return view.title == title; });
                                    };
                                    return question && shows(kMainCaption) && shows(kBoxTitle);
                                }));
                            });
        QVERIFY2(shown, "no quit question came up");
        QCOMPARE(shown->owner.data(), &main);
        QVERIFY2(question, "the question never reached the compositor");
        QCOMPARE(parentTitle(*question, toplevels), kMainCaption);
        QStringList titles;
        for (const View &view : std::as_const(whileAsked))
            titles << view.title;
        QVERIFY2(titles.contains(kMainCaption) && titles.contains(kBoxTitle), qPrintable(describe(whileAsked)));
        // Not to quit: the draw window stays where it was.
        QVERIFY(instances::loadedform2());
        QCOMPARE(shownViews(kDrawCaption).front().rect, drawPlace);
    }
    ZD_REQUIRE(waitForView(kMainCaption));
    if (how != u"quit") {
        ZD_REQUIRE(waitForView(kDrawCaption, false));
        QVERIFY(!instances::loadedform2());
    }
    QVERIFY(main.isVisible());
}

void WaylandDisplayTest::drawWindowStaysWhereItIsUnderTheStage()
{
    const qsizetype earlier = m_log.toplevels().size();
    form2 &draw = openDrawWith(u"甲\r\n乙"_s);
    ZD_REQUIRE(waitForView(kDrawCaption));
    const QRect place = shownViews(kDrawCaption).front().rect;
    QVERIFY(place != kOutput);

    draw.openStage();
    QPointer<Stage> stage = draw.stage();
    QVERIFY(stage);
    // The stage covers the output (weston puts a black curtain of the same
    // window behind one that is full screen); the draw window stays under it.
    const auto stageAndDraw = [&place] {
        QList<QRect> rects;
        for (const View &view : shownViews(kDrawCaption))
            rects << view.rect;
        const bool stage = !rects.isEmpty() && rects.front() == kOutput;
        rects.removeAll(kOutput);
        return stage && rects == QList<QRect>{place};
    };
    QVERIFY2(waitFor("the stage over the draw window", stageAndDraw).isEmpty(), qPrintable(describe(shownViews())));
    QVERIFY(stage->windowState() & Qt::WindowFullScreen);
    QCOMPARE(stage->screen(), QGuiApplication::primaryScreen());
    QList<ProtocolLog::Toplevel> toplevels = m_log.toplevels();
    const std::optional<ProtocolLog::Toplevel> onStage = live(kDrawCaption, toplevels);
    QVERIFY(onStage);
    QVERIFY2(onStage->fullScreen && onStage->output.startsWith(u"wl_output@"),
             qPrintable(u"full screen on: "_s + onStage->output));
    QCOMPARE(parentTitle(*onStage, toplevels), kDrawCaption);

    QTest::keyClick(stage.data(), Qt::Key_Escape);
    QVERIFY(!draw.stage());
    ZD_REQUIRE(waitFor("the stage to go", [&place] {
        const QList<View> views = shownViews(kDrawCaption);
        return views.size() == 1 && views.front().rect == place;
    }));
    // Never mapped anew: one draw window, attached to the main window.
    qsizetype drawWindows = 0;
    toplevels = m_log.toplevels();
    for (qsizetype i = earlier; i < toplevels.size(); ++i) {
        if (toplevels[i].title == kDrawCaption && parentTitle(toplevels[i], toplevels) == kMainCaption)
            ++drawWindows;
    }
    QCOMPARE(drawWindows, 1);
    QVERIFY(draw.isVisible());
}

// The quit question's case is mainWindowComesBackFromMinimised's.
void WaylandDisplayTest::dialogsAreAttachedToTheirWindows()
{
    click(instances::Form1(), "Label2");
    ZD_REQUIRE(waitForView(kAboutCaption));
    QList<ProtocolLog::Toplevel> toplevels = m_log.toplevels();
    const std::optional<ProtocolLog::Toplevel> about = live(kAboutCaption, toplevels);
    QVERIFY(about);
    QCOMPARE(parentTitle(*about, toplevels), kMainCaption);

    // The all-drawn box over the draw window, the active window: the
    // compositor would make it active on the operator's key, which headless
    // weston has none of.
    form2 &draw = openDrawWith(u"甲"_s);
    click(draw, "Check1");
    ZD_REQUIRE(waitForView(kDrawCaption));
    QApplication::setActiveWindow(&draw);
    play(draw, u"start tick stop");
    QCOMPARE(draw.List1().ListCount(), 1);
    std::optional<ProtocolLog::Toplevel> box;
    const auto shown = answerRealBox([&draw] { play(draw, u"start tick"); }, std::chrono::seconds(20),
                                     [&](QMessageBox &) {
                                         static_cast<void>(waitFor("the all-drawn box", [&] {
                                             toplevels = m_log.toplevels();
                                             box = live(kBoxTitle, toplevels);
                                             return box.has_value();
                                         }));
                                     });
    QVERIFY2(shown, "no all-drawn box came up");
    QCOMPARE(shown->text, form2::allDrawnText());
    QVERIFY2(box, "the box never reached the compositor");
    QCOMPARE(parentTitle(*box, toplevels), kDrawCaption);
    QVERIFY(!toplevels[box->parent].fullScreen);

    // With the stage up on the only output the stage says it itself: no
    // box comes over it, and it stays full screen.
    draw.openStage();
    QVERIFY(draw.stage());
    QVERIFY2(waitFor("the stage", [] { return shownViews(kDrawCaption).front().rect == kOutput; }).isEmpty(),
             qPrintable(describe(shownViews())));
    const auto overStage = answerRealBox([&draw] { play(draw, u"start tick stop"); }, std::chrono::seconds(1));
    QVERIFY2(!overStage, "a box came over the stage");
    QVERIFY(!live(kBoxTitle, m_log.toplevels()));
    QCOMPARE(shownViews(kDrawCaption).front().rect, kOutput);
}

void WaylandDisplayTest::cleanupTestCase()
{
    instances::reset();
    m_log.stop();
}

QTEST_MAIN(WaylandDisplayTest)
#include "wayland_display_test.moc"
