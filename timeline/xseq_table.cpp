/*
 * Presents the frame list's exposure rows to Qt's item views as a flat, read-only table of three
 * columns. It stores no rows itself: a view's request is answered from the frame list at that
 * moment, and the number and timecode texts are formed from the row index then. The frame list has
 * to announce a change before and after making it, because those two signals open and close the
 * model reset.
 */
#include "timeline/xseq_table.h"

#include "model/frame_list.h"

TXSeqTable::TXSeqTable(const model::FrameList& frames, QObject* parent) : QAbstractTableModel(parent), frames_(frames)
{
    // Any edit may move, add or drop rows anywhere, so the table starts over; its views keep no rows.
    connect(&frames, &model::FrameList::rowsAboutToChange, this, &TXSeqTable::beginResetModel);
    connect(&frames, &model::FrameList::rowsChanged, this, &TXSeqTable::endResetModel);
}

int TXSeqTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no rows below them; without this test a view could
    // take the table for a tree.
    return parent.isValid() ? 0 : frames_.RowCount();
}

int TXSeqTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TXSeqTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= frames_.RowCount())
        return {};
    const xseq::Rows& rows = frames_.Rows();
    const xseq::Row& row = rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case FrameColumn:
            return rows.numbering.Number(index.row());
        case TimeCodeColumn:
            return rows.numbering.Timecode(index.row());
        case FileColumn:
            return row.file;
        default:
            return {};
        }
    case CaptionRole:
        return row.caption;
    case MarkedRole:
        return row.marked;
    default:
        return {};
    }
}

QVariant TXSeqTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FrameColumn:
        return QStringLiteral("Frame");
    case TimeCodeColumn:
        return QStringLiteral("Time Code");
    case FileColumn:
        return QStringLiteral("File Name");
    default:
        return {};
    }
}
