/*
 * Answers a screen reader's questions about the stage as plain text. Each query reads the stage's
 * spokenText afresh, so lengths and offsets match what the stage shows at that moment, and no
 * selection, cursor or attributes are ever reported.
 */
#include "stage_accessible.h"

#include "stage.h"

#include <algorithm>

StageAccessible::StageAccessible(Stage *stage)
    : QAccessibleWidget(stage, QAccessible::Window)
{}

void *StageAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the text interface is added; every other type gets the widget's own answer.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString StageAccessible::spoken() const
{
    return static_cast<const Stage *>(widget())->spokenText();
}

void StageAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString StageAccessible::text(int startOffset, int endOffset) const
{
    const QString all = spoken();
    // A negative end means the end of the text, and the end never falls before the start. For a
    // 5-character text, text(2, -1) gives the last three characters and text(3, 1) an empty
    // string.
    const qsizetype from = std::clamp<qsizetype>(startOffset, 0, all.size());
    const qsizetype to = endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, from, all.size());
    return all.mid(from, to - from);
}

int StageAccessible::characterCount() const
{
    return static_cast<int>(spoken().size());
}

QString StageAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
