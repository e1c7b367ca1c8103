/*
 * Keeps each table row as a top-level tree item whose image index and whole sub-item list are
 * stored as data on column 0; the icon and the cells after the caption are drawn from that data.
 * Setters therefore update both the stored value and what is shown, while the readers of sub-items
 * and images use the stored one. Rows are addressed by position, and a position outside the list
 * makes getters return an empty value or -1 and setters do nothing.
 */
#include "core/list_view.h"

namespace {
// Sub-items are kept beside the shown columns so that a table with fewer columns still holds them all.
constexpr int SubItemsRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
}  // namespace

TListView::TListView(const QStringList& columns, QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(int(columns.size()));
    setHeaderLabels(columns);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TListView::addRow(const QString& caption, int imageIndex, const QStringList& subItems)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    item->setData(0, ImageRole, imageIndex);
    item->setData(0, SubItemsRole, subItems);
    // Reads the index back from the item, so it has to follow the ImageRole write.
    showImage(item);
    // Sub-item k is shown in column k + 1: with 3 columns and 14 sub-items, two are shown and the
    // rest are only stored.
    for (int column = 1; column < columnCount() && column - 1 < subItems.size(); ++column)
        item->setText(column, subItems[column - 1]);
    return indexOfTopLevelItem(item);
}

void TListView::removeRow(int index)
{
    // Taking the item out passes its ownership here, hence the delete; a position outside the list
    // gives null, which delete ignores.
    delete takeTopLevelItem(index);
}

QString TListView::caption(int index) const
{
    const QTreeWidgetItem* item = row(index);
    return item ? item->text(0) : QString();
}

void TListView::setCaption(int index, const QString& caption)
{
    if (QTreeWidgetItem* item = row(index))
        item->setText(0, caption);
}

int TListView::imageIndex(int index) const
{
    const QTreeWidgetItem* item = row(index);
    return item ? item->data(0, ImageRole).toInt() : -1;
}

void TListView::setImageIndex(int index, int imageIndex)
{
    if (QTreeWidgetItem* item = row(index)) {
        item->setData(0, ImageRole, imageIndex);
        showImage(item);
    }
}

void TListView::setImages(const QList<QIcon>& images)
{
    images_ = images;
    for (int i = 0; i < rowCount(); ++i)
        showImage(row(i));
}

void TListView::showImage(QTreeWidgetItem* item) const
{
    if (images_.isEmpty())
        return;  // a list without images draws its own decorations
    const int index = item->data(0, ImageRole).toInt();
    item->setIcon(0, index >= 0 && index < images_.size() ? images_[index] : QIcon());
}

QStringList TListView::subItems(int index) const
{
    const QTreeWidgetItem* item = row(index);
    return item ? item->data(0, SubItemsRole).toStringList() : QStringList();
}

QString TListView::subItem(int index, int k) const
{
    // value() yields an empty string for a k outside the list, negative ones included.
    return subItems(index).value(k);
}

void TListView::setSubItem(int index, int k, const QString& text)
{
    QTreeWidgetItem* item = row(index);
    if (!item || k < 0)
        return;
    QStringList items = subItems(index);
    // Pads the list so that items[k] exists: writing k = 5 into two sub-items first adds four
    // empty ones.
    while (items.size() <= k)
        items.append(QString());
    items[k] = text;
    item->setData(0, SubItemsRole, items);
    if (k + 1 < columnCount())
        item->setText(k + 1, text);
}

int TListView::findBySubItem(int k, const QString& text) const
{
    // A row too short to have sub-item k reads as empty, so a search for empty text matches it.
    for (int index = 0; index < rowCount(); ++index)
        if (subItem(index, k) == text)
            return index;
    return -1;
}

int TListView::selectedIndex() const
{
    const QTreeWidgetItem* item = currentItem();
    // The current item can be unselected, so both conditions are needed for a row to count.
    return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TListView::selectRow(int index)
{
    QTreeWidgetItem* item = row(index);
    if (!item)
        return;
    setCurrentItem(item);
    item->setSelected(true);
}
