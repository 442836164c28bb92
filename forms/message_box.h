#pragma once

// The modal message box that the windows show, and the seam through which a
// test answers it: while an Interception is alive, every box is handed to it
// instead of being shown, so no test ever waits on a modal loop.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace forms {

enum class MsgBoxStyle : int {
    OkOnly = 0,
    Critical = 16,        // OK with the error icon
    Exclamation = 48,     // OK with the warning icon
    YesNoDefaultNo = 260, // 是 and 否, 否 the default and the answer to Esc
};

enum class MsgBoxResult : int {
    Ok = 1,
    Yes = 6,
    No = 7,
};

struct MessageBoxCall
{
    QString text;
    MsgBoxStyle style = MsgBoxStyle::OkOnly;
    QString title;
    const QWidget *over = nullptr; // the window it was asked to open over, if any

    bool operator==(const MessageBoxCall &) const = default;
};

// Shows `text` modally over `over`, or over the active window; returns the
// button that answered it. Timers keep ticking while it is open. A window
// of the program that it opens over comes back from minimised first.
MsgBoxResult MsgBox(const QString &text, MsgBoxStyle style, const QString &title, QWidget *over = nullptr);

// Records every box shown during its lifetime; `onShown` (optional) runs at
// the moment a box would be on screen, to check what holds while it is open.
// Each box is answered with its default button (OK, or 否 for a question)
// unless answerWith() says otherwise.
class Interception
{
public:
    explicit Interception(std::function<void(const MessageBoxCall &)> onShown = {});
    ~Interception();
    Interception(const Interception &) = delete;
    Interception &operator=(const Interception &) = delete;

    [[nodiscard]] const std::vector<MessageBoxCall> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The answer to every question from now on.
    void answerWith(MsgBoxResult answer) { m_answer = answer; }

private:
    friend MsgBoxResult MsgBox(const QString &, MsgBoxStyle, const QString &, QWidget *);
    std::function<void(const MessageBoxCall &)> m_onShown;
    MsgBoxResult m_answer = MsgBoxResult::No;
    std::vector<MessageBoxCall> m_calls;
    Interception *m_previous = nullptr;
};

} // namespace forms
