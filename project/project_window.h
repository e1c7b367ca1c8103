#pragma once

#include <QWidget>

// The project window: the project's sequences, backgrounds, rotoscopes and markers; its caption is
// set from the open project.
class Tf_project : public QWidget {
    Q_OBJECT
public:
    explicit Tf_project(QWidget* parent = nullptr);

    // Each popup menu opens by itself only when its section of the project file has lines.
    void UpdatePopupMenus();
};
