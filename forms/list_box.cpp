#include "list_box.h"

#include "runtime_error.h"
#include "strings.h"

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
        option->text = DisplayPrefix(option->text, kDisplayLimit);
    }
};

} // namespace

ListBox::ListBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QListWidget(parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    setCurrentRow(index);
    if (index >= 0)
        scrollToItem(item(index));
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    m_rowAtPress = currentRow();
    QListWidget::mousePressEvent(event);
}

void ListBox::onRowChanged(int row)
{
    // Losing the selection (Clear) is not a click.
    if (row >= 0)
        emit Click();
}

} // namespace forms
