#pragma once

// Playing keys on a text box and comparing where its caret ends up, in the
// tests of the text box and of its pieces.

#include "forms/text/text_box.h"
#include "forms/text/text_lines.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTest>
#include <QWidget>

namespace forms {

inline char *toString(const TextPosition &position)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.line).arg(position.column));
}

} // namespace forms

Q_DECLARE_METATYPE(forms::TextPosition)

namespace test_support {

// Enough lines to span several of the storage blocks.
inline QString manyLines(int count, const QString &lineBreak = QStringLiteral("\r\n"))
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (i % 3 == 0 ? QStringLiteral("张%1").arg(i) : QString::number(13800000000LL + i));
    return lines.join(lineBreak);
}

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

// Plays a script of keys: {Name} is a key, {S-Name}, {C-Name} and
// {CS-Name} add Shift, Control or both; any other character is typed, a
// surrogate pair in one event as a keyboard sends it.
inline void playKeys(QWidget *target, QStringView script)
{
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

// A shown window holding one box, large enough for a few lines.
struct ShownBox
{
    QWidget window;
    forms::TextBox box{&window, QStringLiteral("T"), {0, 0, 3000, 1800}};

    ShownBox()
    {
        window.resize(240, 160);
        window.show();
    }
};

// Runs a row of before, caret, script, after and caretAfter: the script is
// played on a box holding `before` with its caret at `caret`, and both the
// text and the caret are compared.
inline void playScriptRow()
{
    QFETCH(QString, before);
    QFETCH(forms::TextPosition, caret);
    QFETCH(QString, script);
    QFETCH(QString, after);
    QFETCH(forms::TextPosition, caretAfter);

    ShownBox shown;
    shown.box.setText(before);
    shown.box.setCursorPosition(caret);
    playKeys(&shown.box, script);
    QCOMPARE(shown.box.Text(), after);
    QCOMPARE(shown.box.cursorPosition(), caretAfter);
}

// The columns that playScriptRow reads.
inline void addScriptColumns()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<forms::TextPosition>("caret");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("after");
    QTest::addColumn<forms::TextPosition>("caretAfter");
}

} // namespace test_support
