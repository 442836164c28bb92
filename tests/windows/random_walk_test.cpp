// A seeded random walk of user actions across the three windows, with the
// program's rules checked after every action against a model kept here.
//
// Keys go as real key events to the focused control of the active window,
// and the walk checks that the program never moves the focus onto back,
// clear, the option or the result list: only the user puts it there.
//
//   ZD_WALK_SEED=N     walks that seed only (decimal or 0x hex)
//   ZD_WALK_ACTIONS=N  actions per seed
//
// A failure prints the seed and the actions that led to it.

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "forms/url_opener.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/reference_rules.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

using namespace test_support;

namespace {

const QUrl kAuthorSite{QStringLiteral("https://velmora.example/")};
const QUrl kCommunitySite{QStringLiteral("https://zevrin.example/")};

constexpr std::uint64_t kSeeds[] = {1, 0x5eed2026, 977};
constexpr int kDefaultActions = 15000;
constexpr std::size_t kActionsShownOnFailure = 300;
constexpr int kPaintEvery = 25;

// A text box's lines as the user sees them: CR LF, a lone CR and a lone LF
// each end a line.
QStringList boxLines(const QString &text)
{
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.append(QString());
        } else {
            lines.last().append(c);
        }
    }
    return lines;
}

QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The draw command refuses a box without candidates: empty, or blank lines only.
bool holdsNoCandidate(const QStringList &lines)
{
    return test_support::entriesOf(joined(lines)).isEmpty();
}

QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

quint64 envNumber(const char *name, quint64 fallback)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const quint64 number = value.toULongLong(&ok, 0);
    if (!ok)
        qFatal("%s is not a number: %s", name, value.constData());
    return number;
}

// The names the walk types and pastes: Han and Latin, some contained in
// others, which the filter keeps, and one the same as another but for the
// spaces around it, which it drops.
const QStringList kNames{
    QStringLiteral("张三"), QStringLiteral("张三丰"), QStringLiteral("李四"),   QStringLiteral("王五"),
    QStringLiteral("赵六"), QStringLiteral("三丰"),   QStringLiteral("欧阳娜"), QStringLiteral("Anna"),
    QStringLiteral("Ann"),  QStringLiteral("anna"),   QStringLiteral("Bo Li"),  QStringLiteral("甲"),
    QStringLiteral(" 甲 "), QStringLiteral("乙"),     QStringLiteral("甲乙"),   QStringLiteral("１２３"),
    QStringLiteral("12"),   QStringLiteral("x"),      QStringLiteral("王😀"),    QStringLiteral("😀"),
};

// The walk's names hold no combining marks, so each character is a code
// point and a surrogate pair is the only thing longer than one unit.
bool pairAt(const QString &line, qsizetype column)
{
    return column + 1 < line.size() && line[column].isHighSurrogate() && line[column + 1].isLowSurrogate();
}

struct DrawModel
{
    bool open = false;
    bool rolling = false;
    bool startEnabled = true;
    bool stopEnabled = false;
    bool noRepetition = false;
    bool minimized = false;
    bool stage = false;       // shown full screen
    bool hidden = false;      // in the stage's place, until shown again
    bool longSession = false; // the walk's choice, not the window's state
    QStringList candidates;   // of the last load
    QStringList notDrawn;     // no repetition: the candidates of the load still in play
    QStringList results;
    QString display = kUnknown;
    QString selectedLine; // the draw window's Text1
};

class Walk
{
public:
    Walk(std::uint64_t seed, forms::UrlInterception &urls)
        : m_seed(seed),
          m_rng(seed),
          m_urls(urls)
    {}

    // Runs `actions` actions; stops at the first broken rule.
    void run(int actions);

private:
    struct Action
    {
        int weight;
        void (Walk::*run)();
    };

    // The walk's own numbers.
    std::uint64_t below(std::uint64_t n) { return m_rng() % n; }
    bool chance(int percent) { return below(100) < std::uint64_t(percent); }
    const QString &anyName() { return kNames[qsizetype(below(std::uint64_t(kNames.size())))]; }
    QString randomList(int maxEntries);
    QString randomBreak();

    void log(const QString &what) { m_log.push_back(QStringLiteral("#%1 %2").arg(m_step).arg(what)); }
    void failed();

    Form1 &main();
    void mainOpened();
    // A text box of the main window about to be edited, its model, and the
    // range of the model that the edit replaces.
    struct Edit
    {
        forms::TextBox &box;
        QStringList &lines;
        QString name;
        forms::TextPosition from{};
        forms::TextPosition to{};
        QString where{};

        void replaceWith(const QString &text) { replaceRange(lines, from, to, text); }
    };
    enum class Range { AtCaret, Everything };
    Edit startEdit(Range range);
    void logEdit(const Edit &edit, const QString &what)
    {
        log(QStringLiteral("%1: %2 %3").arg(edit.name, what, edit.where));
    }
    forms::TextPosition randomPosition(const QStringList &lines);
    static void replaceRange(QStringList &lines, forms::TextPosition from, forms::TextPosition to, const QString &text);
    static void removeBefore(QStringList &lines, forms::TextPosition at);
    static void removeAfter(QStringList &lines, forms::TextPosition at);

