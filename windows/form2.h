#pragma once

// The draw window. Start sets Timer1 rolling: every tick shows a random
// candidate in the large display Label1; stop commits the candidate on
// display as a numbered line of List1 and, with the no-repetition option
// Check1, takes it out of the pool. The draw state itself lives in
// draw::DrawState.
//
// It is given what it draws from when it opens: its owner, the main window,
// which back shows again; the list of candidates, the main window's Text2,
// whose lines that are not blank it reads at every load (opening, clear
// (Command4) and each change of the option); the run's results; and the
// numbers its ticks take. Each result is recorded in the run's results
// (draw::Results), which List1 and the stage show; the set thrown away by
// back, closing, clear or a change of the option is kept there past the
// window, and comes back into List1 by Ctrl+Z or List1's context
// menu, one set at a time. A presentation remote's keys start or stop the
// draw wherever the focus is, as on the stage: on a button or the option its
// "next", in the result list and the result box the keys that are not their
// arrows.

#include "draw/draw_state.h"
#include "forms/form.h"

#include <QPointer>

#include <functional>

class QKeyEvent;
class QTimer;
class Stage;
class StageFeed;

namespace forms {
class CheckBox;
class CommandButton;
class Label;
class ListBox;
class SingleLineTextBox;
class TextBox;
} // namespace forms

// Lower-case f because the design names this window form2, and the code keeps the design's names.
class form2 : public forms::Form
{
    Q_OBJECT

public:
    // `random` gives each rolling tick its number r, 0 <= r < 1.
    form2(forms::Form &owner, const forms::TextBox &candidates, draw::Results &results, std::function<double()> random);
    ~form2() override;

    // Where every rolling tick takes its number from instead, for a test
    // that scripts the numbers.
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }

    // The message shown when no candidate is left to draw.
    [[nodiscard]] static QString allDrawnText();

    [[nodiscard]] const draw::DrawState &state() const { return m_state; }
    [[nodiscard]] QTimer &Timer1() const { return *m_Timer1; }
    [[nodiscard]] forms::Label &Label1() const { return *m_Label1; }
    [[nodiscard]] forms::ListBox &List1() const { return *m_List1; }
    [[nodiscard]] forms::CommandButton &Command1() const { return *m_Command1; }
    [[nodiscard]] forms::CommandButton &Command2() const { return *m_Command2; }

    // The stage, this window full screen for an audience (F11, F5 or a
    // double-click on the display); null while it is closed.
    [[nodiscard]] Stage *stage() const;
    // Opens the stage, on another screen than the main window's if there is
    // one, in place of this window (over it on Wayland, where a window hidden
    // comes back elsewhere); brings it to the front if it is open.
    void openStage();
    // Closes the stage and shows this window again.
    void leaveStage();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Check1_Click();
    void List1_Click();
    void Timer1_Timer();

    // Whether a set of results thrown away can come back.
    [[nodiscard]] bool canRestoreResults() const;
    // Brings the next kept set back in place of List1's lines, which are
    // kept in their turn: its lines as they were, the last one selected, the
    // next result numbered after them, under the option it was drawn under;
    // without repetition, one candidate per winner leaves the reloaded pool.
    // Nothing when canRestoreResults is false.
    void restoreResults();
    // A remote's "next": stop while the names roll (once stop is enabled),
    // otherwise start when start is enabled, or else stop when stop is.
    void remoteNext();

protected:
    void Form_Resize() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void LoadCandidates();
    void showAllDrawn();
    [[nodiscard]] bool noRepetition() const;
    void closeStage();
    // The remote's next, from a key that reached the window or a control
    // that keeps its other keys.
    void takeRemoteKey(const QKeyEvent &key);
    // `result` recorded and listed as the last line of List1.
    void record(const draw::Result &result);

    forms::ListBox *const m_List1;           // the result lines
    forms::CommandButton *const m_Command1;  // start
    forms::CommandButton *const m_Command2;  // stop and commit
    forms::Label *const m_Label1;            // the rolling display
    forms::CommandButton *const m_Command3;  // back to the main window
    forms::CommandButton *const m_Command4;  // clear and reload
    forms::CheckBox *const m_Check1;         // draw every candidate at most once
    forms::SingleLineTextBox *const m_Text1; // the selected result line, large
    QTimer *const m_Timer1;                  // the rolling ticks
    StageFeed *const m_stageFeed;            // what the stage shows of this window

    forms::Form &m_owner;
    const forms::TextBox &m_candidates;
    draw::Results &m_results; // the run's, which outlive this window
    draw::DrawState m_state;
    std::function<double()> m_random;
    QPointer<Stage> m_stage;
};
