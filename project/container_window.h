#pragma once


#include "project/project_windows.h"
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TCaptionBar;

// The container window: earlier versions of the project file, previewed and reopened.
class Tf_container : public QDialog {
    Q_OBJECT
public:
    explicit Tf_container(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    // (Re)fills the list of the chosen subfolder.
    void FormShow();
    void dr_autoClick();
    void dr_userClick();
    void ds_last5Click();
    void lv_containerSelectItem();
    void b_okClick();
    void Button2Click();

    TCaptionBar* p_caption;
    QLabel* l_header;
    QRadioButton* dr_auto;
    QRadioButton* dr_user;
    QCheckBox* ds_last5;
    QTreeWidget* lv_container;
    QPlainTextEdit* m_contents;
    QStringList m_all;  // the selected version's lines
    QPushButton* b_ok;
    QPushButton* Button2;
    QPushButton* Button1;  // "Purge All", hidden

    QString Subfolder;  // the listed subfolder of the container, "auto/" or "user/"

protected:
    void showEvent(QShowEvent* event) override;
private:
    ProjectWindows windows_;
};