    // Actions.
    void typeName();
    void pressEnter();
    void pressBackspace();
    void pressDelete();
    void pressErasing(Qt::Key key);
    void pasteList();
    void selectAllAndDelete();
    void replaceAllByPaste();
    void filter();
    void filtered();
    void drawCommand();
    void drawCommanded();
    void aboutLabel();
    void resizeMain();
    void closeMain();
    void start();
    void started();
    void ticks();
    void stop();
    void stopped();
    void clear();
    void toggleOption();
    void clickResultLine();
    void back();
    void wentBack();
    void closeDraw();
    void minimiseOrRestoreDraw();
    void aboutLink();
    void aboutPicture();
    void closeAbout();
    void pressKey();
    void openStage();
    void stageKey();
    void leaveStage();
    // The window the user last brought forward, still loaded.
    QWidget *front();
    // The draw window's control `name` clicked; a click on an enabled
    // control gives it the focus, which the user has then chosen.
    void clickDraw(form2 &window, const char *name);

    form2 *draw(const char *what);
    void reload();
    void tickOnce(form2 &window);
    void expectBox(const forms::MessageBoxCall &call)
    {
        m_expectedBoxes.push_back(call);
        ++m_notices;
    }

    void paintOpenWindows();
    void checkBoxesAndUrls();
    void checkMain();
    void checkDraw();
    void checkAbout();
    void checkFocus();

    const std::uint64_t m_seed;
    std::mt19937_64 m_rng;
    // The all-drawn notice comes with the timer already stopped.
    forms::Interception m_boxes{[](const forms::MessageBoxCall &call) {
        if (call == kAllDrawnBox) {
            const form2 *const window = instances::Loadedform2();
            QVERIFY(window);
            QVERIFY(!window->Timer1().isActive());
        }
    }};
    forms::UrlInterception &m_urls;
    std::deque<QString> m_log;
    int m_step = 0;

    bool m_mainOpen = false;
    QString m_sample; // the main window's list when it opens
    QStringList m_text1{QString()};
    QStringList m_text2{QString()};
    QString m_information = kFirstInformation;
    DrawModel m_draw;
    bool m_aboutOpen = false;
    // Where the user last put the draw window's focus, by a click or Tab;
    // on opening, where the window itself put it.
    QPointer<QWidget> m_chosen;
    bool m_focusOnOpen = false;
    QPointer<QWidget> m_front;

    std::vector<forms::MessageBoxCall> m_expectedBoxes;
    std::vector<QUrl> m_expectedUrls;
    double m_lastR = 0;
    int m_numbersTaken = 0;
    // What the walk got to, reported at the end.
    int m_commits = 0;
    int m_notices = 0;
    int m_loads = 0;
    int m_filters = 0;
    int m_restarts = 0;
    int m_longestResultList = 0;
    qsizetype m_mostLines = 0;
    int m_keys = 0;
    int m_stages = 0;
    int m_stageKeys = 0;
};

QString Walk::randomBreak()
{
    switch (below(4)) {
    case 0:
        return QStringLiteral("\n");
    case 1:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\r\n");
    }
}

// Entries with repeats and blank lines, each break CR LF, CR or LF.
QString Walk::randomList(int maxEntries)
{
    const int count = int(below(std::uint64_t(maxEntries))) + 1;
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += randomBreak();
        if (!chance(10))
            text += anyName();
    }
    if (chance(30))
        text += randomBreak();
    return text;
}

void Walk::failed()
{
    qWarning("random walk failed: seed %llu (ZD_WALK_SEED=%llu), action %d; the last %zu actions:",
             static_cast<unsigned long long>(m_seed), static_cast<unsigned long long>(m_seed), m_step, m_log.size());
    for (const QString &line : m_log)
        qWarning("  %s", qPrintable(line));
}

// A click on a window brings it forward: each action on the main window
// starts here, and each on the draw window in draw().
Form1 &Walk::main()
{
    if (!m_mainOpen) {
        shownMain();
        mainOpened();
    }
    m_front = &instances::Form1();
    return instances::Form1();
}

void Walk::mainOpened()
{
    log(QStringLiteral("program starts: main window shown"));
    m_mainOpen = true;
    ++m_restarts;
    const Form1 &window = *instances::LoadedForm1();
    if (m_sample.isNull())
        m_sample = window.Text1().Text();
    m_text1 = boxLines(m_sample);
    m_text2 = QStringList{QString()};
    m_information = kFirstInformation;
}

forms::TextPosition Walk::randomPosition(const QStringList &lines)
{
    const auto line = qsizetype(below(std::uint64_t(lines.size())));
    auto column = qsizetype(below(std::uint64_t(lines[line].size()) + 1));
    // Never between the halves of a pair.
    if (column > 0 && pairAt(lines[line], column - 1))
        --column;
    return {line, column};
}

