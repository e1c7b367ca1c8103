#include "timeline/lipsync_window.h"

#include "core/list_view.h"

#include <QVBoxLayout>

Tf_xsheet::Tf_xsheet(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_xsheet");
    setWindowTitle("Zoetrix Lipsync Module");
    setAttribute(Qt::WA_QuitOnClose, false);
    kvo_xsheet = new TListView({"", "Frame   ", "TimeCode", "Mouth", "Eyes", "Eyebrows", "Expression", "Comment"}, this);
    kvo_xsheet->setObjectName("kvo_xsheet");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kvo_xsheet);
}

void Tf_xsheet::FillRows(int) {}

void Tf_xsheet::ShowFrame(int) {}
