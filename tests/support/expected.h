#pragma once

// What the windows must show, written out here rather than taken from
// windows/, so that the window tests stay an independent check of it.

#include "forms/message_box.h"
#include "forms/strings.h"
#include "tests/support/reference_candidates.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace test_support {

inline const QString kNotice = QStringLiteral("提示");
// Styles by number: 48 is OK with the warning icon, 0 OK alone.
inline const forms::MessageBoxCall kNoContentBox{QStringLiteral("没内容"), forms::MsgBoxStyle{48}, kNotice};
inline const forms::MessageBoxCall kAllDrawnBox{QStringLiteral("已经随机完所有数据"), forms::MsgBoxStyle{0}, kNotice};

// The main window's information line before the first filter, and after it.
inline const QString kFirstInformation = QStringLiteral("信息：");
inline QString informationLine(qsizetype left, qsizetype right)
{
    return QStringLiteral("信息：左边%1行数据； 右边%2行数据；").arg(left).arg(right);
}

// The draw window's display before the first tick.
inline const QString kUnknown = QStringLiteral("？？？？？？？");

// A line of the draw window's results: the number, a full-width colon, the candidate.
inline QString resultLine(qsizetype number, const QString &candidate)
{
    return QString::number(number) + QChar(0xFF1A) + candidate;
}

// `text` without its blanks and line breaks: what a text shown on one line
// or broken over two (losing the blank at the break) has in common.
inline QString withoutBlanks(const QString &text)
{
    QString ink;
    for (const QChar c : text) {
        if (!c.isSpace())
            ink += c;
    }
    return ink;
}

// The candidates the draw window loads from the main window's Text2: its
// entries that are not blank.
inline QStringList entriesOf(const QString &text)
{
    QStringList list;
    for (const std::u16string_view entry : reference::Candidates(forms::view(text)))
        list << forms::toQString(entry);
    return list;
}

} // namespace test_support
