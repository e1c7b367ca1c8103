/*
 * Shows the mix window's frame number and timecode in type that grows with the window. The choice
 * of labels lives in the display model: the context menu only writes the option there, and its
 * change signal leads to ApplyVisOption, which sets the labels, the menu's check mark and the font
 * sizes. Font sizes are worked out only while the window is visible, a project is open and the
 * session is not closing, so showing the window brings text and sizes up to date.
 */
#include "playback/big_timecode_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/mix_window.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

// At a height of 200, option 0 gives 88 and 84 pixels, as each label gets half the window; a
// single label gets 188 or 184. Small heights can give zero or less, which FormResize has to
// catch.
BigTCHeights BigTCFontHeights(int clientHeight, int option)
{
    if (option == 0)
        return {clientHeight / 2 - 12, clientHeight / 2 - 16};
    return {clientHeight - 12, clientHeight - 16};
}

Tf_bigTC::Tf_bigTC(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("f_bigTC");
    setWindowTitle("Big TC Display");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(100, 50);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto label = [this](const char* name, const char* text, int pixels) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet("color: lime; background-color: black");
        QFont font("Arial");
        font.setPixelSize(pixels);
        l->setFont(font);
        return l;
    };
    l_bFr = label("l_bFr", "0 of 0", 64);
    l_bTC = label("l_bTC", "00:00:00:00 [25]", 48);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(l_bFr);
    layout->addWidget(l_bTC);

    menu_ = new QMenu(this);
    // An action group is exclusive by default, so checking one action unchecks the other two.
    auto* group = new QActionGroup(this);
    Both1 = menu_->addAction("Both", this, &Tf_bigTC::Both1Click);
    Frames1 = menu_->addAction("Frames", this, &Tf_bigTC::Frames1Click);
    TimeCode1 = menu_->addAction("Time Code", this, &Tf_bigTC::TimeCode1Click);
    for (QAction* action : {Both1, Frames1, TimeCode1}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    Both1->setChecked(true);
    // The labels follow the option, also when a workspace sets it.
    connect(&model::display(), &model::Display::bigTCVisOptionChanged, this, &Tf_bigTC::ApplyVisOption);
    // Done last, since ApplyVisOption uses the labels and actions made above. It writes to the
    // shared model, so making this window sets the option to both labels.
    model::display().SetBigTCVisOption(0);
}

void Tf_bigTC::Both1Click() { model::display().SetBigTCVisOption(0); }
void Tf_bigTC::Frames1Click() { model::display().SetBigTCVisOption(1); }
void Tf_bigTC::TimeCode1Click() { model::display().SetBigTCVisOption(2); }

// Checking an action from here does not run its click method: addAction connects to triggered,
// which setChecked does not emit, so the option is not written back. While the window is hidden,
// the closing FormResize does nothing and showEvent makes up for it.
void Tf_bigTC::ApplyVisOption()
{
    const qint32 option = model::display().BigTCVisOption();
    l_bFr->setVisible(option != 2);
    l_bTC->setVisible(option != 1);
    (option == 1 ? Frames1 : option == 2 ? TimeCode1 : Both1)->setChecked(true);
    FormResize();
}

void Tf_bigTC::FormResize()
{
    if (!isVisible() || !model::project().ProjectOpen() || model::session().Closing())
        return;
    const BigTCHeights heights = BigTCFontHeights(height(), model::display().BigTCVisOption());
    for (auto [label, pixels] : {std::pair{l_bFr, heights.frame}, std::pair{l_bTC, heights.timecode}}) {
        QFont font = label->font();
        // Qt takes only pixel sizes above zero. With both labels, a height of 30 would give 3 and
        // -1, and the latter becomes 1.
        font.setPixelSize(std::max(pixels, 1));
        label->setFont(font);
    }
}

void Tf_bigTC::ShowLabels(const QString& frame, const QString& timecode, bool lowDisk)
{
    // The style sheet names no font, so the size set by FormResize stays in force when the ground
    // changes colour.
    const QString style = QString("color: lime; background-color: %1").arg(lowDisk ? "red" : "black");
    l_bFr->setStyleSheet(style);
    l_bTC->setStyleSheet(style);
    l_bFr->setText(frame);
    l_bTC->setText(timecode);
}

void Tf_bigTC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_bigTC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The mix window refreshes its own labels first, because their text is copied just below.
    // Without a mix window the labels keep the text they have.
    if (f_windowMIX)
        f_windowMIX->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    ShowLabels(f_windowMIX ? f_windowMIX->l_currSeqFrame->text() : l_bFr->text(),
               f_windowMIX ? f_windowMIX->l_currSeqTC->text() : l_bTC->text(), model::session().LowDiskSpace());
    // Size or option may have changed while the window was hidden, when FormResize returns early.
    // Qt already counts the window as visible inside its show event.
    FormResize();
}

void Tf_bigTC::closeEvent(QCloseEvent* event)
{
    // Keeps the main menu's check mark in step when the window is closed directly.
    mainmenu::menu().SetChecked(mainmenu::id::bigTCDisp, false);
    QWidget::closeEvent(event);
}

void Tf_bigTC::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once instead of waiting for a choice, and it needs screen coordinates,
    // hence the global position.
    menu_->popup(event->globalPos());
}
