/*
 * Lets the user set the step and colour of the grid and hands them to model::display() on OK.
 * Showing the dialog loads the current values from there, so edits that were cancelled are gone
 * the next time it opens. The two step boxes drive each other while "Equal" is checked. That check
 * box goes another way: it is bound to the grid options rather than to the display model.
 */
#include "playback/grid_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/stored_controls.h"
#include "model/display.h"
#include "model/options.h"
#include "model/program_state.h"
#include "playback/mix_controls.h"
#include "playback/playback_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The standard colours of a colour list, as colour numbers (red in the low byte).
struct NamedColour {
    const char* name;
    quint32 colour;
};
// Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue, the reverse of Qt's QRgb
// order.
constexpr NamedColour kColours[] = {
    {"Black", 0x000000},   {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},    {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

QSpinBox* Step(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(2, 100);
    spin->setValue(10);
    return spin;
}

}  // namespace

Tf_grid::Tf_grid(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_grid");
    setWindowTitle("Grid Properties");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* title = new QLabel("Please set the Grid", this);
    title->setObjectName("l_title");
    rse_sx = Step(this, "rse_sx");
    rse_sy = Step(this, "rse_sy");
    cb_lock = new QCheckBox("Equal", this);
    cb_lock->setObjectName("cb_lock");
    cb_lock->setChecked(true);
    col_grid = new QComboBox(this);
    col_grid->setObjectName("col_grid");
    for (const NamedColour& c : kColours)
        col_grid->addItem(c.name, c.colour);
    // Gives the list a current item from the start; showEvent replaces it with the stored colour.
    SelectColour(0xC0C0C0);
    b_ok = new QPushButton("&OK", this);
    b_ok->setObjectName("b_ok");
    b_ok->setDefault(true);
    b_cancel = new QPushButton("&Cancel", this);
    b_cancel->setObjectName("b_cancel");

    auto* form = new QFormLayout;
    form->addRow("X Step:", rse_sx);
    form->addRow("Y Step:", rse_sy);
    form->addRow("", cb_lock);
    form->addRow("Color:", col_grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addLayout(form);
    column->addLayout(buttons);

    connect(rse_sx, &QSpinBox::valueChanged, this, &Tf_grid::rse_sxChange);
    connect(rse_sy, &QSpinBox::valueChanged, this, &Tf_grid::rse_syChange);
    connect(cb_lock, &QCheckBox::clicked, this, &Tf_grid::cb_lockClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_grid::b_okClick);
    // Escape rejects the dialog, which is the cancel button's own action.
    connect(b_cancel, &QPushButton::clicked, this, &Tf_grid::b_cancelClick);

    using Grid = project_file::ProjectSettings::Grid;
    // Binds the "Equal" box alone; steps and colour are read in showEvent and written in
    // b_okClick.
    stored_controls::Bind<Grid>(
        this, [this](Grid& g, auto copy) { copy(g.cb_lock, cb_lock); }, [] { return model::options().grid(); },
        [](const Grid& g) { model::options().SetGrid(g); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Grid);
}

// A colour number missing from the list gets its own "Custom" item, appended at the end. It stays
// there, so choosing the same number again finds it instead of adding a duplicate.
void Tf_grid::SelectColour(quint32 colour)
{
    int at = col_grid->findData(colour);
    if (at < 0) {
        col_grid->addItem("Custom", colour);
        at = col_grid->count() - 1;
    }
    col_grid->setCurrentIndex(at);
}

quint32 Tf_grid::ChosenColour() const { return col_grid->currentData().toUInt(); }

void Tf_grid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The steps as they are, not made equal on the way in.
    const QSignalBlocker quietX(rse_sx);
    const QSignalBlocker quietY(rse_sy);
    // With signals on and "Equal" checked, stored steps 8 and 12 would end as 12 and 12: setting X
    // would copy 8 to Y, then setting Y would copy 12 back to X.
    rse_sx->setValue(model::display().GridStepX());
    rse_sy->setValue(model::display().GridStepY());
    SelectColour(model::display().GridColor());
}

// The two change handlers call each other through setValue. The loop ends because a spin box emits
// valueChanged only when its value really changes.
void Tf_grid::rse_sxChange()
{
    if (cb_lock->isChecked())
        rse_sy->setValue(rse_sx->value());
}

void Tf_grid::rse_syChange()
{
    if (cb_lock->isChecked())
        rse_sx->setValue(rse_sy->value());
}

// Checking the box makes X the leading step: 10 and 25 become 10 and 10. Unchecking leaves both as
// they are.
void Tf_grid::cb_lockClick()
{
    if (cb_lock->isChecked())
        rse_sy->setValue(rse_sx->value());
}

void Tf_grid::b_okClick()
{
    model::display().SetGrid(mixcontrols::GridStep(rse_sx->value()), mixcontrols::GridStep(rse_sy->value()),
                             ChosenColour());
    accept();
    // Runs after SetGrid, so the command sees the new step and colour. The two runs come as a
    // pair: a command that flips the grid is back at its checked state afterwards.
    if (mainmenu::menu().Checked(mainmenu::id::ShowGrid1)) {
        mainmenu::menu().Run(mainmenu::id::ShowGrid1);
        mainmenu::menu().Run(mainmenu::id::ShowGrid1);
    }
}

void Tf_grid::b_cancelClick() { reject(); }
