#pragma once

#include <QWidget>

// The frame-file operations: never shown; deletes, replaces, inserts and duplicates frame files.
class Tf_SeqEdit : public QWidget {
    Q_OBJECT
public:
    explicit Tf_SeqEdit(QWidget* parent = nullptr);
};
