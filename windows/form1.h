#pragma once

// The main window: the source list (Text1), the filtered list (Text2), the
// filter and draw commands, the information line and the About label. The
// filter runs through the entries library. The draw command refuses a
// Text2 that holds no candidate and otherwise hands over to the draw
// window, which reads Text2 itself when it loads.

#include "forms/form.h"

namespace forms {
class CommandButton;
class Label;
class TextBox;
} // namespace forms

class Form1 : public forms::Form
{
    Q_OBJECT

public:
    Form1();

    [[nodiscard]] forms::TextBox &Text1() const { return *m_Text1; }
    [[nodiscard]] forms::TextBox &Text2() const { return *m_Text2; }
    [[nodiscard]] forms::Label &Label1() const { return *m_Label1; }

    void Command1_Click();
    void Command2_Click();
    void Label2_Click();

protected:
    void Form_Resize() override;
    // Closing the main window ends the program: with results in the draw
    // window, only after the user says so.
    void Form_QueryUnload(bool &cancel) override;

private:
    forms::TextBox *const m_Text1;          // the source list
    forms::CommandButton *const m_Command1; // the duplicate filter
    forms::TextBox *const m_Text2;          // the filtered list, read by the draw window
    forms::CommandButton *const m_Command2; // opens the draw window
    forms::Label *const m_Label1;           // the information line
    forms::Label *const m_Label2;           // opens the About window
};
