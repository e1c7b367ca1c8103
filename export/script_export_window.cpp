#include "export/script_export_window.h"

Tf_exportFX::Tf_exportFX(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_exportFX");
    setWindowTitle("X-Sequence to After Effects Exporter");
    setAttribute(Qt::WA_QuitOnClose, false);
}