// Picks one of the main window's text boxes and, for an edit at the caret,
// puts the caret, and sometimes a selection, where the edit acts: by
// Ctrl+Home, Ctrl+End or a position set directly. An edit of everything
// selects the whole text with Ctrl+A.
Walk::Edit Walk::startEdit(Range range)
{
    Form1 &window = main();
    const bool first = chance(65);
    Edit edit{first ? window.Text1() : window.Text2(), first ? m_text1 : m_text2,
              first ? QStringLiteral("Text1") : QStringLiteral("Text2")};
    const forms::TextPosition end{edit.lines.size() - 1, edit.lines.last().size()};
    if (range == Range::Everything) {
        QTest::keyClick(&edit.box, Qt::Key_A, Qt::ControlModifier);
        edit.to = end;
        edit.where = QStringLiteral("over everything (Ctrl+A)");
        return edit;
    }
    const std::uint64_t how = below(10);
    if (how == 0) {
        QTest::keyClick(&edit.box, Qt::Key_Home, Qt::ControlModifier);
        edit.where = QStringLiteral("at the start");
    } else if (how == 1) {
        QTest::keyClick(&edit.box, Qt::Key_End, Qt::ControlModifier);
        edit.from = edit.to = end;
        edit.where = QStringLiteral("at the end");
    } else {
        const forms::TextPosition anchor = randomPosition(edit.lines);
        const forms::TextPosition caret = how < 4 ? randomPosition(edit.lines) : anchor;
        edit.box.setCursorPosition(anchor);
        edit.box.setCursorPosition(caret, true);
        edit.from = std::min(anchor, caret);
        edit.to = std::max(anchor, caret);
        edit.where = QStringLiteral("at %1:%2").arg(caret.line).arg(caret.column);
        if (anchor != caret)
            edit.where += QStringLiteral(" selected from %1:%2").arg(anchor.line).arg(anchor.column);
    }
    return edit;
}

void Walk::replaceRange(QStringList &lines, forms::TextPosition from, forms::TextPosition to, const QString &text)
{
    const QString head = lines[from.line].left(from.column);
    const QString tail = lines[to.line].mid(to.column);
    QStringList inserted = boxLines(text);
    inserted.first().prepend(head);
    inserted.last().append(tail);
    lines.remove(from.line, to.line - from.line + 1);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        lines.insert(from.line + i, inserted[i]);
}

// Backspace with no selection: the character before the caret, or the
// line break at the start of a line.
void Walk::removeBefore(QStringList &lines, forms::TextPosition at)
{
    if (at.column > 0) {
        const qsizetype units = at.column >= 2 && pairAt(lines[at.line], at.column - 2) ? 2 : 1;
        lines[at.line].remove(at.column - units, units);
    } else if (at.line > 0) {
        lines[at.line - 1] += lines.takeAt(at.line);
    }
}

void Walk::removeAfter(QStringList &lines, forms::TextPosition at)
{
    if (at.column < lines[at.line].size())
        lines[at.line].remove(at.column, pairAt(lines[at.line], at.column) ? 2 : 1);
    else if (at.line + 1 < lines.size())
        lines[at.line] += lines.takeAt(at.line + 1);
}

void Walk::typeName()
{
    Edit edit = startEdit(Range::AtCaret);
    const QString typed = anyName();
    logEdit(edit, QStringLiteral("type '%1'").arg(typed));
    // One key event per character; a pair comes as one, as from an emoji picker.
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype units = pairAt(typed, i) ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &edit.box, Qt::Key_unknown, typed.mid(i, units), Qt::NoModifier);
        i += units;
    }
    edit.replaceWith(typed);
}

void Walk::pressEnter()
{
    Edit edit = startEdit(Range::AtCaret);
    logEdit(edit, QStringLiteral("Enter"));
    QTest::keyClick(&edit.box, chance(80) ? Qt::Key_Return : Qt::Key_Enter);
    edit.replaceWith(QStringLiteral("\n"));
}

void Walk::pressBackspace()
{
    pressErasing(Qt::Key_Backspace);
}

void Walk::pressDelete()
{
    pressErasing(Qt::Key_Delete);
}

// Backspace or Delete: takes the selection, or else what stands before or
// after the caret.
void Walk::pressErasing(Qt::Key key)
{
    Edit edit = startEdit(Range::AtCaret);
    const bool backwards = key == Qt::Key_Backspace;
    logEdit(edit, backwards ? QStringLiteral("Backspace") : QStringLiteral("Delete"));
    QTest::keyClick(&edit.box, key);
    if (edit.from != edit.to)
        edit.replaceWith({});
    else if (backwards)
        removeBefore(edit.lines, edit.from);
    else
        removeAfter(edit.lines, edit.from);
}

void Walk::pasteList()
{
    Edit edit = startEdit(Range::AtCaret);
    const QString pasted = chance(5) ? randomBreak() : randomList(8);
    logEdit(edit, QStringLiteral("paste '%1'").arg(printable(pasted)));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit.box, Qt::Key_V, Qt::ControlModifier);
    edit.replaceWith(pasted);
}

void Walk::selectAllAndDelete()
{
    Edit edit = startEdit(Range::Everything);
    logEdit(edit, QStringLiteral("Delete"));
    QTest::keyClick(&edit.box, Qt::Key_Delete);
    edit.replaceWith({});
}

// A new list: sometimes long enough to span several of the box's blocks.
void Walk::replaceAllByPaste()
{
    Edit edit = startEdit(Range::Everything);
    const QString pasted = chance(3) ? randomList(1500) : randomList(30);
    logEdit(edit, QStringLiteral("paste '%1'").arg(printable(pasted.left(200))));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit.box, Qt::Key_V, Qt::ControlModifier);
    edit.replaceWith(pasted);
}

void Walk::filter()
{
    Form1 &window = main();
    log(QStringLiteral("main: filter"));
    click(window, "Command1");
    filtered();
}

