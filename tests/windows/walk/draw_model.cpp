/*
 * Models the draw window (form2) for the walk. Each action finds the loaded window through
 * window(), brings it forward, and acts on it by a click, a key or a direct call. It then updates
 * the Expected record that check compares with the live controls and the draw state. At load the
 * window's random source is replaced by one that counts every number taken, so a tick can check
 * how many it consumed and, without no-repetition, which candidate it showed. Result sets that a
 * clear, an option change or going back discards are pushed to the front of m_kept, and restore
 * takes them back, mirroring the program's kept sets that checkKept compares.
 */
#include "draw_model.h"

#include "walk.h"

#include "draw/draw_state.h"
#include "draw/results.h"
#include "entries/entry_key.h"
#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/windows.h"
#include "windows/form2.h"
#include "windows/instances.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace test_support;

namespace walk {

namespace {

// Two candidates are the same when their keys are: the whole line, white
// space around it ignored.
QString keyOf(const QString &candidate)
{
    // Uses the program's own entryKey, so the model judges two spellings the same exactly as the
    // draw does.
    return forms::toQString(entries::entryKey(forms::view(candidate)));
}

// What follows the number and its full-width colon.
QString winnerOf(const QString &resultLine)
{
    // Takes every field after the first colon, so a winner that itself contains one stays whole:
    // "3：a：b" gives "a：b".
    return resultLine.section(QChar(0xFF1A), 1);
}

} // namespace

// A click on a window brings it forward: each action on the draw window
// starts here.
form2 *DrawModel::window(const char *what)
{
    // Null when no draw window is loaded, and each caller then falls back to the main window's
    // draw command.
    form2 *const window = instances::loadedform2();
    if (window) {
        m_walk.log(QStringLiteral("draw: %1").arg(QLatin1String(what)));
        m_walk.setFront(window);
    }
    return window;
}

void DrawModel::click(form2 &window, const char *name)
{
    QWidget &target = control(window, name);
    // Only a control that takes focus on a click becomes m_chosen, the one place checkFocus lets
    // the focus be.
    if (target.isEnabled() && (target.focusPolicy() & Qt::ClickFocus))
        m_chosen = &target;
    test_support::click(window, name);
}

void DrawModel::commanded()
{
    // With no candidates, the command shows a box instead of opening the window.
    if (!m_walk.main().holdsCandidates()) {
        m_walk.expectBox(kNoContentBox);
        return;
    }
    // An open window is only brought back, and its draw and results stay as they were.
    if (m_expected.open) {
        // Shown again beside the stage, if that is open.
        m_expected.minimized = false;
        m_expected.hidden = false;
        m_walk.setFront(instances::loadedform2());
        return;
    }
    m_expected = Expected{};
    m_expected.open = true;
    // checkFocus accepts wherever the fresh window puts the focus first.
    m_focusOnOpen = true;
    m_walk.setFront(instances::loadedform2());
    m_expected.longSession = m_walk.chance(25);
    ++m_loads;
    m_expected.candidates = m_walk.main().candidates();
    m_expected.notDrawn = m_expected.candidates;
    if (form2 *const opened = instances::loadedform2()) {
        // Each number counts toward m_numbersTaken. One time in 20 it is exactly 0, and one in 20
        // the largest double below 1, so both ends of the range get exercised. Otherwise the top
        // 53 of 64 random bits, scaled by 2^-53, give a value in [0, 1).
        opened->setRandomSource([this] {
            ++m_numbersTaken;
            switch (m_walk.below(20)) {
            case 0:
                m_lastR = 0.0;
                break;
            case 1:
                m_lastR = std::nextafter(1.0, 0.0);
                break;
            default:
                m_lastR = double(m_walk.bits() >> 11) * 0x1.0p-53;
            }
            return m_lastR;
        });
    }
}

void DrawModel::start()
{
    form2 *const draw = window("start");
    if (!draw)
        return m_walk.main().drawCommand();
    click(*draw, "Command1");
    // A click on a disabled Start changes nothing, so the model follows only when Start was
    // enabled.
    if (m_expected.startEnabled)
        started();
}

void DrawModel::started()
{
    m_expected.rolling = true;
    m_expected.startEnabled = false;
}

void DrawModel::tickOnce(form2 &draw)
{
    // Through the timer's own connection, as a real tick arrives.
    const int taken = m_numbersTaken;
    tick(draw);
    ticked(draw, taken);
}

void DrawModel::ticked(form2 &draw, int taken)
{
    m_expected.stopEnabled = true;
    // With nothing left to draw, the tick stops the timer, shows the all-drawn box and takes no
    // number.
    const bool exhausted = m_expected.noRepetition ? m_expected.notDrawn.isEmpty() : m_expected.candidates.isEmpty();
    if (exhausted) {
        m_expected.rolling = false;
        allDrawn();
        QCOMPARE(m_numbersTaken, taken);
        return;
    }
    // Any other tick takes exactly one number.
    QCOMPARE(m_numbersTaken, taken + 1);
    const QString shown = control<forms::Label>(draw, "Label1").Caption();
    if (m_expected.noRepetition) {
        QVERIFY2(m_expected.notDrawn.contains(shown), qPrintable(QStringLiteral("shown, not in play: ") + shown));
    } else {
        // Int(r * n): every candidate of the load can come up.
        const auto index = qsizetype(std::floor(m_lastR * double(m_expected.candidates.size())));
        QCOMPARE(shown, m_expected.candidates.at(index));
    }
    m_expected.display = shown;
}

void DrawModel::ticks()
{
    form2 *const draw = window("ticks");
    if (!draw)
        return m_walk.main().drawCommand();
    // Only a running timer ticks.
    for (int i = int(m_walk.below(3)); i >= 0 && m_expected.rolling; --i) {
        tickOnce(*draw);
        if (QTest::currentTestFailed())
            return;
    }
}

void DrawModel::stop()
{
    form2 *const draw = window("stop");
    if (!draw)
        return m_walk.main().drawCommand();
    click(*draw, "Command2");
    if (m_expected.stopEnabled)
        stopped();
}

void DrawModel::stopped()
{
    m_expected.startEnabled = true;
    m_expected.stopEnabled = false;
    m_expected.rolling = false;
    // A stop with nothing left commits no result and only expects the all-drawn box.
    const bool exhausted = m_expected.noRepetition ? m_expected.notDrawn.isEmpty() : m_expected.candidates.isEmpty();
    if (exhausted) {
        allDrawn();
        return;
    }
    // The line is numbered one past the results so far, so after two results it carries number 3.
    const QString line = resultLine(m_expected.results.size() + 1, m_expected.display);
    m_expected.results << line;
    m_expected.selectedLine = line;
    ++m_commits;
    m_longestResultList = std::max(m_longestResultList, int(m_expected.results.size()));
    // Under no-repetition the committed candidate leaves the pool, and a failed removal means it
    // was committed twice.
    if (m_expected.noRepetition)
        QVERIFY2(m_expected.notDrawn.removeOne(m_expected.display),
                 qPrintable(QStringLiteral("committed twice: ") + m_expected.display));
}

void DrawModel::reload()
{
    // The results on display are kept before the candidates are read again, and rolling is left as
    // it was.
    discarded();
    ++m_loads;
    m_expected.candidates = m_walk.main().candidates();
    m_expected.notDrawn = m_expected.candidates;
    m_expected.results.clear();
    m_expected.startEnabled = true;
    m_expected.stopEnabled = false;
}

void DrawModel::clear()
{
    form2 *const draw = window("clear");
    if (!draw)
        return m_walk.main().drawCommand();
    click(*draw, "Command4");
    reload();
}

void DrawModel::toggleOption()
{
    form2 *const draw = window("option");
    if (!draw)
        return m_walk.main().drawCommand();
    click(*draw, "Check1");
    optionChanged();
}

void DrawModel::optionChanged()
{
    // The set on display was drawn under the option as it was.
    discarded();
    // Clearing here keeps reload's own discarded() from keeping the same set a second time.
    m_expected.results.clear();
    m_expected.noRepetition = !m_expected.noRepetition;
    reload();
}

void DrawModel::clickResultLine()
{
    form2 *const draw = window("click a result line");
    if (!draw)
        return m_walk.main().drawCommand();
    auto &list = control<forms::ListBox>(*draw, "List1");
    if (list.ListCount() == 0)
        return;
    const int row = int(m_walk.below(std::uint64_t(list.ListCount())));
    m_walk.log(QStringLiteral("draw: line %1").arg(row));
    m_chosen = &list;
    clickLine(list, row);
    // A row with no expected result leaves the selected line as it was.
    if (row < m_expected.results.size())
        m_expected.selectedLine = m_expected.results[row];
}

void DrawModel::back()
{
    form2 *const draw = window("back");
    if (!draw)
        return m_walk.main().drawCommand();
    click(*draw, "Command3");
    wentBack();
}

void DrawModel::wentBack()
{
    discarded();
    m_expected.open = false;
    m_walk.setFront(instances::loadedForm1());
}

void DrawModel::close()
{
    form2 *const draw = window("close box");
    if (!draw)
        return m_walk.main().drawCommand();
    // The close must be accepted; the window then counts as gone back, like Back.
    QVERIFY(draw->close());
    wentBack();
}

void DrawModel::minimiseOrRestore()
{
    form2 *const draw = window(m_expected.minimized ? "restore" : "minimise");
    if (!draw)
        return m_walk.main().drawCommand();
    if (m_expected.minimized)
        draw->showNormal();
    else
        draw->showMinimized();
    m_expected.minimized = !m_expected.minimized;
}

void DrawModel::allDrawn()
{
    // With the stage open on a single screen, the all-drawn box is not expected.
    if (!m_expected.stage || QGuiApplication::screens().size() > 1)
        m_walk.expectBox(kAllDrawnBox);
}

void DrawModel::discarded()
{
    // Empty sets are never kept, and the newest set goes to the front, where restore takes it
    // from.
    if (!m_expected.results.isEmpty())
        m_kept.prepend(Kept{m_expected.results, m_expected.noRepetition});
}

qsizetype DrawModel::keptResults() const
{
    qsizetype results = 0;
    for (const Kept &set : m_kept)
        results += set.results.size();
    return results;
}

void DrawModel::remoteNext(form2 &draw, int taken)
{
    // The remote's next does what the enabled button would: start when idle and stop while
    // rolling. After a clear while rolling, the press first takes the next tick, and stops only if
    // that tick did not end the draw.
    if (m_expected.rolling) {
        // Cleared while rolling: the press takes the next tick itself.
        if (!m_expected.stopEnabled && m_expected.startEnabled)
            ticked(draw, taken);
        if (m_expected.stopEnabled && m_expected.rolling)
            stopped();
    } else if (m_expected.startEnabled) {
        started();
    } else if (m_expected.stopEnabled) {
        stopped();
    }
}

// Ctrl+Z where the focus is; in Text1 it is the box's own undo, so the
// user right-clicks the list instead.
void DrawModel::restoreByKey()
{
    form2 *const draw = window("Ctrl+Z");
    if (!draw)
        return m_walk.main().drawCommand();
    if (m_expected.minimized)
        return minimiseOrRestore();
    // A window shortcut, which reaches only the active window. The walk
    // runs no event loop for the platform to activate it. A window that
    // had no focus yet gets it on activation, where Qt puts it.
    const bool unfocused = !draw->focusWidget();
    QApplication::setActiveWindow(draw);
    QWidget *const focus = draw->focusWidget();
    if (unfocused)
        m_chosen = focus;
    if (focus == &control(*draw, "Text1"))
        return restoreByMenu();
    QWidget *const target = focus ? focus : draw;
    m_walk.log(QStringLiteral("draw: Ctrl+Z to %1").arg(target->objectName()));
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    restored(*draw);
}

void DrawModel::restoreByMenu()
{
    form2 *const draw = window("restore from the list's menu");
    if (!draw)
        return m_walk.main().drawCommand();
    // The menu is built from the list itself and freed when this action ends.
    const std::unique_ptr<QMenu> menu(draw->List1().createContextMenu(nullptr));
    QAction *restore = nullptr;
    for (QAction *const action : menu->actions()) {
        if (action->text() == QStringLiteral("恢复上次结果"))
            restore = action;
    }
    QVERIFY2(restore, "the list's menu has no restore item");
    // The program's own answer must match the model both in canRestoreResults and in the item's
    // enabled state.
    QCOMPARE(draw->canRestoreResults(), canRestore());
    QCOMPARE(restore->isEnabled(), canRestore());
    // A disabled item cannot be chosen.
    if (!restore->isEnabled())
        return;
    restore->trigger();
    restored(*draw);
}

void DrawModel::restored(form2 &draw)
{
    if (!canRestore())
        return;
    ++m_restores;
    // Restore swaps sets: the newest kept set comes back, and any results on display move to the
    // back of the kept list.
    const Kept set = m_kept.takeFirst();
    if (!m_expected.results.isEmpty())
        m_kept.append(Kept{m_expected.results, m_expected.noRepetition});
    m_expected.results = set.results;
    m_expected.noRepetition = set.noRepetition;
    // Only non-empty sets are ever kept, so the restored set has a last line to select.
    m_expected.selectedLine = m_expected.results.constLast();
    m_longestResultList = std::max(m_longestResultList, int(m_expected.results.size()));
    // The candidates as at a clear.
    ++m_loads;
    m_expected.candidates = m_walk.main().candidates();
    m_expected.notDrawn = m_expected.candidates;
    // The candidate on display was picked before the pool changed: stop
    // waits for a tick, and a draw not under way can start.
    m_expected.stopEnabled = false;
    if (!m_expected.rolling)
        m_expected.startEnabled = true;
    if (!m_expected.noRepetition)
        return;
    // One candidate per winner leaves the candidates left. Where these
    // spell a winner's key in more than one way (" 甲 " and "甲"), which
    // of them leave is the program's choice: the model takes the
    // spellings it kept, once their number is right.
    QHash<QString, int> owed;
    // Counts winners per key: "1：a" and "2： a " both count toward the key of "a", which is owed 2.
    for (const QString &line : std::as_const(m_expected.results))
        ++owed[keyOf(winnerOf(line))];
    QStringList left;
    QHash<QString, QStringList> spellings;
    for (const QString &candidate : std::as_const(m_expected.notDrawn)) {
        const QString key = keyOf(candidate);
        if (owed.contains(key))
            spellings[key] << candidate;
        else
            left << candidate;
    }
    const QStringList inPlay = poolInPlay(draw);
    for (auto it = spellings.begin(); it != spellings.end(); ++it) {
        QStringList &ways = it.value();
        // The spellings that stay are those found minus those owed, never below zero: three
        // spellings and two winners leave one.
        const qsizetype stays = std::max<qsizetype>(0, ways.size() - owed.value(it.key()));
        // When every spelling is identical, which ones stay makes no difference, so the first ones
        // are taken.
        if (ways.count(ways.first()) == ways.size()) {
            left += ways.mid(0, stays);
            continue;
        }
        QStringList kept;
        // Otherwise the spellings the program kept are read from the pool in play; their count
        // must be right, and each must be one of the spellings found.
        for (const QString &candidate : inPlay) {
            if (keyOf(candidate) == it.key())
                kept << candidate;
        }
        QCOMPARE(kept.size(), stays);
        for (const QString &candidate : std::as_const(kept))
            QVERIFY2(ways.removeOne(candidate), qPrintable(QStringLiteral("not a candidate left: ") + candidate));
        left += kept;
    }
    m_expected.notDrawn = left;
}

void DrawModel::pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    form2 *const active = instances::loadedform2();
    const bool space = key == Qt::Key_Space;
    const bool activates = space || key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString name = target->objectName();
    auto *const button = qobject_cast<forms::CommandButton *>(target);
    const bool pressesButton = button && button->isEnabled() && activates;

