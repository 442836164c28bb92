#pragma once

// The walk's model of the About window: open or not, and its actions: the
// two links, which go to the link opener, the picture, which closes it, and
// the close box.

namespace walk {

class Walk;

class AboutModel
{
public:
    explicit AboutModel(Walk &walk)
        : m_walk(walk)
    {}

    [[nodiscard]] bool isOpen() const { return m_open; }
    // The main window's About label opened it, or the program ended.
    void opened();
    void closed() { m_open = false; }

    void link();
    void picture();
    void close();

    void check();

private:
    Walk &m_walk;
    bool m_open = false;
};

} // namespace walk
