#pragma once

#include "project/project_windows.h"
#include "project/storage_plan.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// Whether the chooser lists the projects root on every drive: kept with the chooser, used by the name
// dialog and the data storage form.
extern bool AllDrivesListed;

// The data storage form: never shown; the usable drives with their space, and the accept routine that
// writes the projects root and the last project into the program settings file.
class Tf_Storage : public QWidget {
    Q_OBJECT
public:
    explicit Tf_Storage(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    // (Re)builds the drive list.
    void FormShow();
    // Writes [PROJECTS] and [LAST]; on success t_storage stops. A failure is left as it is.
    void Button1Click();

    QList<storage_plan::DriveRow> lv_drives;  // the drive list: caption, capacity, free space
    QLabel* l_prjFree;                        // the free space of all drives
    QTimer* t_storage;                        // never ticks: on until the accept routine has completed
    bool CloseAllowed = false;
private:
    ProjectWindows windows_;
};
