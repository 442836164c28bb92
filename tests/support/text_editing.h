#pragma once

// Playing keys on a text box and comparing where its caret ends up, a
// shown box, and a box sized to hold a given text in a row, in the tests of
// the text box and of its pieces.

#include "forms/text/char_advances.h"
#include "forms/text/text_box.h"
#include "forms/text/text_lines.h"
#include "tests/support/key_script.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace test_support {

// Enough lines to span several of the storage blocks.
inline QString manyLines(int count, const QString &lineBreak = QStringLiteral("\r\n"))
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (i % 3 == 0 ? QStringLiteral("张%1").arg(i) : QString::number(13800000000LL + i));
    return lines.join(lineBreak);
}

// Plays a script of keys (see key_script.h) on a widget.
inline void playKeys(QWidget *target, QStringView script)
{
    for (const ScriptKey &key : keysOf(script)) {
        if (key.key == Qt::Key_unknown)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, key.text, Qt::NoModifier);
        else
            QTest::keyClick(target, key.key, key.modifiers);
    }
}

// A shown window holding one box, large enough for a few lines.
struct ShownBox
{
    QWidget window;
    forms::TextBox box{&window, QStringLiteral("T"), {0, 0, 3000, 1800}};

    explicit ShownBox(QSize size = {240, 160})
    {
        window.resize(size);
        window.show();
    }
};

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
