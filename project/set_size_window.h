#pragma once

#include <QDialog>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TCaptionBar;

namespace foldset {
inline constexpr long double Ratio32 = 1.5L;
inline constexpr long double Ratio43 = 4.0L / 3.0L;
// The height that follows a width in an aspect ratio: width / ratio, rounded half to even.
qint32 HeightForWidth(qint32 width, long double ratio);
}  // namespace foldset

// The set-size dialog: an image width and height in a chosen aspect ratio. OK leaves the two values in
// ImageWidth and ImageHeight, Cancel -1 and -1.
class Tf_foldSet : public QDialog {
    Q_OBJECT
public:
    explicit Tf_foldSet(QWidget* parent = nullptr);

    void FormShow();
    void rse_widthChange();
    void b_oktClick();
    void b_cancelClick();

    TCaptionBar* p_caption;
    QLabel* l_header;
    QSpinBox* rse_width;
    QSpinBox* rse_height;
    QRadioButton* rb_r32;
    QRadioButton* rb_r43;
    QRadioButton* rb_ruser;
    QComboBox* cb_presets;
    QPushButton* b_okt;
    QPushButton* b_cancel;

    qint32 ImageWidth = -1;
    qint32 ImageHeight = -1;

    void reject() override;  // Escape and the caption's close button cancel

protected:
    void showEvent(QShowEvent* event) override;
};
