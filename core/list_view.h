#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

// A report list of rows: a caption, an image index and sub-items, as the program's tables keep them.
// Other windows read and write rows by position; the image index is the row's state in most tables.
class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(const QStringList& columns, QWidget* parent = nullptr);

    int rowCount() const { return topLevelItemCount(); }
    // Appends a row and returns its index.
    int addRow(const QString& caption, int imageIndex, const QStringList& subItems);
    void removeRow(int row);
    void clearRows() { clear(); }

    QString caption(int row) const;
    void setCaption(int row, const QString& caption);
    int imageIndex(int row) const;
    void setImageIndex(int row, int imageIndex);
    // Sub-item k of a row; empty outside the row.
    QString subItem(int row, int k) const;
    void setSubItem(int row, int k, const QString& text);
    QStringList subItems(int row) const;

    // The first row whose sub-item k is exactly text; -1 when none.
    int findBySubItem(int k, const QString& text) const;
    // The pictures of the image indexes; a row shows the one of its index (none outside the list).
    void setImages(const QList<QIcon>& images);
    // The selected row (the current one); -1 when none.
    int selectedIndex() const;
    void selectRow(int row);

private:
    QTreeWidgetItem* row(int index) const { return topLevelItem(index); }
    void showImage(QTreeWidgetItem* item) const;

    QList<QIcon> images_;
};
