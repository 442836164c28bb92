#pragma once

// Scripts of keys for the text box and its editor, and the printing of text
// positions, without a widget: {Name} is a key, {S-Name}, {C-Name} and
// {CS-Name} add Shift, Control or both; any other character is typed, a
// surrogate pair in one event as a keyboard sends it.

#include "forms/text/text_lines.h"

#include <QKeyEvent>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QTest>

#include <vector>

namespace forms {

inline char *toString(const TextPosition &position)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.line).arg(position.column));
}

} // namespace forms

Q_DECLARE_METATYPE(forms::TextPosition)

namespace test_support {

inline Qt::Key keyNamed(QStringView name)
{
    static const struct
    {
        const char16_t *name;
        Qt::Key key;
    } keys[] = {
        {u"Return", Qt::Key_Return}, {u"Enter", Qt::Key_Enter},   {u"Backspace", Qt::Key_Backspace},
        {u"Delete", Qt::Key_Delete}, {u"Left", Qt::Key_Left},     {u"Right", Qt::Key_Right},
        {u"Up", Qt::Key_Up},         {u"Down", Qt::Key_Down},     {u"Home", Qt::Key_Home},
        {u"End", Qt::Key_End},       {u"PageUp", Qt::Key_PageUp}, {u"PageDown", Qt::Key_PageDown},
        {u"Tab", Qt::Key_Tab},       {u"A", Qt::Key_A},           {u"B", Qt::Key_B},
        {u"C", Qt::Key_C},           {u"V", Qt::Key_V},           {u"X", Qt::Key_X},
        {u"Y", Qt::Key_Y},           {u"Z", Qt::Key_Z},
    };
    for (const auto &key : keys) {
        if (name == QStringView(key.name))
            return key.key;
    }
    qFatal("no key %s", qPrintable(name.toString()));
}

// One key of a script: a named key with the text QTest sends with it, or
// typed text with no key.
struct ScriptKey
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;

    [[nodiscard]] QKeyEvent event() const { return QKeyEvent(QEvent::KeyPress, key, modifiers, text); }
};

inline std::vector<ScriptKey> keysOf(QStringView script)
{
    std::vector<ScriptKey> keys;
    for (qsizetype i = 0; i < script.size();) {
        if (script[i] == u'{') {
            const qsizetype close = script.indexOf(u'}', i);
            QStringView name = script.sliced(i + 1, close - i - 1);
            Qt::KeyboardModifiers modifiers;
            if (name.startsWith(u"CS-")) {
                modifiers = Qt::ControlModifier | Qt::ShiftModifier;
                name = name.sliced(3);
            } else if (name.startsWith(u"C-")) {
                modifiers = Qt::ControlModifier;
                name = name.sliced(2);
            } else if (name.startsWith(u"S-")) {
                modifiers = Qt::ShiftModifier;
                name = name.sliced(2);
            }
            const Qt::Key key = keyNamed(name);
            const char ascii = QTest::keyToAscii(key);
            keys.push_back({key, modifiers, ascii ? QString(QChar::fromLatin1(ascii)) : QString()});
            i = close + 1;
        } else {
            const qsizetype length = script[i].isHighSurrogate() && i + 1 < script.size() ? 2 : 1;
            keys.push_back({Qt::Key_unknown, Qt::NoModifier, script.sliced(i, length).toString()});
            i += length;
        }
    }
    return keys;
}

} // namespace test_support
