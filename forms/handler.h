#pragma once

// The boundary of every event handler. No exception may cross Qt's event
// loop, so each handler that the toolkit calls runs inside RunHandler: an
// error that leaves it is shown in a message box and ends the program.

#include <functional>
#include <initializer_list>

namespace forms {

void RunHandler(const std::function<void()> &handler) noexcept;

// The rule of the layout handlers: each statement runs, and a statement that
// fails is skipped without a word, so the next one still runs.
void ResumeNext(std::initializer_list<std::function<void()>> statements) noexcept;

// A slot that runs `handler` of `window` at the boundary, for connect().
template<class Window>
[[nodiscard]] auto Handler(Window *window, void (Window::*handler)())
{
    return [window, handler] { RunHandler([window, handler] { (window->*handler)(); }); };
}

} // namespace forms
