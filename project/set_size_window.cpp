/*
 * Lets the user enter an image width and works out the height from the aspect ratio chosen by
 * radio button. Editing the width drives the dialog: rse_widthChange resets the preset list to its
 * first entry and, unless the user ratio is checked, writes the height. OK and Cancel store their
 * result in the two public fields before the dialog closes, so the caller reads them afterwards.
 */
#include "project/set_size_window.h"

#include "core/caption_bar.h"
#include "core/numbers.h"
#include "project/project_host.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace foldset {

qint32 HeightForWidth(qint32 width, long double ratio)
{
    // In long double, as the ratio 4/3 was always divided: 302 gives 226.5 and so 226.
    return qint32(Round(double(width / ratio)));
}

}  // namespace foldset

namespace {

QLabel* Label(QWidget* parent, const QString& text, const QRect& bounds)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(bounds);
    return label;
}

QSpinBox* SpinEdit(QWidget* parent, const char* name, int min, int value, const QRect& bounds)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // setValue clamps to the range in force, which is 0 to 99 in a new QSpinBox, so the range must
    // be set before a larger value.
    spin->setRange(min, 10000);
    spin->setValue(value);
    spin->setGeometry(bounds);
    return spin;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    radio->setGeometry(bounds);
    return radio;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(bounds);
    return button;
}

}  // namespace

Tf_foldSet::Tf_foldSet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_foldSet");
    setWindowTitle("Set Size Manually");
    // Closing this dialog as the last visible window must not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(418, 213);

    p_caption = new TCaptionBar(this, Qt::white);
    l_header = MakeHeaderLabel(this, "Please choose image size.", 418);

    Label(this, "Size:", {16, 62, 40, 20});
    rse_width = SpinEdit(this, "rse_width", 300, 300, {60, 60, 80, 22});
    Label(this, "X", {148, 62, 12, 20});
    rse_height = SpinEdit(this, "rse_height", 200, 200, {164, 60, 80, 22});
    rse_height->setEnabled(false);
    // The three radio buttons share the dialog as parent, so Qt keeps just one of them checked.
    rb_r32 = Radio(this, "rb_r32", "3:2", {280, 56, 100, 20});
    rb_r32->setChecked(true);
    rb_r43 = Radio(this, "rb_r43", "4:3", {280, 80, 100, 20});
    rb_ruser = Radio(this, "rb_ruser", "user", {280, 104, 100, 20});
    Label(this, "Preset:", {16, 112, 44, 20});
    cb_presets = new QComboBox(this);
    cb_presets->setObjectName("cb_presets");
    cb_presets->addItems({"User Defined", "4096x2730", "3072x2048", "2048x1360", "1536x1024"});
    cb_presets->setGeometry(60, 110, 184, 22);
    b_okt = Button(this, "b_okt", "&OK", {224, 172, 84, 26});
    b_okt->setDefault(true);
    b_cancel = Button(this, "b_cancel", "&Cancel", {318, 172, 84, 26});

    // Connected after the controls exist and hold their first values, so building the dialog does
    // not run the handler. The starting 300 x 200 already fits the checked 3:2.
    connect(rse_width, &QSpinBox::valueChanged, this, &Tf_foldSet::rse_widthChange);
    connect(b_okt, &QPushButton::clicked, this, &Tf_foldSet::b_oktClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_foldSet::b_cancelClick);
}

// Centres the dialog on the host window at each show; without a host Qt places it.
void Tf_foldSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (projectHost().Present())
        move(projectHost().frameGeometry().center() - rect().center());
    FormShow();
}

void Tf_foldSet::FormShow()
{
    cb_presets->setCurrentIndex(0);
}

void Tf_foldSet::rse_widthChange()
{
    cb_presets->setCurrentIndex(0);
    if (rb_ruser->isChecked())
        return;
    // Width 600 gives 400 at 3:2 and 450 at 4:3. The smallest width, 300, still gives 200 at 3:2,
    // so the height box never clamps the result.
    rse_height->setValue(
        foldset::HeightForWidth(rse_width->value(), rb_r43->isChecked() ? foldset::Ratio43 : foldset::Ratio32));
}

void Tf_foldSet::b_oktClick()
{
    ImageWidth = rse_width->value();
    ImageHeight = rse_height->value();
    accept();
}

void Tf_foldSet::b_cancelClick()
{
    ImageWidth = -1;
    ImageHeight = -1;
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void Tf_foldSet::reject()
{
    b_cancelClick();
}
