#pragma once

// The main window: the source list (Text1), the filtered list (Text2), the
// filter and draw commands, the information line and the About label. The
// filter runs through the entries library. The draw command refuses a
// Text2 that holds no candidate and otherwise opens the draw window, given
// Text2 to draw from, the run's results and its numbers; the About label
// opens the About window. This window owns both and creates each on its
// first reference. Closing it ends the program, after a question when the
// run's results hold a set on display.

#include "forms/form.h"

#include <QPointer>

#include <functional>

class form2;
class Form3;

namespace draw {
class Results;
}

namespace forms {
class CommandButton;
class Label;
class TextBox;
} // namespace forms

class Form1 : public forms::Form
{
    Q_OBJECT

public:
    // The main window of a run whose results are `results`, whose draw
    // window takes the numbers of its ticks from `random`.
    Form1(draw::Results &results, std::function<double()> random);

    [[nodiscard]] forms::TextBox &Text1() const { return *m_Text1; }
    [[nodiscard]] forms::TextBox &Text2() const { return *m_Text2; }
    [[nodiscard]] forms::Label &Label1() const { return *m_Label1; }

    // The draw window and the About window, each created and loaded on
    // first reference, and loaded afresh after it was unloaded.
    [[nodiscard]] ::form2 &form2();
    [[nodiscard]] ::Form3 &Form3();
    // The loaded window, or null; never loads one.
    [[nodiscard]] ::form2 *loadedform2() const;
    [[nodiscard]] ::Form3 *loadedForm3() const;

    void Command1_Click();
    void Command2_Click();
    void Label2_Click();

protected:
    void Form_Resize() override;
    // Closing the main window ends the program: with results on display in
    // the draw window or kept to come back, only after the user says so.
    void Form_QueryUnload(bool &cancel) override;

private:
    forms::TextBox *const m_Text1;          // the source list
    forms::CommandButton *const m_Command1; // the duplicate filter
    forms::TextBox *const m_Text2;          // the filtered list, read by the draw window
    forms::CommandButton *const m_Command2; // opens the draw window
    forms::Label *const m_Label1;           // the information line
    forms::Label *const m_Label2;           // opens the About window

    draw::Results &m_results;
    std::function<double()> m_random;
    // Unloaded windows delete themselves (deferred).
    QPointer<::form2> m_form2;
    QPointer<::Form3> m_Form3;
};
