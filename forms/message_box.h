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
    Critical = 16,    // OK with the error icon
    Exclamation = 48, // OK with the warning icon
};

struct MessageBoxCall
{
    QString text;
    MsgBoxStyle style = MsgBoxStyle::OkOnly;
    QString title;

    bool operator==(const MessageBoxCall &) const = default;
};

// Shows `text` modally over the active window; returns when it is answered.
void MsgBox(const QString &text, MsgBoxStyle style, const QString &title);

// Records every box shown during its lifetime; `onShown` (optional) runs at
// the moment a box would be on screen, to check what holds while it is open.
class Interception
{
public:
    explicit Interception(std::function<void(const MessageBoxCall &)> onShown = {});
    ~Interception();
    Interception(const Interception &) = delete;
    Interception &operator=(const Interception &) = delete;

    [[nodiscard]] const std::vector<MessageBoxCall> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    friend void MsgBox(const QString &, MsgBoxStyle, const QString &);
    std::function<void(const MessageBoxCall &)> m_onShown;
    std::vector<MessageBoxCall> m_calls;
    Interception *m_previous = nullptr;
};

} // namespace forms
