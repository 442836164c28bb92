#pragma once

// Finding controls by their names, and clicking them, in the window tests.

#include <QTest>
#include <QWidget>

namespace test_support {

template<class Control = QWidget>
Control &control(const QWidget &window, const char *name)
{
    auto *const found = window.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return *found;
}

// A click is delivered to a disabled control too, which must ignore it.
inline void click(const QWidget &window, const char *name)
{
    QTest::mouseClick(&control<QWidget>(window, name), Qt::LeftButton);
}

} // namespace test_support