void Walk::filtered()
{
    const Form1 &window = *instances::LoadedForm1();
    ++m_filters;
    const QString source = joined(m_text1);
    const std::u16string kept = reference::Filter(forms::View(source));
    m_text2 = boxLines(forms::ToQString(kept));
    m_information = informationLine(qsizetype(reference::Split(forms::View(source)).size()),
                                    qsizetype(reference::Split(kept).size()));
    // What the box holds must be the filtered list exactly.
    QCOMPARE(window.Text2().Text(), forms::ToQString(kept));
}

void Walk::drawCommand()
{
    Form1 &window = main();
    log(QStringLiteral("main: draw command"));
    click(window, "Command2");
    drawCommanded();
}

void Walk::drawCommanded()
{
    if (holdsNoCandidate(m_text2)) {
        expectBox(kNoContentBox);
        return;
    }
    if (m_draw.open) {
        // Shown again beside the stage, if that is open.
        m_draw.minimized = false;
        m_draw.hidden = false;
        m_front = instances::Loadedform2();
        return;
    }
    m_draw = DrawModel{};
    m_draw.open = true;
    m_focusOnOpen = true;
    m_front = instances::Loadedform2();
    m_draw.longSession = chance(25);
    ++m_loads;
    m_draw.candidates = entriesOf(joined(m_text2));
    m_draw.notDrawn = m_draw.candidates;
    if (form2 *const opened = instances::Loadedform2()) {
        opened->setRandomSource([this] {
            ++m_numbersTaken;
            switch (below(20)) {
            case 0:
                m_lastR = 0.0;
                break;
            case 1:
                m_lastR = std::nextafter(1.0, 0.0);
                break;
            default:
                m_lastR = double(m_rng() >> 11) * 0x1.0p-53;
            }
            return m_lastR;
        });
    }
}

void Walk::aboutLabel()
{
    Form1 &window = main();
    log(QStringLiteral("main: About label"));
    click(window, "Label2");
    m_aboutOpen = true;
    m_front = instances::LoadedForm3();
}

void Walk::resizeMain()
{
    Form1 &window = main();
    static constexpr int kHeights[] = {0, 1, 2, 5, 60, 99, 100, 101, 300, 524, 900};
    const int width = int(below(1300));
    const int height = kHeights[below(std::size(kHeights))];
    log(QStringLiteral("main: resize to %1x%2").arg(width).arg(height));
    window.resize(width, height);
    if (window.ScaleHeight() >= 1500) {
        // High enough again: every statement of the layout takes effect.
        QCOMPARE(window.Text1().Height(), window.ScaleHeight() - 1500);
        QCOMPARE(window.Text1().Width(), window.ScaleWidth() / 2);
        QCOMPARE(window.Text2().Left(), window.ScaleWidth() / 2);
        QCOMPARE(window.Text2().Height(), window.ScaleHeight() - 1500);
    }
}

void Walk::closeMain()
{
    Form1 &window = main();
    if (m_draw.open && !m_draw.results.isEmpty()) {
        // Results in the draw window: the program asks first.
        const bool quit = chance(50);
        m_boxes.answerWith(quit ? forms::MsgBoxResult::Yes : forms::MsgBoxResult::No);
        m_expectedBoxes.push_back(
            {QStringLiteral("抽奖窗口里还有%1条结果，退出后将全部丢失。确定退出吗？").arg(m_draw.results.size()),
             forms::MsgBoxStyle::YesNoDefaultNo, QStringLiteral("提示"), &window});
        if (!quit) {
            log(QStringLiteral("main: close box, 否 to the question"));
            QVERIFY(!window.close());
            return;
        }
    }
    log(QStringLiteral("main: close box (the program ends)"));
    QVERIFY(window.close());
    m_mainOpen = false;
    m_draw = DrawModel{};
    m_aboutOpen = false;
}

form2 *Walk::draw(const char *what)
{
    form2 *const window = instances::Loadedform2();
    if (window) {
        log(QStringLiteral("draw: %1").arg(QLatin1String(what)));
        m_front = window;
    }
    return window;
}

void Walk::start()
{
    form2 *const window = draw("start");
    if (!window)
        return drawCommand();
    clickDraw(*window, "Command1");
    if (m_draw.startEnabled)
        started();
}

void Walk::started()
{
    m_draw.rolling = true;
    m_draw.startEnabled = false;
}

void Walk::tickOnce(form2 &window)
{
    // Through the timer's own connection, as a real tick arrives.
    const int taken = m_numbersTaken;
    tick(window);
    m_draw.stopEnabled = true;
    const bool exhausted = m_draw.noRepetition ? m_draw.notDrawn.isEmpty() : m_draw.candidates.isEmpty();
    if (exhausted) {
        m_draw.rolling = false;
        expectBox(kAllDrawnBox);
        QCOMPARE(m_numbersTaken, taken);
        return;
    }
    QCOMPARE(m_numbersTaken, taken + 1);
    const QString shown = control<forms::Label>(window, "Label1").Caption();
    if (m_draw.noRepetition) {
        QVERIFY2(m_draw.notDrawn.contains(shown), qPrintable(QStringLiteral("shown, not in play: ") + shown));
    } else {
        // Int(r * n): every candidate of the load can come up.
        const auto index = qsizetype(std::floor(m_lastR * double(m_draw.candidates.size())));
        QCOMPARE(shown, m_draw.candidates.at(index));
    }
    m_draw.display = shown;
}

void Walk::ticks()
{
    form2 *const window = draw("ticks");
    if (!window)
        return drawCommand();
    // Only a running timer ticks.
    for (int i = int(below(3)); i >= 0 && m_draw.rolling; --i) {
        tickOnce(*window);
        if (QTest::currentTestFailed())
            return;
    }
}

