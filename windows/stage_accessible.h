#pragma once

// What a screen reader finds on the stage: a window that reads as text the
// candidate on display, the all-drawn notice when it shows, and the latest
// results, one a line, newest first. Nothing of it can be edited or selected.

#include <QAccessibleWidget>

class Stage;

class StageAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit StageAccessible(Stage *stage);

    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    [[nodiscard]] int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    [[nodiscard]] int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int) const override { return {}; }
    [[nodiscard]] int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    [[nodiscard]] QString attributes(int offset, int *startOffset, int *endOffset) const override;

    using QAccessibleWidget::text;

private:
    [[nodiscard]] QString spoken() const;
};
