/*
 * Carries the capture choices between the window's controls and model::CaptureChoices, and answers
 * calls that reach the window through SettingsView. ShownCaptureChoices reads the controls
 * themselves, so the exposure rows it reports are those in the table on screen. ShowCaptureChoices
 * goes the other way, and once WriteBackCaptureChoices has made its connections, changes in these
 * controls lead to WriteBack. The other methods put inputs, camera names and switch states into
 * the controls as they are told.
 */
#include "project/settings_window.h"

#include "core/list_view.h"
#include "model/options.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
// Null until SetSettingsView is called. The pointer is not owned here, so whoever sets it must
// replace it before the view is destroyed.
SettingsView* TheSettingsView = nullptr;
}  // namespace

SettingsView* settingsView() { return TheSettingsView; }
void SetSettingsView(SettingsView* view) { TheSettingsView = view; }

// --- The capture choices in the options store

model::CaptureChoices Tf_properties::ShownCaptureChoices() const
{
    model::CaptureChoices shown;
    shown.cb_Preview = cb_Preview->isChecked();
    shown.cb_preventBlack = cb_preventBlack->isChecked();
    for (int r = 0; r < lv_exposures->rowCount(); ++r)
        shown.lv_exposures.append({lv_exposures->caption(r), lv_exposures->subItem(r, 0)});
    shown.rb_exposureManual = rb_exposureManual->isChecked();
    shown.se_exposureDelay = se_exposureDelay->value();
    shown.CameraBinding = CameraBinding;
    return shown;
}

void Tf_properties::ShowCaptureChoices(const model::CaptureChoices& choices)
{
    cb_Preview->setChecked(choices.cb_Preview);
    cb_preventBlack->setChecked(choices.cb_preventBlack);
    // Refilling the table emits model signals for each row, and each would reach WriteBack with a
    // half-filled table. Equal rows are therefore left alone.
    if (ShownCaptureChoices().lv_exposures != choices.lv_exposures) {
        Exposures.rows = choices.lv_exposures;
        lv_exposures->clearRows();
        for (const side_files::ExposureRow& row : Exposures.rows)
            lv_exposures->addRow(row.exposure, -1, {row.tv});
    }
    (choices.rb_exposureManual ? rb_exposureManual : rb_exposureAuto)->setChecked(true);
    se_exposureDelay->setValue(choices.se_exposureDelay);
    if (CameraBinding != choices.CameraBinding) {
        CameraBinding = choices.CameraBinding;
        ShowCameraBinding();
    }
}

void Tf_properties::WriteBackCaptureChoices()
{
    const auto writeBack = [this] { WriteBack(); };
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{cb_Preview, cb_preventBlack, rb_exposureManual})
        connect(button, &QAbstractButton::toggled, this, writeBack);
    connect(se_exposureDelay, &QDoubleSpinBox::valueChanged, this, writeBack);
    // The table is filled row by row, and a row's texts are set after it is added.
    QAbstractItemModel* rows = lv_exposures->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, writeBack);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, writeBack);
    connect(rows, &QAbstractItemModel::dataChanged, this, writeBack);
    connect(rows, &QAbstractItemModel::modelReset, this, writeBack);
}

// --- What the other windows ask of it

bool Tf_properties::Showing() const { return isVisible(); }

void Tf_properties::ListVideoInputs(const QStringList& names, int current)
{
    cb_input->clear();
    cb_input->addItems(names);
    if (!names.isEmpty())
        cb_input->setCurrentIndex(current);
}

void Tf_properties::EnableVideoInput(bool enabled) { b_vInput->setEnabled(enabled); }

void Tf_properties::ShowCurrentCamera(const QString& name) { l_propCurrCam->setText(name); }

void Tf_properties::ListCameras(const QStringList& names)
{
    const std::array<QComboBox*, 4> lists = Cameras();
    for (int n = 0; n < 4; ++n) {
        const QSignalBlocker quiet(lists[n]);
        lists[n]->clear();
        // List n gets the names only when there is a camera for it, but the first list gets them
        // regardless. With two names, lists 0 and 1 are filled and choose items 0 and 1, while
        // lists 2 and 3 stay empty.
        if (n == 0 || names.size() > n) {
            lists[n]->addItems(names);
            lists[n]->setCurrentIndex(names.isEmpty() ? -1 : n);
        }
    }
}

void Tf_properties::SelectFirstCamera()
{
    if (cb_camF1->count() > 0)
        cb_camF1->setCurrentIndex(0);
}

void Tf_properties::TakeExposuresFromTv(const QString& tv)
{
    // Acts only while the first entry of cb_MultishotsNum is chosen. The text is matched without
    // regard to case, and one that is not in cb_ExpTV changes nothing.
    if (cb_MultishotsNum->currentIndex() != 0)
        return;
    const int found = cb_ExpTV->findText(tv, Qt::MatchFixedString);
    if (found < 0)
        return;
    cb_ExpTV->setCurrentIndex(found);
    b_setNumExposureClick();
}

void Tf_properties::ShowSwitchTest(quint8 status, const lpt_remote::StatusStep& step)
{
    l_neutral->setText(QString::number(status));
    const std::array<QLabel*, 4> states{l_LCT1, l_LCT2, l_LCT3, l_LCT4};
    for (int n = 0; n < 4; ++n) {
        // A switch that the step does not mention keeps its last text, so the labels build up over
        // several steps.
        if (step.allUp)
            states[n]->setText("UP");
        else if (step.down[n])
            states[n]->setText("DOWN");
    }
}
