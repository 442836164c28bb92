#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

namespace {
// The innermost live Interception; a test seam, never set by the program.
Interception *g_interception = nullptr;
} // namespace

Interception::Interception(std::function<void(const MessageBoxCall &)> onShown)
    : m_onShown(std::move(onShown)),
      m_previous(g_interception)
{
    g_interception = this;
}

Interception::~Interception()
{
    g_interception = m_previous;
}

void MsgBox(const QString &text, MsgBoxStyle style, const QString &title)
{
    if (g_interception) {
        MessageBoxCall call{text, style, title};
        g_interception->m_calls.push_back(call);
        if (g_interception->m_onShown)
            g_interception->m_onShown(call);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (style == MsgBoxStyle::Exclamation)
        icon = QMessageBox::Warning;
    else if (style == MsgBoxStyle::Critical)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace forms