    // What stands to change, read before the key.
    auto *const lineBox = qobject_cast<forms::SingleLineTextBox *>(target);
    const int lineFrom
        = lineBox ? (lineBox->hasSelectedText() ? lineBox->selectionStart() : lineBox->cursorPosition()) : 0;
    const int lineLength = lineBox ? int(lineBox->selectedText().size()) : 0;
    auto *const list = qobject_cast<forms::ListBox *>(target);
    const int rowBefore = list ? list->currentRow() : -1;

    const int taken = m_numbersTaken;
    QTest::keyClick(target, key, modifiers);

    const bool nextKey = key == Qt::Key_PageDown || key == Qt::Key_Right || key == Qt::Key_Down;
    const bool backKey = key == Qt::Key_PageUp || key == Qt::Key_Left || key == Qt::Key_Up;
    // A presentation remote's keys on a button or the check box never move
    // the focus: PageDown, Right and Down are its "next", PageUp, Left and
    // Up nothing.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab and Backtab are the user moving the focus, so its new place counts as chosen.
        m_chosen = active->focusWidget();
    } else if ((nextKey || backKey) && qobject_cast<QAbstractButton *>(target)) {
        if (nextKey)
            remoteNext(*active, taken);
    } else if (target == active && (activates || nextKey)) {
        // The focus waits on the window itself: the remote's keys reach it.
        remoteNext(*active, taken);
    } else if ((list && (activates || key == Qt::Key_PageDown))
               || (lineBox && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_PageDown))) {
        // The result list and the result box keep their arrows (and the box
        // its Space); the remote's other keys reach the draw there too.
        if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier)
            remoteNext(*active, taken);
    } else if (pressesButton) {
        if (name == QLatin1String("Command1"))
            started();
        else if (name == QLatin1String("Command2"))
            stopped();
        else if (name == QLatin1String("Command3"))
            wentBack();
        else if (name == QLatin1String("Command4"))
            reload();
    } else if (space && name == QLatin1String("Check1")) {
        optionChanged();
    } else if (lineBox && space) {
        m_expected.selectedLine.replace(lineFrom, lineLength, QStringLiteral(" "));
    } else if (list) {
        const int row = list->currentRow();
        if (row != rowBefore) {
            const bool page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
            // An arrow moves the selection by exactly one row, and page keys may move it further.
            // The first selection, from no row, may land anywhere.
            QVERIFY2(rowBefore == -1 || page || std::abs(row - rowBefore) == 1,
                     qPrintable(QStringLiteral("a key moved the selection from %1 to %2").arg(rowBefore).arg(row)));
            m_expected.selectedLine = m_expected.results.value(row);
        }
        // The C key on a selected row must copy that result line to the clipboard.
        if (key == Qt::Key_C && row >= 0)
            QCOMPARE(QGuiApplication::clipboard()->text(), m_expected.results.value(row));
    }
}

