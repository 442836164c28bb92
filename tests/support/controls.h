#pragma once

// Finding controls by their names, clicking them and reading where they
// stand in twips, in the tests of the forms layer and of the windows.

#include "forms/extent.h"
#include "forms/list_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>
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

// A click at the centre of the control. It is delivered to a disabled
// control too, which must ignore it.
inline void click(const QWidget &window, const char *name)
{
    QTest::mouseClick(&control<QWidget>(window, name), Qt::LeftButton);
}

// A click on line `row` of a list, scrolled into view first as a user would.
inline void clickLine(forms::ListBox &list, int row)
{
    QListWidgetItem *const item = list.item(row);
    if (!item)
        qFatal("no line %d in %s", row, qPrintable(list.objectName()));
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

// Left, Top, Width and Height as the program reads them.
struct Twips
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const Twips &, const Twips &) = default;
};

inline char *toString(const Twips &twips)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3 x %4)").arg(twips.left).arg(twips.top).arg(twips.width).arg(twips.height));
}

inline Twips twips(const QWidget &window, const char *name)
{
    const auto *const extent = dynamic_cast<const forms::Extent *>(&control<QWidget>(window, name));
    if (!extent)
        qFatal("%s is not placed in twips", name);
    return {extent->Left(), extent->Top(), extent->Width(), extent->Height()};
}

// What the event loop does with an unloaded window next: deletes it.
inline void flushUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace test_support

Q_DECLARE_METATYPE(test_support::Twips)
