#pragma once

#include "core/project_place.h"
#include "project/project_windows.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The name dialog: one name for a new project, folder, container copy or workspace; each mode sets its
// own caption. The caller sets Mode, shows the dialog modally and reads e_project: empty means cancelled.
class Tf_New : public QDialog {
    Q_OBJECT
public:
    explicit Tf_New(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    void FormShow();
    void Button1Click();  // OK
    void Button2Click();  // Cancel

    QLabel* l_title;
    QLabel* l_label;
    QLineEdit* e_project;  // at most 32 characters
    QLabel* l_storage;
    QComboBox* cb_storage;
    QPushButton* Button1;
    QPushButton* Button2;

    int Mode = 0;  // storage_plan::NameMode
    QString DefaultName;
    QString KeptLocation;  // ProjectsLocation at show, for Cancel
    ProjectPlace Created;  // the project this show created, empty when none
    int BestDrive = -1;    // the drive row with the most free space
    bool CloseAllowed = false;

    void reject() override;  // Escape cancels

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CreateProjectOrFolder(const QString& name);
    bool CreateProject(const QString& name);
    void SaveContainerCopy(const QString& name);
    void SaveWorkspaceName(const QString& name);
    void Finish();
    ProjectWindows windows_;
};
