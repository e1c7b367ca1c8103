/*
 * Holds the black panel that shows the render's picture, with a RAM player and two notes laid over
 * it and a hidden red strip above. Resizing and double-clicking both end in FormResize, which fits
 * picture and player into the panel, centres the notes and raises the mix window's tool windows.
 * Showing the window asks the mix window to recompose its picture. Closing it unchecks its menu
 * entries and stops the player if that one is active. Most calls into the mix window are guarded,
 * as it may not exist.
 */
#include "playback/aux_monitor_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "model/display.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "playback/mix_controls.h"
#include "playback/mix_window.h"
#include "playback/picture_view.h"
#include "playback/playback_host.h"
#include "playback/ram_player.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

Tf_auxMonitor::Tf_auxMonitor(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_auxMonitor");
    setWindowTitle("Aux Monitor");
    // Without this, closing this top-level window would count when Qt decides whether the last
    // window has closed and the program should quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    p_show = new QWidget(this);
    p_show->setObjectName("p_show");
    QPalette black = p_show->palette();
    black.setColor(QPalette::Window, Qt::black);
    p_show->setPalette(black);
    p_show->setAutoFillBackground(true);
    // View, player and notes are siblings in p_show, and Qt stacks later children on top. Creating
    // the view first keeps it beneath the others.
    fi_showView = new TPictureView(fi_show, p_show);
    fi_showView->setObjectName("fi_show");
    fi_showView->installEventFilter(this);
    RAM = new TRAMPlayer(p_show);
    RAM->setObjectName("RAM");
    RAM->hide();
    auto note = [this](const char* name, const QString& text, const char* style) {
        auto* label = new QLabel(text, p_show);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(style);
        // The notes are in no layout, so each must take its text's size here. CentreNotes later
        // computes positions from that size and only moves them.
        label->adjustSize();
        label->hide();
        return label;
    };
    p_EVFoff = note("p_EVFoff", "EVF Turned off", "background-color: #3C3C3C; color: yellow; padding: 8px");
    p_loadingRam = note("p_loadingRam", "Loading RAM Preview ...", "background-color: black; color: lime; padding: 8px");
    p_devlost = new QWidget(this);
    p_devlost->setObjectName("p_devlost");
    p_devlost->setStyleSheet("background-color: red");
    l_lostInfo = new QLabel(p_devlost);
    l_lostInfo->setObjectName("l_lostInfo");
    l_lostInfo->setAlignment(Qt::AlignCenter);
    l_lostInfo->setStyleSheet("color: yellow");
    (new QVBoxLayout(p_devlost))->addWidget(l_lostInfo);
    // A hidden widget takes no room in the layout, so p_show fills the whole window until the
    // strip is shown.
    p_devlost->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(p_devlost);
    layout->addWidget(p_show, 1);
}

void Tf_auxMonitor::CentreNotes()
{
    // A 200 x 40 note in a 720 x 480 panel goes to (260, 220). A note larger than the panel gets a
    // negative position and overhangs equally on both sides.
    for (QLabel* note : {p_EVFoff, p_loadingRam})
        note->move((p_show->width() - note->width()) / 2, (p_show->height() - note->height()) / 2);
}

void Tf_auxMonitor::FormResize()
{
    // With no project open nothing is placed or raised, so the notes also stay where they were.
    if (!model::project().ProjectOpen())
        return;
    // Both keep the picture's proportions, centred in the panel as on the mix window; the player takes
    // its cached frames' size when they are as wide as it.
    using namespace mixcontrols;
    const DisplaySize picture = DisplayPictureSize(model::display().SqueezeMode169(), model::display().SqueezeMode43(), model::display().SqueezeModeAnamorphic(),
                                                   model::display().CaptureWidth(), model::display().CaptureHeight(), model::display().Height16x9(), model::display().Height4x3());
    fi_showView->setGeometry(FitPicture(p_show->size(), picture));
    DisplaySize played = picture;
    // The width compared is the one the player has before setGeometry below changes it. An empty
    // cache leaves the player with the picture's proportions.
    if (!RAM->Bitmaps.isEmpty() && RAM->Bitmaps.first().width() == RAM->width()) {
        played.width = RAM->Bitmaps.first().width();
        played.height = RAM->Bitmaps.first().height();
    }
    RAM->setGeometry(FitPicture(p_show->size(), played));
    CentreNotes();
    if (f_windowMIX)
        f_windowMIX->BringToolWindowsToFront();
}

void Tf_auxMonitor::fi_showDblClick()
{
    if (isMaximized())
        showNormal();
    resize(720, 480);
    // Called directly because a window that already has this size gets no resize event.
    FormResize();
}

void Tf_auxMonitor::gCapMixButtons1Click()
{
    // Whatever the number and layout of screens, the one under the mouse.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the pointer lies on no screen, and the primary screen is null too
    // when there are no screens at all.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Only position and width follow the screen. On a 1920 wide screen whose left edge is at 1920,
    // the window starts at x 1920, is 1920 wide and keeps its height.
    setGeometry(area.left(), area.top(), area.width(), height());
}

void Tf_auxMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_auxMonitor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The render's picture is copied in only while the window is visible, so the one held from
    // before may be out of date.
    if (f_windowMIX && model::project().ProjectOpen())
        f_windowMIX->RecomposeStored();
}

bool Tf_auxMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // Both clicks are only observed: the base filter returns false, so the view still receives the
    // event. Qt sends a press before the double-click, so a double-click raises the tool windows
    // first.
    if (watched == fi_showView) {
        if (event->type() == QEvent::MouseButtonDblClick)
            fi_showDblClick();
        else if (event->type() == QEvent::MouseButtonPress && f_windowMIX)
            f_windowMIX->BringToolWindowsToFront();
    }
    return QWidget::eventFilter(watched, event);
}

void Tf_auxMonitor::closeEvent(QCloseEvent* event)
{
    if (playbackHost().Present()) {
        for (const mainmenu::MenuId name : {mainmenu::id::AuxMonitor1, mainmenu::id::RAMPlaybackonAuxialryMonitor1})
            mainmenu::menu().SetChecked(name, false);
        // Only the active player is stopped when it is this window's own; one playing elsewhere
        // carries on. FindRamPlayer runs after the menu entries are unchecked and the player is
        // stopped.
        if (model::playback().ActiveRamPlayer() == RAM) {
            RAM->Stop();
            RAM->hide();
        }
        playbackHost().FindRamPlayer();
    }
    QWidget::closeEvent(event);
}
