#pragma once

#include <QDialog>

// The name dialog: one name for a new project, folder, container copy or workspace; each mode
// sets its own caption.
class Tf_New : public QDialog {
    Q_OBJECT
public:
    explicit Tf_New(QWidget* parent = nullptr);
};
