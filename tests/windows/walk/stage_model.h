#pragma once

// The walk's model of the stage: opened by a double-click on the draw
// window's display, driven by a remote's keys, blacked out by its "black
// screen" until the next key, left by Esc, F11, F5 or the window system's
// close. It shows the draw window's display and latest results, so its
// expectations are the draw model's; whether it is open is the draw
// window's state too.

#include <QPointer>

class Stage;

namespace walk {

class Walk;

class StageModel
{
public:
    explicit StageModel(Walk &walk)
        : m_walk(walk)
    {}

    void open();
    void pressKey();
    void leave();
    // The window system's close (Alt+F4): as Esc.
    void closeByWindowSystem();

    void check();

    [[nodiscard]] int opened() const { return m_opened; }
    [[nodiscard]] int keys() const { return m_keys; }

private:
    // The draw window back in the stage's place, with every result.
    void left();
    void inFront(Stage &stage);
    // Whether the stage open now is black.
    [[nodiscard]] bool blackedOut() const;

    Walk &m_walk;
    QPointer<Stage> m_black; // the stage blacked out, until a key brings it back
    int m_opened = 0;
    int m_keys = 0;
};

} // namespace walk
