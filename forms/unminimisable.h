#pragma once

// A window that can be brought back from minimised, however the window
// system lets a program do that. A message box brings the window it opens
// over back first (a box over a minimised window would wait out of sight),
// without knowing what kind of window that is.

namespace forms {

class Unminimisable
{
public:
    // Brings the window back when it is minimised; nothing otherwise.
    virtual void unminimise() = 0;

protected:
    Unminimisable() = default;
    Unminimisable(const Unminimisable &) = default;
    Unminimisable &operator=(const Unminimisable &) = default;
    ~Unminimisable() = default;
};

} // namespace forms
