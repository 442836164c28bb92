#pragma once

// A list box of text lines. Selecting a line, by the user or by setting
// ListIndex, raises Click.

#include "extent.h"

#include <QListWidget>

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

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onRowChanged(int row);

    int m_rowAtPress = -1;
};

} // namespace forms
