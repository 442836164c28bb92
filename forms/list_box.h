#pragma once

// A list box of text lines. Selecting a line, by the user or by setting
// ListIndex, raises Click. Ctrl+C copies the selected line; the context menu
// copies it or every line, joined by the platform's line end, and, where the
// window offers it, brings back the lines it last threw away.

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
    // The selected line, -1 when none.
    [[nodiscard]] int ListIndex() const { return currentRow(); }
    void setListIndex(int index);

    void copySelected() const;
    void copyAll() const;
    // A new menu of what the list shows on a right click, owned by `owner`.
    QMenu *createContextMenu(QWidget *owner);
    // Adds "恢复上次结果" to the menu, which raises restoreRequested. It is enabled
    // while the list is empty and `available` says there is something to
    // bring back.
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
