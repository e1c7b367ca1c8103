#pragma once

#include <QImage>
#include <QWidget>

// The direct AVI writer: never shown by a command; it lends its work pictures to other windows and fits
// camera downloads to the width limit.
class Tf_AVIWrite : public QWidget {
    Q_OBJECT
public:
    explicit Tf_AVIWrite(QWidget* parent = nullptr);

    QImage i32_loader;  // 32-bit work pictures
    QImage i32_prev;
    QImage i_temp;      // result of FitBitmapToWidth
    QImage i_temp2;

    // Scales bitmap to WidthLimit keeping its aspect; the result is left in i_temp. A picture without
    // height leaves i_temp as it was.
    void FitBitmapToWidth(const QImage& bitmap);
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};
