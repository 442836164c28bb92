#pragma once

// The boundary of every event handler. No exception may cross Qt's event
// loop, so each handler that the toolkit calls runs inside runHandler: an
// error that leaves it is shown in a message box and ends the program.

#include <functional>
#include <initializer_list>

namespace forms {

void runHandler(const std::function<void()> &handler) noexcept;

// The rule of the layout handlers: each statement runs, and a statement that
// fails is skipped without a word, so the next one still runs.
void resumeNext(std::initializer_list<std::function<void()>> statements) noexcept;

// A slot that runs `handler` of `window` at the boundary, for connect().
template<class Window>
[[nodiscard]] auto handler(Window *window, void (Window::*handler)())
{
    return [window, handler] { runHandler([window, handler] { (window->*handler)(); }); };
}

} // namespace forms
