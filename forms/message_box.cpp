/*
 * Shows a modal message box, or records the call for a test Interception instead. Interceptions
 * nest as a stack through one global pointer: each constructor pushes itself and its destructor
 * restores the previous one, so they must end in reverse order of creation. A yes/no question
 * returns the intercepted answer or the user's choice; every other style returns Ok.
 */
#include "message_box.h"

#include "unminimisable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {
// The innermost live Interception; a test seam, never set by the program.
Interception *g_boxInterception = nullptr;
} // namespace

Interception::Interception(std::function<void(const MessageBoxCall &)> onShown)
    : m_onShown(std::move(onShown)),
      m_previous(g_boxInterception)
{
    g_boxInterception = this;
}

Interception::~Interception()
{
    g_boxInterception = m_previous;
}

MsgBoxResult MsgBox(const QString &text, MsgBoxStyle style, const QString &title, QWidget *over)
{
    const bool question = style == MsgBoxStyle::YesNoDefaultNo;
    // A box over a minimised window would wait out of sight.
    if (auto *const window = dynamic_cast<Unminimisable *>(over))
        window->unminimise();
    if (g_boxInterception) {
        MessageBoxCall call{text, style, title, over};
        g_boxInterception->m_calls.push_back(call);
        if (g_boxInterception->m_onShown)
            g_boxInterception->m_onShown(call);
        // Only the question style reads the preset answer; any other style reports Ok as a real
        // box would.
        return question ? g_boxInterception->m_answer : MsgBoxResult::Ok;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (style == MsgBoxStyle::Exclamation)
        icon = QMessageBox::Warning;
    else if (style == MsgBoxStyle::Critical)
        icon = QMessageBox::Critical;
    // Without an owner the active window becomes the parent, or none when no window is active.
    QMessageBox box(icon, title, text, QMessageBox::Ok, over ? over : QApplication::activeWindow());
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The plain captions, without the toolkit's accelerator marks.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::No);
        // Escape or the close box answers No, the same as the default button.
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    if (!question)
        return MsgBoxResult::Ok;
    return answer == QMessageBox::Yes ? MsgBoxResult::Yes : MsgBoxResult::No;
}

} // namespace forms
