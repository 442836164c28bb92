/*
 * Runs handlers at the event-loop boundary: runHandler turns any escaping exception into a
 * RuntimeError, shows its number and message in a critical box and asks the application to exit
 * with that number; resumeNext runs statements in order, swallowing each one's exception.
 */
#include "handler.h"

#include "message_box.h"
#include "runtime_error.h"

#include <QCoreApplication>

namespace forms {

void runHandler(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        const RuntimeError error = RuntimeError::fromException(std::current_exception());
        const QString text
            = QStringLiteral("实时错误 '%1':\n\n%2").arg(error.number()).arg(QString::fromUtf8(error.what()));
        try {
            MsgBox(text, MsgBoxStyle::Critical, QCoreApplication::applicationName());
        } catch (...) {
            // Nothing more can be told; ending the program still follows.
        }
        // The exit code is the error number; runHandler itself still returns normally to its
        // caller.
        QCoreApplication::exit(error.number());
    }
}

void resumeNext(std::initializer_list<std::function<void()>> statements) noexcept
{
    for (const auto &statement : statements) {
        try {
            statement();
        } catch (...) {}
    }
}

} // namespace forms