void Walk::stop()
{
    form2 *const window = draw("stop");
    if (!window)
        return drawCommand();
    clickDraw(*window, "Command2");
    if (m_draw.stopEnabled)
        stopped();
}

void Walk::stopped()
{
    m_draw.startEnabled = true;
    m_draw.stopEnabled = false;
    m_draw.rolling = false;
    const bool exhausted = m_draw.noRepetition ? m_draw.notDrawn.isEmpty() : m_draw.candidates.isEmpty();
    if (exhausted) {
        expectBox(kAllDrawnBox);
        return;
    }
    const QString line = resultLine(m_draw.results.size() + 1, m_draw.display);
    m_draw.results << line;
    m_draw.selectedLine = line;
    ++m_commits;
    m_longestResultList = std::max(m_longestResultList, int(m_draw.results.size()));
    if (m_draw.noRepetition)
        QVERIFY2(m_draw.notDrawn.removeOne(m_draw.display),
                 qPrintable(QStringLiteral("committed twice: ") + m_draw.display));
}

void Walk::reload()
{
    ++m_loads;
    m_draw.candidates = entriesOf(joined(m_text2));
    m_draw.notDrawn = m_draw.candidates;
    m_draw.results.clear();
    m_draw.startEnabled = true;
    m_draw.stopEnabled = false;
}

void Walk::clear()
{
    form2 *const window = draw("clear");
    if (!window)
        return drawCommand();
    clickDraw(*window, "Command4");
    reload();
}

void Walk::toggleOption()
{
    form2 *const window = draw("option");
    if (!window)
        return drawCommand();
    clickDraw(*window, "Check1");
    m_draw.noRepetition = !m_draw.noRepetition;
    reload();
}

void Walk::clickResultLine()
{
    form2 *const window = draw("click a result line");
    if (!window)
        return drawCommand();
    auto &list = control<forms::ListBox>(*window, "List1");
    if (list.ListCount() == 0)
        return;
    const int row = int(below(std::uint64_t(list.ListCount())));
    log(QStringLiteral("draw: line %1").arg(row));
    m_chosen = &list;
    clickLine(list, row);
    if (row < m_draw.results.size())
        m_draw.selectedLine = m_draw.results[row];
}

void Walk::back()
{
    form2 *const window = draw("back");
    if (!window)
        return drawCommand();
    clickDraw(*window, "Command3");
    wentBack();
}

void Walk::wentBack()
{
    m_draw.open = false;
    m_front = instances::LoadedForm1();
}

void Walk::closeDraw()
{
    form2 *const window = draw("close box");
    if (!window)
        return drawCommand();
    QVERIFY(window->close());
    wentBack();
}

void Walk::minimiseOrRestoreDraw()
{
    form2 *const window = draw(m_draw.minimized ? "restore" : "minimise");
    if (!window)
        return drawCommand();
    if (m_draw.minimized)
        window->showNormal();
    else
        window->showMinimized();
    m_draw.minimized = !m_draw.minimized;
}

void Walk::aboutLink()
{
    Form3 *const about = instances::LoadedForm3();
    if (!about)
        return aboutLabel();
    m_front = about;
    const bool author = chance(50);
    log(QStringLiteral("About: %1 link").arg(author ? QStringLiteral("author") : QStringLiteral("community")));
    click(*about, author ? "Label1" : "Label2");
    m_expectedUrls.push_back(author ? kAuthorSite : kCommunitySite);
}

void Walk::aboutPicture()
{
    Form3 *const about = instances::LoadedForm3();
    if (!about)
        return aboutLabel();
    log(QStringLiteral("About: picture"));
    click(*about, "Image1");
    m_aboutOpen = false;
}

void Walk::closeAbout()
{
    Form3 *const about = instances::LoadedForm3();
    if (!about)
        return aboutLabel();
    log(QStringLiteral("About: close box"));
    QVERIFY(about->close());
    m_aboutOpen = false;
}

void Walk::clickDraw(form2 &window, const char *name)
{
    QWidget &target = control(window, name);
    if (target.isEnabled() && (target.focusPolicy() & Qt::ClickFocus))
        m_chosen = &target;
    click(window, name);
}

