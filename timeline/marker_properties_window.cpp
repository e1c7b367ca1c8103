#include "timeline/marker_properties_window.h"

#include "core/colorref.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox* Spin(const char* name, int low, int high, int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

}  // namespace

Tf_MarkerPrefs::Tf_MarkerPrefs(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_MarkerPrefs");
    setWindowTitle("Marker Properties");
    setAttribute(Qt::WA_QuitOnClose, false);

    e_mName = new QLineEdit;
    e_mName->setObjectName("e_mName");
    e_mName->setMaxLength(30);
    rse_size = Spin("rse_size", 1, 4000, 10);
    col_marker = new QComboBox;
    col_marker->setObjectName("col_marker");
    const struct {
        const char* name;
        QRgb rgb;
    } colors[] = {{"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
                  {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
                  {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
                  {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};
    for (const auto& c : colors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(c.rgb));
        col_marker->addItem(swatch, c.name, ColorRefFromColor(QColor(c.rgb)));
    }
    SelectColor(ColorRefFromColor(Qt::yellow));
    rse_mx = Spin("rse_mx", 0, 800, 300);
    rse_my = Spin("rse_my", 0, 800, 300);
    b_ok = new QPushButton("&OK");
    b_ok->setObjectName("b_ok");
    b_cancel = new QPushButton("&Cancel");
    b_cancel->setObjectName("b_cancel");
    connect(b_ok, &QPushButton::clicked, this, &Tf_MarkerPrefs::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_MarkerPrefs::reject);

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Please specify properties for the Marker"));
    form->addRow("Name:", e_mName);
    form->addRow("Size:", rse_size);
    form->addRow("Color:", col_marker);
    form->addRow("X Pos:", rse_mx);
    form->addRow("Y Pos:", rse_my);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    form->addRow(buttons);
    setLayout(form);
}

void Tf_MarkerPrefs::SelectColor(quint32 color)
{
    int index = col_marker->findData(color);
    if (index < 0) {
        QPixmap swatch(12, 12);
        swatch.fill(ColorFromColorRef(color));
        col_marker->addItem(swatch, "Custom", color);
        index = col_marker->count() - 1;
    }
    col_marker->setCurrentIndex(index);
}

void Tf_MarkerPrefs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (MarkerPrefsGridMode)
        return;
    rse_mx->setMinimum(0);
    rse_my->setMinimum(0);
    // A position beyond the fields' range would be cut to it, and OK would move the marker.
    rse_mx->setMaximum(qMax(800, EditedMarker.X));
    rse_my->setMaximum(qMax(800, EditedMarker.Y));
    rse_mx->setValue(EditedMarker.X);
    rse_my->setValue(EditedMarker.Y);
    rse_size->setValue(EditedMarker.Size + 1);
    e_mName->setText(EditedMarker.Name);
    SelectColor(EditedMarker.Color);
}

void Tf_MarkerPrefs::b_okClick()
{
    TMarker edited;
    edited.Name = e_mName->text();
    edited.Color = col_marker->currentData().toUInt();
    edited.Size = rse_size->value() - 1;
    edited.X = rse_mx->value();
    edited.Y = rse_my->value();
    EditedMarker = edited;
    accept();
}

void Tf_MarkerPrefs::reject()
{
    EditedMarker.X = -1;
    QDialog::reject();
}
