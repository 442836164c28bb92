#pragma once

// Key scripts for the text box tests, a box whose rows hold a given text,
// and printing of text positions in QtTest's messages.

#include "forms/text/char_advances.h"
#include "forms/text/text_box.h"

#include <QStyle>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(forms::TextPosition)

namespace forms {

inline char *toString(const TextPosition &position)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.line).arg(position.column));
}

} // namespace forms

namespace test_support {

inline Qt::Key keyNamed(QStringView name)
{
    static const struct
    {
        const char16_t *name;
        Qt::Key key;
    } keys[] = {
        {u"Return", Qt::Key_Return},
        {u"Backspace", Qt::Key_Backspace},
        {u"Delete", Qt::Key_Delete},
        {u"Left", Qt::Key_Left},
        {u"Right", Qt::Key_Right},
        {u"Up", Qt::Key_Up},
        {u"Down", Qt::Key_Down},
        {u"Home", Qt::Key_Home},
        {u"End", Qt::Key_End},
        {u"PageUp", Qt::Key_PageUp},
        {u"PageDown", Qt::Key_PageDown},
        {u"A", Qt::Key_A},
        {u"C", Qt::Key_C},
        {u"V", Qt::Key_V},
        {u"X", Qt::Key_X},
        {u"Z", Qt::Key_Z},
    };
    for (const auto &key : keys) {
        if (name == QStringView(key.name))
            return key.key;
    }
    qFatal("no key %s", qPrintable(name.toString()));
}

// Plays a script of keys: {Name} is a key, {S-Name} and {C-Name} add Shift
// or Control; any other character is typed.
inline void play(QWidget *target, QStringView script)
{
    for (qsizetype i = 0; i < script.size();) {
        if (script[i] == u'{') {
            const qsizetype close = script.indexOf(u'}', i);
            QStringView name = script.sliced(i + 1, close - i - 1);
            Qt::KeyboardModifiers modifiers;
            if (name.startsWith(u"S-")) {
                modifiers = Qt::ShiftModifier;
                name = name.sliced(2);
            } else if (name.startsWith(u"C-")) {
                modifiers = Qt::ControlModifier;
                name = name.sliced(2);
            }
            QTest::keyClick(target, keyNamed(name), modifiers);
            i = close + 1;
        } else {
            const qsizetype length = script[i].isHighSurrogate() && i + 1 < script.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, script.sliced(i, length).toString(),
                                Qt::NoModifier);
            i += length;
        }
    }
}

// Resizes the box so that a row holds `fits` and a little more, but not
// one more character of the same size: the box wraps at the viewport's
// width less a margin of 4 pixels each side and the caret's width.
inline void holdInARow(forms::TextBox &box, const QString &fits)
{
    const forms::CharAdvances advances(box.font());
    const int caret = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    const auto wanted = int(std::ceil(advances.width(fits, fits.size()) + 0.5)) + 8 + caret;
    box.resize(box.width() + wanted - box.viewport()->width(), box.height());
}

} // namespace test_support