// A key to the focused control of the window in front, or to the window
// when the focus waits on it or none was given yet. The offscreen platform
// activates windows only from the event loop, which the walk does not run,
// so it keeps track of the window in front itself. What the key does is told by the control it
// reaches: the model follows, and the rules are checked as after a click.
void Walk::pressKey()
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    static const Key kKeys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},   {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Return"}, {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"}, {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},     {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},   {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    };
    const Key &key = kKeys[below(std::size(kKeys))];
    QWidget *const active = front();
    QWidget *const target = active->focusWidget() ? active->focusWidget() : active;
    log(QStringLiteral("key %1 to %2 of %3").arg(QLatin1String(key.name), target->objectName(), active->objectName()));
    ++m_keys;

    const bool space = key.key == Qt::Key_Space;
    const bool activates = space || key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    const QString name = target->objectName();
    auto *const button = qobject_cast<forms::CommandButton *>(target);
    const bool pressesButton = button && button->isEnabled() && activates;
    form2 *const drawWindow = instances::Loadedform2();
    const bool inDraw = drawWindow && active == drawWindow;
    const bool inMain = active == instances::LoadedForm1();

    // What stands to change, read before the key.
    auto *const textBox = qobject_cast<forms::TextBox *>(target);
    std::optional<Edit> edit;
    if (textBox && inMain && activates) {
        Form1 &window = *instances::LoadedForm1();
        const bool first = textBox == &window.Text1();
        const forms::TextPosition caret = textBox->cursorPosition();
        const forms::TextPosition anchor = textBox->anchorPosition();
        edit.emplace(Edit{*textBox, first ? m_text1 : m_text2, name, std::min(caret, anchor), std::max(caret, anchor)});
    }
    auto *const lineBox = qobject_cast<forms::SingleLineTextBox *>(target);
    const int lineFrom
        = lineBox ? (lineBox->hasSelectedText() ? lineBox->selectionStart() : lineBox->cursorPosition()) : 0;
    const int lineLength = lineBox ? int(lineBox->selectedText().size()) : 0;
    auto *const list = inDraw ? qobject_cast<forms::ListBox *>(target) : nullptr;
    const int rowBefore = list ? list->currentRow() : -1;

    QTest::keyClick(target, key.key, key.modifiers);

    const bool arrow
        = key.key == Qt::Key_Up || key.key == Qt::Key_Down || key.key == Qt::Key_Left || key.key == Qt::Key_Right;
    // Arrows on a button or the check box move the focus as Tab does.
    if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab || (arrow && qobject_cast<QAbstractButton *>(target))) {
        if (inDraw)
            m_chosen = active->focusWidget();
    } else if (pressesButton && inMain) {
        if (name == QLatin1String("Command1"))
            filtered();
        else if (name == QLatin1String("Command2"))
            drawCommanded();
    } else if (pressesButton && inDraw) {
        if (name == QLatin1String("Command1"))
            started();
        else if (name == QLatin1String("Command2"))
            stopped();
        else if (name == QLatin1String("Command3"))
            wentBack();
        else if (name == QLatin1String("Command4"))
            reload();
    } else if (inDraw && space && name == QLatin1String("Check1")) {
        m_draw.noRepetition = !m_draw.noRepetition;
        reload();
    } else if (edit) {
        edit->replaceWith(space ? QStringLiteral(" ") : QStringLiteral("\n"));
    } else if (lineBox && inDraw && space) {
        m_draw.selectedLine.replace(lineFrom, lineLength, QStringLiteral(" "));
    } else if (list) {
        const int row = list->currentRow();
        if (row != rowBefore) {
            QVERIFY2(rowBefore == -1 || std::abs(row - rowBefore) == 1,
                     qPrintable(QStringLiteral("a key moved the selection from %1 to %2").arg(rowBefore).arg(row)));
            m_draw.selectedLine = m_draw.results.value(row);
        }
        if (key.key == Qt::Key_C && row >= 0)
            QCOMPARE(QGuiApplication::clipboard()->text(), m_draw.results.value(row));
    }
}

QWidget *Walk::front()
{
    for (QWidget *const window : {m_front.data(), static_cast<QWidget *>(instances::LoadedForm1())}) {
        const auto *const form = qobject_cast<const forms::Form *>(window);
        if (form && !form->IsUnloaded() && form->isVisible() && !form->isMinimized())
            return window;
    }
    return &main();
}

// A double-click on the display: the keys that open the stage are window
// shortcuts, which need a window the offscreen platform has activated.
void Walk::openStage()
{
    form2 *const window = draw("double-click the display");
    if (!window)
        return drawCommand();
    if (m_draw.minimized)
        return minimiseOrRestoreDraw();
    QTest::mouseDClick(&window->Label1(), Qt::LeftButton);
    m_draw.stage = true;
    m_draw.hidden = true;
    ++m_stages;
    m_front = window->stage();
}

// A key to the stage: the remote's keys advance the draw, the others do nothing.
void Walk::stageKey()
{
    form2 *const window = instances::Loadedform2();
    Stage *const stage = window ? window->stage() : nullptr;
    if (!stage)
        return openStage();
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool advances;
    };
    static const Key kKeys[] = {
        {Qt::Key_Space, Qt::NoModifier, true},     {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true}, {Qt::Key_PageDown, Qt::NoModifier, true},
        {Qt::Key_Right, Qt::NoModifier, true},     {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_PageUp, Qt::NoModifier, false},   {Qt::Key_Left, Qt::NoModifier, false},
        {Qt::Key_Up, Qt::NoModifier, false},       {Qt::Key_B, Qt::NoModifier, false},
        {Qt::Key_Period, Qt::NoModifier, false},   {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_Delete, Qt::NoModifier, false},   {Qt::Key_C, Qt::ControlModifier, false},
    };
    const Key &key = kKeys[below(std::size(kKeys))];
    log(QStringLiteral("stage: key %1").arg(QKeySequence(key.key | key.modifiers).toString()));
    QTest::keyClick(stage, key.key, key.modifiers);
    ++m_stageKeys;
    if (!key.advances)
        return;
    if (m_draw.startEnabled)
        started();
    else if (m_draw.stopEnabled)
        stopped();
}

