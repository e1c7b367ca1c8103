#pragma once


#include "project/project_windows.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The new sequence dialog: name, first frame, file format and folder of a new sequence.
class Tf_Sequence : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Sequence(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    QLabel* gsCap;
    QLineEdit* e_sequencename;  // "Sequence name:"
    QCheckBox* cb_suffix;       // Add "_seq" suffix to folder
    QCheckBox* cb_doNotinc;     // hidden
    QLineEdit* e_startFrame;
    QComboBox* cb_fformat;
    QSlider* rs_JPEGQ;
    QLabel* l_jpg;
    QLabel* l_JPEGQ;
    QLabel* l_seqLoc;  // the sequence folder OK creates
    QPushButton* Button2;  // OK
    QPushButton* Button1;  // Cancel
    QPushButton* Button3;  // Change

    // The folder in which the sequence folder is made, with "/".
    QString Location;
    QString Suffix = QStringLiteral("_seq");

    void FormShow();
    void Button2Click();
    void Button1Click();
    void Button3Click();
    void cb_suffixClick();
    void cb_fformatChange();
    void rs_JPEGQChange();
    void e_sequencenameChange();
    void e_startFrameChange();

    // Cancel (and Escape) closes; closing any other way is refused.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableQuality(bool enabled);
    void Finish(int result);
    bool closing_ = false;
    ProjectWindows windows_;
};
