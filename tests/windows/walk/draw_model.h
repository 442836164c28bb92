#pragma once

// The walk's model of the draw window: its buttons, timer and option, the
// candidates of the last load and those not yet drawn, the results, the
// display, the selected line, where the user put the focus, the sets of
// result lines thrown away, and its actions: start, ticks, stop, clear, the
// option, a click on a result line, back, the close box, minimising and
// restoring, and bringing the lines thrown away back by Ctrl+Z or the
// list's menu.

#include "tests/support/expected.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;
class form2;

namespace walk {

class Walk;

class DrawModel
{
public:
    // What the window should show.
    struct Expected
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
        QString display = test_support::kUnknown;
        QString selectedLine; // the draw window's Text1
    };

    explicit DrawModel(Walk &walk)
        : m_walk(walk)
    {}

    [[nodiscard]] Expected &expected() { return m_expected; }
    [[nodiscard]] bool isOpen() const { return m_expected.open; }

    // The draw window brought forward for `what`, or null when it is not loaded.
    form2 *window(const char *what);

    void start();
    void ticks();
    void stop();
    void clear();
    void toggleOption();
    void clickResultLine();
    void back();
    void close();
    void minimiseOrRestore();
    void restoreByKey();
    void restoreByMenu();

    // What follows from the main window's draw command.
    void commanded();
    // The program ended with the main window, which took the draw window
    // with it, if it was open: one that went back kept its results then.
    void programEnded()
    {
        if (m_expected.open)
            discarded();
        m_expected = Expected{};
    }
    // Start, or stop, took effect, from wherever it came.
    void started();
    void stopped();
    // The remote's next reached the window, by a key to a control or the
    // stage; `taken` the numbers taken before it.
    void remoteNext(form2 &window, int taken);
    [[nodiscard]] int numbersTaken() const { return m_numbersTaken; }
    // The window unloaded, by back or the window system's close.
    void wentBack();

    // A key sent to `target` of the draw window, and what follows from it.
    void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers);

    void check();
    // The sets thrown away are kept, newest first, loaded or not.
    void checkKept();
    // The focus is never moved onto back, clear, the option or the list but
    // by the user.
    void checkFocus();

    [[nodiscard]] int loads() const { return m_loads; }
    [[nodiscard]] int commits() const { return m_commits; }
    [[nodiscard]] int longestResultList() const { return m_longestResultList; }
    [[nodiscard]] int restores() const { return m_restores; }
    // How many results the kept sets hold.
    [[nodiscard]] qsizetype keptResults() const;

private:
    // The control `name` clicked; a click on an enabled control gives it
    // the focus, which the user has then chosen.
    void click(form2 &window, const char *name);
    void tickOnce(form2 &window);
    void reload();
    // The results thrown away: the newest kept set, unless there are none.
    void discarded();
    // The first kept set brought back under its option, the lines on
    // display kept behind the others.
    void restored(form2 &window);
    [[nodiscard]] bool canRestore() const { return !m_kept.isEmpty(); }
    // The option clicked: the set on display thrown away, the list reloaded.
    void optionChanged();
    // What a tick of `window` shows, `taken` the numbers taken before it.
    void ticked(form2 &window, int taken);
    // What the window says when nothing is left to draw: a box, but not
    // over a stage on the only screen, which says it itself.
    void allDrawn();

    Walk &m_walk;
    Expected m_expected;
    // Where the user last put the focus, by a click or Tab; on opening,
    // where the window itself put it.
    QPointer<QWidget> m_chosen;
    // The lines of every discard of a non-empty list, newest first, for as
    // long as the program runs, and the option they were drawn under; a set
    // brought back leaves them until it is thrown away again, and the one it
    // replaced goes behind them.
    struct Kept
    {
        QStringList results;
        bool noRepetition = false;
    };
    QList<Kept> m_kept;
    bool m_focusOnOpen = false;
    double m_lastR = 0;
    int m_numbersTaken = 0;
    int m_loads = 0;
    int m_commits = 0;
    int m_longestResultList = 0;
    int m_restores = 0;
};

} // namespace walk