void Walk::leaveStage()
{
    form2 *const window = instances::Loadedform2();
    Stage *const stage = window ? window->stage() : nullptr;
    if (!stage)
        return openStage();
    static constexpr Qt::Key kKeys[] = {Qt::Key_Escape, Qt::Key_F11, Qt::Key_F5};
    const Qt::Key key = kKeys[below(std::size(kKeys))];
    log(QStringLiteral("stage: leave by %1").arg(QKeySequence(key).toString()));
    QTest::keyClick(stage, key);
    m_draw.stage = false;
    m_draw.hidden = false;
    m_draw.minimized = false; // shown again in front
    m_front = window;
}

void Walk::checkFocus()
{
    const form2 *const window = instances::Loadedform2();
    if (!window)
        return;
    QWidget *const focus = window->focusWidget();
    if (m_focusOnOpen) {
        m_chosen = focus;
        m_focusOnOpen = false;
        return;
    }
    for (const char *name : {"Command3", "Command4", "Check1", "List1"}) {
        if (focus == &control(*window, name) && focus != m_chosen)
            QFAIL(qPrintable(
                QStringLiteral("the focus went to %1, where the user did not put it").arg(QLatin1String(name))));
    }
}

void Walk::checkBoxesAndUrls()
{
    const std::vector<forms::MessageBoxCall> shown = m_boxes.calls();
    m_boxes.clear();
    for (const forms::MessageBoxCall &call : shown)
        QVERIFY2(call.style != forms::MsgBoxStyle::Critical, qPrintable(QStringLiteral("runtime error: ") + call.text));
    QCOMPARE(shown, m_expectedBoxes);
    m_expectedBoxes.clear();
    QCOMPARE(m_urls.urls(), m_expectedUrls);
    m_urls.clear();
    m_expectedUrls.clear();
}

void Walk::checkMain()
{
    const Form1 *const window = instances::LoadedForm1();
    QCOMPARE(window != nullptr, m_mainOpen);
    if (!window)
        return;
    QVERIFY(window->isVisible());
    m_mostLines = std::max({m_mostLines, m_text1.size(), m_text2.size()});
    QCOMPARE(window->Text1().Text(), joined(m_text1));
    QCOMPARE(window->Text2().Text(), joined(m_text2));
    QCOMPARE(window->Label1().Caption(), m_information);
    // One draw window and one About window at most, and only while loaded.
    QCOMPARE(window->findChildren<form2 *>().size(), m_draw.open ? 1 : 0);
    QCOMPARE(window->findChildren<Form3 *>().size(), m_aboutOpen ? 1 : 0);
}

void Walk::checkDraw()
{
    form2 *const window = instances::Loadedform2();
    QCOMPARE(window != nullptr, m_draw.open);
    if (!window)
        return;
    QCOMPARE(window->Timer1().isActive(), m_draw.rolling);
    QCOMPARE(control<forms::CommandButton>(*window, "Command1").isEnabled(), m_draw.startEnabled);
    QCOMPARE(control<forms::CommandButton>(*window, "Command2").isEnabled(), m_draw.stopEnabled);
    QCOMPARE(control<forms::CheckBox>(*window, "Check1").Value(), m_draw.noRepetition ? 1 : 0);
    QCOMPARE(window->isMinimized(), m_draw.minimized);
    QCOMPARE(window->isVisible(), !m_draw.hidden);
    Stage *const stage = window->stage();
    QCOMPARE(stage != nullptr, m_draw.stage);
    if (stage) {
        // A view of the draw window, in its place: the candidate on display
        // and the latest five results, newest first.
        QVERIFY(stage->isVisible());
        stage->grab();
        QCOMPARE(stage->shown().candidate, m_draw.display);
        QStringList latest;
        for (qsizetype i = m_draw.results.size() - 1; i >= 0 && latest.size() < 5; --i)
            latest << m_draw.results[i];
        QCOMPARE(stage->shown().results, latest);
    }

    const QStringList results = resultLines(*window);
    QCOMPARE(window->State().ResultNo(), results.size() + 1);
    QCOMPARE(results, m_draw.results);
    QCOMPARE(control<forms::Label>(*window, "Label1").Caption(), m_draw.display);
    QCOMPARE(control<forms::SingleLineTextBox>(*window, "Text1").Text(), m_draw.selectedLine);

    const draw::DrawState &state = window->State();
    QCOMPARE(toList(state.AllEntries()), m_draw.candidates);
    // The pool in play is exactly the multiset of candidates not yet drawn.
    QVERIFY(state.LastIndex() >= -1 && std::size_t(state.LastIndex() + 1) <= state.Pool().size());
    QStringList inPlay = poolInPlay(*window);
    QStringList expected = m_draw.noRepetition ? m_draw.notDrawn : m_draw.candidates;
    inPlay.sort();
    expected.sort();
    QCOMPARE(inPlay, expected);
}

void Walk::checkAbout()
{
    const Form3 *const about = instances::LoadedForm3();
    QCOMPARE(about != nullptr, m_aboutOpen);
    if (about)
        QVERIFY(about->isVisible());
}

void Walk::paintOpenWindows()
{
    for (QWidget *const window : std::initializer_list<QWidget *>{instances::LoadedForm1(), instances::Loadedform2(),
                                                                  instances::LoadedForm3()}) {
        // A window shrunk to nothing has nothing to paint.
        if (!window || window->size().isEmpty())
            continue;
        QCOMPARE(window->grab().deviceIndependentSize().toSize(), window->size());
    }
}

