#include "walk.h"

#include "forms/form.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QCoreApplication>
#include <QTest>

#include <initializer_list>

namespace walk {

namespace {

constexpr std::size_t kActionsShownOnFailure = 300;
constexpr int kPaintEvery = 25;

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

} // namespace

Walk::Walk(std::uint64_t seed, forms::UrlInterception &urls)
    : m_seed(seed),
      m_rng(seed),
      m_boxes([](const forms::MessageBoxCall &call) {
          if (call == test_support::kAllDrawnBox) {
              const form2 *const draw = instances::loadedform2();
              QVERIFY(draw);
              QVERIFY(!draw->Timer1().isActive());
          }
      }),
      m_urls(urls)
{}

const QString &Walk::anyName()
{
    return kNames[qsizetype(below(std::uint64_t(kNames.size())))];
}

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

void Walk::expectBox(const forms::MessageBoxCall &call)
{
    m_expectedBoxes.push_back(call);
    ++m_notices;
}

void Walk::failed()
{
    qWarning("random walk failed: seed %llu (ZD_WALK_SEED=%llu), action %d; the last %zu actions:",
             static_cast<unsigned long long>(m_seed), static_cast<unsigned long long>(m_seed), m_step, m_log.size());
    for (const QString &line : m_log)
        qWarning("  %s", qPrintable(line));
}

QWidget *Walk::front()
{
    for (QWidget *const window : {m_front.data(), static_cast<QWidget *>(instances::loadedForm1())}) {
        const auto *const form = qobject_cast<const forms::Form *>(window);
        if (form && !form->isUnloaded() && form->isVisible() && !form->isMinimized())
            return window;
    }
    return &m_main.window();
}

// The key goes to the focused control of the window in front, or to the
// window when the focus waits on it or none was given yet. The offscreen
// platform activates windows only from the event loop, which the walk does
// not run, so it keeps track of the window in front itself. What the key
// does is told by the control it reaches: the window's model follows, and
// the rules are checked as after a click.
void Walk::pressKey()
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    static const Key kKeys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},           {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},       {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Return"},     {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},     {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},         {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},       {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"}, {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
    };
    const Key &key = kKeys[below(std::size(kKeys))];
    QWidget *const active = front();
    QWidget *const target = active->focusWidget() ? active->focusWidget() : active;
    log(QStringLiteral("key %1 to %2 of %3").arg(QLatin1String(key.name), target->objectName(), active->objectName()));
    ++m_keys;

    const form2 *const draw = instances::loadedform2();
    if (draw && active == draw)
        m_draw.pressKey(target, key.key, key.modifiers);
    else if (active == instances::loadedForm1())
        m_main.pressKey(target, key.key, key.modifiers);
    else
        QTest::keyClick(target, key.key, key.modifiers);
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

void Walk::paintOpenWindows()
{
    for (QWidget *const window : std::initializer_list<QWidget *>{instances::loadedForm1(), instances::loadedform2(),
                                                                  instances::loadedForm3()}) {
        // A window shrunk to nothing has nothing to paint.
        if (!window || window->size().isEmpty())
            continue;
        QCOMPARE(window->grab().deviceIndependentSize().toSize(), window->size());
    }
}

