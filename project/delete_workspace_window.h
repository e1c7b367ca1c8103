#pragma once


#include "project/project_windows.h"
#include <QDialog>

class QComboBox;
class QPushButton;

// The workspace deletion dialog: deletes one saved window layout.
class Tf_delWS : public QDialog {
    Q_OBJECT
public:
    explicit Tf_delWS(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    void FormShow();
    void b_delClick();

    QComboBox* cb_ws;  // the workspace names, filled by the persistence window
    QPushButton* b_del;
    QPushButton* Button1;  // Cancel

protected:
    void showEvent(QShowEvent* event) override;
private:
    ProjectWindows windows_;
};
