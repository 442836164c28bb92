#pragma once

// A list box of text lines. Making a line current, by the user or by
// setting ListIndex, raises Click. Lines are selected as in any list people
// copy from (Shift, Ctrl, Ctrl+A); Ctrl+C copies the selected lines and the
// context menu them or every line, joined by the platform's line end, and,
// where the window offers it, brings back lines it threw away.

#include "extent.h"

#include <QListWidget>

#include <functional>
#include <utility>

class QMenu;

namespace forms {

class ListBox : public QListWidget, public Extent
{
    Q_OBJECT

public:
    ListBox(QWidget *parent, const QString &name, const TwipsRect &rect);

    void AddItem(const QString &line);
    void Clear() { clear(); }
    [[nodiscard]] int ListCount() const { return count(); }
    // The line at `index`; a runtime error outside 0 .. ListCount - 1.
    [[nodiscard]] QString List(int index) const;
    // The current line, -1 when none.
    [[nodiscard]] int ListIndex() const { return currentRow(); }
    void setListIndex(int index);

    void copySelected() const;
    void copyAll() const;
    // A new menu of what the list shows on a right click, owned by `owner`.
    QMenu *createContextMenu(QWidget *owner);
    // Adds "恢复上次结果" to the menu, which raises restoreRequested. It is enabled
    // while `available` says there is something to bring back.
    void offerRestore(std::function<bool()> available) { m_restoreAvailable = std::move(available); }

signals:
    void Click();
    void restoreRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onRowChanged(int row);

    int m_rowAtPress = -1;
    std::function<bool()> m_restoreAvailable;
};

} // namespace forms