void Walk::run(int actions)
{
    // Edits and commands of the main window.
    static constexpr Action kMainActions[] = {
        {10, &Walk::typeName},   {5, &Walk::pressEnter},         {6, &Walk::pressBackspace},    {3, &Walk::pressDelete},
        {6, &Walk::pasteList},   {1, &Walk::selectAllAndDelete}, {3, &Walk::replaceAllByPaste}, {6, &Walk::filter},
        {6, &Walk::drawCommand}, {2, &Walk::aboutLabel},         {2, &Walk::resizeMain},        {8, &Walk::pressKey},
    };
    // While the draw window is open most actions go there, so that result
    // lists grow long between reloads.
    static constexpr Action kDrawActions[] = {
        {48, &Walk::start},    {72, &Walk::ticks},       {48, &Walk::stop},
        {2, &Walk::clear},     {3, &Walk::toggleOption}, {12, &Walk::clickResultLine},
        {1, &Walk::back},      {1, &Walk::closeDraw},    {4, &Walk::minimiseOrRestoreDraw},
        {40, &Walk::pressKey}, {2, &Walk::openStage},
    };
    // Some sessions of the draw window go on for hundreds of results.
    static constexpr Action kRollingActions[] = {
        {48, &Walk::start}, {72, &Walk::ticks}, {48, &Walk::stop}, {12, &Walk::clickResultLine}, {60, &Walk::pressKey},
    };
    // On the stage the draw goes on from the keys of a remote; now and then
    // the presenter turns to the main window.
    static constexpr Action kStageActions[] = {
        {72, &Walk::ticks},
        {96, &Walk::stageKey},
        {4, &Walk::leaveStage},
    };
    static constexpr Action kAboutActions[] = {
        {3, &Walk::aboutLink},
        {1, &Walk::aboutPicture},
        {1, &Walk::closeAbout},
        {1, &Walk::pressKey},
    };
    const auto pickFrom = [this](const auto &actions) {
        int total = 0;
        for (const Action &action : actions)
            total += action.weight;
        int pick = int(below(std::uint64_t(total)));
        for (const Action &action : actions) {
            pick -= action.weight;
            if (pick < 0)
                return (this->*action.run)();
        }
    };

    main();
    for (m_step = 1; m_step <= actions; ++m_step) {
        // Now and then the program is ended and started again.
        if (below(2000) == 0)
            closeMain();
        else if (m_draw.open && m_draw.stage && !m_draw.hidden && chance(5))
            pickFrom(kDrawActions);
        else if (m_draw.open && m_draw.stage)
            chance(95) ? pickFrom(kStageActions) : pickFrom(kMainActions);
        else if (m_draw.open && m_draw.longSession && !chance(10))
            pickFrom(kRollingActions);
        else if (m_draw.open && chance(70))
            pickFrom(kDrawActions);
        else if (m_aboutOpen && chance(10))
            pickFrom(kAboutActions);
        else
            pickFrom(kMainActions);
        // What the event loop would do next, short of timers: posted events,
        // then deleting unloaded windows.
        QCoreApplication::sendPostedEvents();
        flushUnloads();
        // Offscreen windows are never exposed: paint them now and then, so
        // that drawing every state is part of the walk.
        if (m_step % kPaintEvery == 0)
            paintOpenWindows();
        if (!QTest::currentTestFailed())
            checkBoxesAndUrls();
        if (!QTest::currentTestFailed())
            checkMain();
        if (!QTest::currentTestFailed())
            checkDraw();
        if (!QTest::currentTestFailed())
            checkAbout();
        if (!QTest::currentTestFailed())
            checkFocus();
        if (QTest::currentTestFailed())
            return failed();
        while (m_log.size() > kActionsShownOnFailure)
            m_log.pop_front();
    }
    qInfo("%d program starts, %d filters, %d draw loads, %d results committed (at most %d in a list), %d notices, "
          "%d keys, %d stages with %d keys, up to %lld lines in a text box",
          m_restarts, m_filters, m_loads, m_commits, m_longestResultList, m_notices, m_keys, m_stages, m_stageKeys,
          static_cast<long long>(m_mostLines));
}

} // namespace

class RandomWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void randomWalk_data();
    void randomWalk();

private:
    forms::UrlInterception m_urls;
    forms::Interception m_outerBoxes; // none may reach a real box, even after a failure
};

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says this at every Show; thousands of times here.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

void RandomWalkTest::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(quietHandler);
}

void RandomWalkTest::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void RandomWalkTest::cleanup()
{
    resetWindows();
    m_urls.clear();
    m_outerBoxes.clear();
}

void RandomWalkTest::randomWalk_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");

    const int actions = int(envNumber("ZD_WALK_ACTIONS", kDefaultActions));
    if (!qEnvironmentVariableIsEmpty("ZD_WALK_SEED")) {
        const quint64 seed = envNumber("ZD_WALK_SEED", 0);
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed << actions;
        return;
    }
    for (const std::uint64_t seed : kSeeds)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << quint64(seed) << actions;
}

void RandomWalkTest::randomWalk()
{
    QFETCH(quint64, seed);
    QFETCH(int, actions);

    QElapsedTimer elapsed;
    elapsed.start();
    Walk walk(seed, m_urls);
    walk.run(actions);
    if (!QTest::currentTestFailed())
        qInfo("seed %llu: %d actions in %lld ms", static_cast<unsigned long long>(seed), actions,
              static_cast<long long>(elapsed.elapsed()));
}

QTEST_MAIN(RandomWalkTest)
#include "random_walk_test.moc"
