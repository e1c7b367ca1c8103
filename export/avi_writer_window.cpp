/*
 * Holds work pictures for other code and fits incoming pictures to the display's width limit,
 * shrinking the result again on close.
 */
#include "export/avi_writer_window.h"

#include "export/picture_transforms.h"
#include "model/display.h"
#include "model/program_state.h"

#include <QCloseEvent>

Tf_AVIWrite::Tf_AVIWrite(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_AVIWrite");
    setWindowTitle("Save sequence as AVI");
    setAttribute(Qt::WA_QuitOnClose, false);
    for (QImage* picture : {&i32_loader, &i32_prev}) {
        *picture = QImage(1, 1, QImage::Format_RGB32);
        // QImage leaves new pixels uninitialised, so the fill is needed.
        picture->fill(Qt::black);
    }
}

void Tf_AVIWrite::FitBitmapToWidth(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.height() < 1)
        return;
    const QImage fitted = exporttransforms::FitToWidth(bitmap, model::display().WidthLimit());
    if (fitted.isNull())
        return;
    // Assigned only after the fit succeeded, so a failure leaves the earlier pictures intact.
    i32_loader = bitmap.convertToFormat(QImage::Format_RGB32);
    i32_prev = fitted;
    i_temp = fitted;
}

void Tf_AVIWrite::FormClose()
{
    model::display().SetSizeCheckDone(true);
    // Drops the hold on the full-size pixels; copying a null image would stay null, hence the
    // separate case.
    i_temp = i_temp.isNull() ? QImage(1, 1, QImage::Format_RGB32) : i_temp.copy(0, 0, 1, 1);
}

void Tf_AVIWrite::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}
