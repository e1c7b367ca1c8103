#pragma once

#include <QAbstractTableModel>

namespace model {
class FrameList;
}

// The X-Sequencer's rows as a table over the frame list's rows: the columns "Frame", "Time Code" and
// "File Name", one line per row. It follows the frame list, so every view of it shows the rows as they are.
class TXSeqTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FrameColumn, TimeCodeColumn, FileColumn, ColumnCount };
    enum Role {
        CaptionRole = Qt::UserRole,  // "", "*" or "**"
        MarkedRole,                  // the selected flag, a bool
    };

    explicit TXSeqTable(const model::FrameList& frames, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const model::FrameList& frames_;
};