void Walk::run(int actions)
{
    MainModel &main = m_main;
    DrawModel &draw = m_draw;
    StageModel &stage = m_stage;
    AboutModel &about = m_about;
    const auto keys = [this] { pressKey(); };
    // Edits and commands of the main window.
    const std::vector<Action> mainActions = {
        {10, [&main] { main.typeName(); }},
        {5, [&main] { main.pressEnter(); }},
        {6, [&main] { main.pressBackspace(); }},
        {3, [&main] { main.pressDelete(); }},
        {6, [&main] { main.pasteList(); }},
        {1, [&main] { main.selectAllAndDelete(); }},
        {3, [&main] { main.replaceAllByPaste(); }},
        {6, [&main] { main.filter(); }},
        {6, [&main] { main.drawCommand(); }},
        {2, [&main] { main.aboutLabel(); }},
        {2, [&main] { main.resize(); }},
        {8, keys},
    };
    // While the draw window is open most actions go there, so that result
    // lists grow long between reloads.
    const std::vector<Action> drawActions = {
        {48, [&draw] { draw.start(); }},
        {72, [&draw] { draw.ticks(); }},
        {48, [&draw] { draw.stop(); }},
        {2, [&draw] { draw.clear(); }},
        {3, [&draw] { draw.toggleOption(); }},
        {12, [&draw] { draw.clickResultLine(); }},
        {1, [&draw] { draw.back(); }},
        {1, [&draw] { draw.close(); }},
        {4, [&draw] { draw.minimiseOrRestore(); }},
        {3, [&draw] { draw.restoreByKey(); }},
        {3, [&draw] { draw.restoreByMenu(); }},
        {40, keys},
        {2, [&stage] { stage.open(); }},
    };
    // Some sessions of the draw window go on for hundreds of results.
    const std::vector<Action> rollingActions = {
        {48, [&draw] { draw.start(); }},
        {72, [&draw] { draw.ticks(); }},
        {48, [&draw] { draw.stop(); }},
        {12, [&draw] { draw.clickResultLine(); }},
        {60, keys},
    };
    // On the stage the draw goes on from the keys of a remote; now and then
    // the presenter turns to the main window.
    const std::vector<Action> stageActions = {
        {72, [&draw] { draw.ticks(); }},
        {96, [&stage] { stage.pressKey(); }},
        {4, [&stage] { stage.leave(); }},
        // Alt+F4 once leaves the stage, twice closes the draw window.
        {2, [&stage] { stage.closeByWindowSystem(); }},
        {1, [&draw] { draw.close(); }},
    };
    const std::vector<Action> aboutActions = {
        {3, [&about] { about.link(); }},
        {1, [&about] { about.picture(); }},
        {1, [&about] { about.close(); }},
        {1, keys},
    };
    const auto pickFrom = [this](const std::vector<Action> &choices) {
        int total = 0;
        for (const Action &action : choices)
            total += action.weight;
        int pick = int(below(std::uint64_t(total)));
        for (const Action &action : choices) {
            pick -= action.weight;
            if (pick < 0)
                return action.run();
        }
    };

    main.window();
    for (m_step = 1; m_step <= actions; ++m_step) {
        const DrawModel::Expected &shown = draw.expected();
        // Now and then the program is ended and started again.
        if (below(2000) == 0)
            main.close();
        else if (shown.open && shown.stage && !shown.hidden && chance(5))
            pickFrom(drawActions);
        else if (shown.open && shown.stage)
            chance(95) ? pickFrom(stageActions) : pickFrom(mainActions);
        else if (shown.open && shown.longSession && !chance(10))
            pickFrom(rollingActions);
        else if (shown.open && chance(70))
            pickFrom(drawActions);
        else if (about.isOpen() && chance(10))
            pickFrom(aboutActions);
        else
            pickFrom(mainActions);
        // What the event loop would do next, short of timers: posted events,
        // then deleting unloaded windows.
        QCoreApplication::sendPostedEvents();
        test_support::flushUnloads();
        // Offscreen windows are never exposed: paint them now and then, so
        // that drawing every state is part of the walk.
        if (m_step % kPaintEvery == 0)
            paintOpenWindows();
        const std::function<void()> checks[] = {
            [this] { checkBoxesAndUrls(); }, [&main] { main.check(); },   [&draw] { draw.check(); },
            [&stage] { stage.check(); },     [&about] { about.check(); }, [&draw] { draw.checkFocus(); },
            [&draw] { draw.checkKept(); },
        };
        for (const std::function<void()> &check : checks) {
            if (!QTest::currentTestFailed())
                check();
        }
        if (QTest::currentTestFailed())
            return failed();
        while (m_log.size() > kActionsShownOnFailure)
            m_log.pop_front();
    }
    qInfo("%d program starts, %d filters, %d draw loads, %d results committed (at most %d in a list), %d notices, "
          "%d keys, %d stages with %d keys, %d restores, up to %lld lines in a text box",
          main.restarts(), main.filters(), draw.loads(), draw.commits(), draw.longestResultList(), m_notices, m_keys,
          draw.restores(), stage.opened(), stage.keys(), static_cast<long long>(main.mostLines()));
}

} // namespace walk
