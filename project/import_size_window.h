#pragma once

#include <QDialog>
#include <QRect>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The import size dialog: how a picture of another size than the capture frame is sized.
class Tf_resizer : public QDialog {
    Q_OBJECT
public:
    explicit Tf_resizer(QWidget* parent = nullptr);

    QLabel* l_title;
    QLabel* l_originSize;
    QRadioButton* rb_stretch;
    QRadioButton* rb_resize;
    QRadioButton* rb_orig;
    QRadioButton* rb_custom;
    QSpinBox* rse_bcw;  // custom width
    QSpinBox* rse_bch;  // custom height
    QCheckBox* cb_LockAsp;
    QCheckBox* cb_same;  // "Same settings for all selected", shown by imports of several files
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // Cancel

    // Asks modally how a w x h picture is sized: rectangle (0, 0, width, height), or empty when cancelled
    // (ResizerAccepted tells which).
    void AskImportSize(int w, int h, QRect& rectangle);
    // The same for a Resize command of the project window, whose prompt is only the question.
    void AskResize(int w, int h, QRect& rectangle);
    // The last question was confirmed.
    bool ResizerAccepted() const { return accepted_; }
    // A Resize command's question is open.
    bool ResizeFromMenu() const { return fromMenu_; }

private:
    void customWidthChanged();
    void customHeightChanged();
    void takeLockAspect();

    bool accepted_ = false;
    bool fromMenu_ = false;
    double lockAspect_ = 1.0;  // custom width / custom height while "Lock" is checked
};
