/*
 * Asks in a modal dialog how a picture is to be sized and turns the chosen option into a rectangle
 * at the origin. AskImportSize fills the captions, waits for the answer and leaves the size
 * arithmetic to item_rows; AskResize runs the same question with another prompt. The width and
 * height boxes drive each other through lockAspect_ while "Lock" is checked, with signals blocked
 * so that one change does not echo back. The option and the custom size stay in the widgets from
 * one question to the next.
 */
#include "project/import_size_window.h"

#include "core/item_rows.h"
#include "model/display.h"
#include "model/program_state.h"
#include "project/project_host.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

// The window flags give a title but no close button, so the dialog ends by its two buttons or by
// the keyboard. Escape rejects it and leaves accepted_ false, just as Cancel does.
Tf_resizer::Tf_resizer(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("f_resizer");
    setWindowTitle("Different image size");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QGridLayout(this);
    l_title = new QLabel(this);
    l_title->setObjectName("l_title");
    layout->addWidget(l_title, 0, 0, 1, 4);
    layout->addWidget(new QLabel("Original image size:", this), 1, 0);
    l_originSize = new QLabel(this);
    l_originSize->setObjectName("l_originSize");
    layout->addWidget(l_originSize, 1, 1, 1, 3);
    // Radio buttons with the same parent exclude each other by default, so the four options need
    // no button group.
    const auto radio = [&](const char* name, const QString& caption, int row) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(name);
        layout->addWidget(button, row, 0, 1, 4);
        return button;
    };
    rb_stretch = radio("rb_stretch", "Stretch to: ", 2);
    rb_resize = radio("rb_resize", "Resize to: ", 3);
    rb_orig = radio("rb_orig", "No change", 4);
    rb_custom = new QRadioButton("Custom:", this);
    rb_custom->setObjectName("rb_custom");
    layout->addWidget(rb_custom, 5, 0);
    // The option is preset only here; a later question on the same dialog starts with the option
    // used last.
    rb_stretch->setChecked(true);
    const auto spin = [&](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        // Zero must stay in the range: AskImportSize takes it as a box that has not been filled
        // yet. setValue cuts a larger picture side to 99999.
        box->setRange(0, 99999);
        return box;
    };
    layout->addWidget(new QLabel(" W:", this), 6, 0);
    rse_bcw = spin("rse_bcw");
    layout->addWidget(rse_bcw, 6, 1);
    layout->addWidget(new QLabel("H:", this), 6, 2);
    rse_bch = spin("rse_bch");
    layout->addWidget(rse_bch, 6, 3);
    cb_LockAsp = new QCheckBox("Lock", this);
    cb_LockAsp->setObjectName("cb_LockAsp");
    cb_LockAsp->setChecked(true);
    layout->addWidget(cb_LockAsp, 7, 0);
    cb_same = new QCheckBox("Same settings for all selected", this);
    cb_same->setObjectName("cb_same");
    cb_same->hide();
    layout->addWidget(cb_same, 8, 0, 1, 4);
    Button1 = new QPushButton("&OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("&Cancel", this);
    Button2->setObjectName("Button2");
    layout->addWidget(Button1, 9, 2);
    layout->addWidget(Button2, 9, 3);
    // The flag is set before accept() ends the modal loop, because AskImportSize reads it as soon
    // as exec() returns.
    connect(Button1, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // valueChanged also fires when code sets a value, not just on typing, so code that fills these
    // boxes has to block their signals.
    connect(rse_bcw, &QSpinBox::valueChanged, this, &Tf_resizer::customWidthChanged);
    connect(rse_bch, &QSpinBox::valueChanged, this, &Tf_resizer::customHeightChanged);
    connect(cb_LockAsp, &QCheckBox::clicked, this, &Tf_resizer::takeLockAspect);
    connect(cb_same, &QCheckBox::clicked, this, &Tf_resizer::takeLockAspect);
}

// A new width sets the height from the locked ratio. Without the blocker the height's own signal
// would run customHeightChanged, which would compute the width again from the new height and could
// alter what the user is typing.
void Tf_resizer::customWidthChanged()
{
    if (cb_LockAsp->isChecked()) {
        const QSignalBlocker blocker(rse_bch);
        rse_bch->setValue(item_rows::LockedHeight(rse_bcw->value(), lockAspect_));
    }
    // Editing a size selects "Custom", whether or not the ratio is locked.
    rb_custom->setChecked(true);
}

// The mirror of customWidthChanged: the height leads and the width follows, with the width's
// signal blocked for the same reason.
void Tf_resizer::customHeightChanged()
{
    if (cb_LockAsp->isChecked()) {
        const QSignalBlocker blocker(rse_bcw);
        rse_bcw->setValue(item_rows::LockedWidth(rse_bch->value(), lockAspect_));
    }
    rb_custom->setChecked(true);
}

// Takes the ratio from the two boxes at the moment of the click, so locking keeps the proportions
// then shown: 1920 and 1080 give about 1.778. A height of 0 keeps the previous ratio instead of
// dividing by zero.
void Tf_resizer::takeLockAspect()
{
    if (cb_LockAsp->isChecked() && rse_bch->value() > 0)
        lockAspect_ = double(rse_bcw->value()) / rse_bch->value();
}

void Tf_resizer::AskImportSize(int w, int h, QRect& rectangle)
{
    l_title->setText(fromMenu_ ? "Please select resize option."
                                    : "Imported file has different image size.\n\rPlease select resize option.");
    // Both results are cleared before the question, so a cancelled dialog returns an empty
    // rectangle even if the caller passed in an old one.
    accepted_ = false;
    rectangle = QRect();
    // A height of 0 counts as a square picture, which keeps an infinite ratio out of FittedSize.
    const double pictureAspect = h == 0 ? 1.0 : double(w) / h;
    l_originSize->setText(QString::number(w) + " x " + QString::number(h));
    {
        // Blocked signals keep this filling from selecting "Custom" or rescaling the other box.
        // Only boxes at 0 take the picture's size, so a custom size entered earlier is offered
        // again for the next picture.
        const QSignalBlocker blockWidth(rse_bcw), blockHeight(rse_bch);
        if (rse_bcw->value() == 0)
            rse_bcw->setValue(w);
        if (rse_bch->value() == 0)
            rse_bch->setValue(h);
    }
    const QSize capture(model::display().CaptureWidth(), model::display().CaptureHeight());
    rb_stretch->setText("Stretch to: " + QString::number(model::display().CaptureWidth()) + " x " + QString::number(model::display().CaptureHeight()));
    const QSize fitted = item_rows::FittedSize(capture, pictureAspect);
    rb_resize->setText("Resize to: " + QString::number(fitted.width()) + " x " + QString::number(fitted.height()));
    // The ratio follows the boxes, not the picture: boxes kept at 800 x 600 lock about 1.333 even
    // when the picture is 1920 x 1080. It is set here because the blocked signals above changed no
    // ratio.
    lockAspect_ = rse_bch->value() > 0 ? double(rse_bcw->value()) / rse_bch->value() : 1.0;

    exec();
    if (!accepted_)
        return;
    using item_rows::SizeOption;
    // Stretch is what remains when none of the other three buttons is checked.
    const SizeOption option = rb_resize->isChecked()  ? SizeOption::Resize
                              : rb_orig->isChecked()   ? SizeOption::NoChange
                              : rb_custom->isChecked() ? SizeOption::Custom
                                                       : SizeOption::Stretch;
    // The capture and fitted sizes are the ones shown in the captions, so the result agrees with
    // what the user read.
    const QSize size = item_rows::ChosenSize(option, capture, fitted, {w, h}, {rse_bcw->value(), rse_bch->value()});
    rectangle = QRect(0, 0, size.width(), size.height());
    // Runs only after a confirmed question; a cancelled one has already returned.
    projectHost().rg_onionClick();
}

// The flag is up for the whole modal question, since AskImportSize picks the prompt by it and
// ResizeFromMenu reports it to code running meanwhile. It is lowered on return, so the next import
// gets its own prompt.
void Tf_resizer::AskResize(int w, int h, QRect& rectangle)
{
    fromMenu_ = true;
    AskImportSize(w, h, rectangle);
    fromMenu_ = false;
}
