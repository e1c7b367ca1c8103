#include "timeline/marker_properties_window.h"

Tf_MarkerPrefs::Tf_MarkerPrefs(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_MarkerPrefs");
    setWindowTitle("Marker Properties");
    setAttribute(Qt::WA_QuitOnClose, false);
}