void DrawModel::checkFocus()
{
    const form2 *const draw = instances::loadedform2();
    if (!draw)
        return;
    QWidget *const focus = draw->focusWidget();
    if (m_focusOnOpen) {
        m_chosen = focus;
        m_focusOnOpen = false;
        return;
    }
    // The focus may rest on these four controls only where the user put it.
    for (const char *name : {"Command3", "Command4", "Check1", "List1"}) {
        if (focus == &control(*draw, name) && focus != m_chosen)
            QFAIL(qPrintable(
                QStringLiteral("the focus went to %1, where the user did not put it").arg(QLatin1String(name))));
    }
}

void DrawModel::check()
{
    form2 *const draw = instances::loadedform2();
    QCOMPARE(draw != nullptr, m_expected.open);
    if (!draw)
        return;
    QCOMPARE(draw->Timer1().isActive(), m_expected.rolling);
    QCOMPARE(control<forms::CommandButton>(*draw, "Command1").isEnabled(), m_expected.startEnabled);
    QCOMPARE(control<forms::CommandButton>(*draw, "Command2").isEnabled(), m_expected.stopEnabled);
    QCOMPARE(control<forms::CheckBox>(*draw, "Check1").Value(), m_expected.noRepetition ? 1 : 0);
    QCOMPARE(draw->isMinimized(), m_expected.minimized);
    QCOMPARE(draw->isVisible(), !m_expected.hidden);

    const QStringList results = resultLines(*draw);
    // The next result number is always one past the lines listed.
    QCOMPARE(draw->state().resultNo(), results.size() + 1);
    QCOMPARE(results, m_expected.results);
    QCOMPARE(control<forms::Label>(*draw, "Label1").Caption(), m_expected.display);
    QCOMPARE(control<forms::SingleLineTextBox>(*draw, "Text1").Text(), m_expected.selectedLine);

    const draw::DrawState &state = draw->state();
    QCOMPARE(toList(state.allEntries()), m_expected.candidates);
    // The pool in play is exactly the multiset of candidates not yet drawn.
    QVERIFY(state.lastIndex() >= -1 && std::size_t(state.lastIndex() + 1) <= state.pool().size());
    QStringList inPlay = poolInPlay(*draw);
    QStringList expected = m_expected.noRepetition ? m_expected.notDrawn : m_expected.candidates;
    // Both lists are sorted, so the pool is compared as a multiset and its order does not matter.
    inPlay.sort();
    expected.sort();
    QCOMPARE(inPlay, expected);
}

// Every result ever recorded is in List1 or in a kept set.
void DrawModel::checkKept()
{
    QList<QStringList> kept;
    QList<bool> options;
    // Each program-side set is turned into its lines, and all results in one set must share one
    // option.
    for (const draw::ResultSet &set : instances::results().kept()) {
        QStringList lines;
        for (const draw::Result &result : set) {
            lines << forms::toQString(draw::resultLine(result));
            QCOMPARE(result.noRepetition, set.front().noRepetition);
        }
        kept << lines;
        options << set.front().noRepetition;
    }
    QList<QStringList> expected;
    QList<bool> expectedOptions;
    for (const Kept &set : std::as_const(m_kept)) {
        expected << set.results;
        expectedOptions << set.noRepetition;
    }
    // Order counts too: newest first on both sides.
    QCOMPARE(kept, expected);
    QCOMPARE(options, expectedOptions);
}

} // namespace walk
