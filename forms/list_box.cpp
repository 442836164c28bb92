#include "list_box.h"

#include "runtime_error.h"
#include "strings.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

namespace forms {

namespace {

// Paints a line's first few thousand units only; the list keeps it whole.
class PrefixDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = displayPrefix(option->text, kDisplayLimit);
    }
};

} // namespace

ListBox::ListBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QListWidget(parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new PrefixDelegate(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::onRowChanged);
    // A click on the line already selected is a click as well; a click that
    // changes the selection has already been reported by the row change.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item && row(item) == m_rowAtPress)
            emit Click();
    });
}

void ListBox::AddItem(const QString &line)
{
    addItem(line);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem *const line = item(index);
    if (!line)
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    return line->text();
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    if (index == currentRow()) {
        if (index >= 0)
            emit Click();
        return;
    }
    // The line alone, whatever modifier is held (Ctrl, of the Ctrl+Z that
    // brought the lines back, would add it to the selection).
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    if (index >= 0)
        scrollToItem(item(index));
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    m_rowAtPress = currentRow();
    QListWidget::mousePressEvent(event);
}

void ListBox::copySelected() const
{
    // In the list's order, whatever order they were selected in.
    QStringList lines;
    for (int index = 0; index < count(); ++index) {
        if (const QListWidgetItem *const line = item(index); line->isSelected())
            lines.append(line->text());
    }
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(platformLineEnd()));
}

void ListBox::copyAll() const
{
    QStringList lines;
    lines.reserve(count());
    for (int index = 0; index < count(); ++index)
        lines.append(item(index)->text());
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(platformLineEnd()));
}

QMenu *ListBox::createContextMenu(QWidget *owner)
{
    auto *const menu = new QMenu(owner);
    QAction *const selected = menu->addAction(QStringLiteral("复制"), this, &ListBox::copySelected);
    selected->setShortcut(QKeySequence::Copy);
    selected->setEnabled(!selectedItems().isEmpty());
    menu->addAction(QStringLiteral("全部复制"), this, &ListBox::copyAll)->setEnabled(count() > 0);
    if (m_restoreAvailable) {
        menu->addSeparator();
        QAction *const restore = menu->addAction(QStringLiteral("恢复上次结果"), this, &ListBox::restoreRequested);
        restore->setEnabled(m_restoreAvailable());
    }
    return menu;
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copySelected();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *const menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard, the menu opens at the selected line rather than the mouse.
    const QListWidgetItem *const line = currentItem();
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard && line
        ? viewport()->mapToGlobal(visualItemRect(line).bottomLeft())
        : event->globalPos();
    menu->popup(at);
    event->accept();
}

void ListBox::onRowChanged(int row)
{
    // Losing the selection (Clear) is not a click.
    if (row >= 0)
        emit Click();
}

} // namespace forms
