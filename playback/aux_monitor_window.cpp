#include "playback/aux_monitor_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/program_state.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

Tf_auxMonitor::Tf_auxMonitor(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_auxMonitor");
    setWindowTitle("Aux Monitor");
    setAttribute(Qt::WA_QuitOnClose, false);
    p_show = new QWidget(this);
    p_show->setObjectName("p_show");
    QPalette black = p_show->palette();
    black.setColor(QPalette::Window, Qt::black);
    p_show->setPalette(black);
    p_show->setAutoFillBackground(true);
    RAM = new TRAMPlayer(p_show);
    RAM->setObjectName("RAM");
    RAM->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p_show);
}

void Tf_auxMonitor::FormResize()
{
    if (!ProjectOpen)
        return;
    // The player keeps the picture's proportions, centred in the panel.
    QSize picture(std::max(CaptureWidth, 1), std::max(CaptureHeight, 1));
    if (!RAM->Bitmaps.isEmpty())
        picture = RAM->Bitmaps.first().size();
    const QSize fitted = picture.scaled(p_show->size(), Qt::KeepAspectRatio);
    RAM->setGeometry(QRect(QPoint((p_show->width() - fitted.width()) / 2, (p_show->height() - fitted.height()) / 2),
                           fitted));
}

void Tf_auxMonitor::gCapMixButtons1Click()
{
    // Whatever the number and layout of screens, the one under the mouse.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    setGeometry(area.left(), area.top(), area.width(), height());
}

void Tf_auxMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_auxMonitor::closeEvent(QCloseEvent* event)
{
    if (Form1) {
        for (const char* name : {"AuxMonitor1", "RAMPlaybackonAuxialryMonitor1"})
            if (TMenuItem* item = Form1->MenuItem(name))
                item->setChecked(false);
        if (ActiveRamPlayer == RAM) {
            RAM->Stop();
            RAM->hide();
        }
        Form1->FindRamPlayer();
    }
    QWidget::closeEvent(event);
}
