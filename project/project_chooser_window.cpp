#include "project/project_chooser_window.h"

#include "capture/cam_remote_window.h"
#include "core/forms.h"
#include "core/my_dialogs.h"
#include "core/program_state.h"
#include "platform/delay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tf_gate::Tf_gate(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("f_gate");
    setWindowTitle("Welcome to Zoetrix!");
    setAttribute(Qt::WA_QuitOnClose, false);

    l_location = new QLabel("-", this);
    l_location->setObjectName("l_location");
    b_cancel = new QPushButton("&Cancel", this);
    b_cancel->setObjectName("b_cancel");
    b_cancel->hide();
    b_exit = new QPushButton("Exit", this);
    b_exit->setObjectName("b_exit");
    connect(b_exit, &QPushButton::clicked, this, &Tf_gate::b_exitClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons);

    t_gate = new QTimer(this);
    t_gate->setObjectName("t_gate");
    t_gate->setInterval(100000);
}

void Tf_gate::b_exitClick()
{
    if (myDialogs::MessageDlg("Leave the application?", myDialogs::mtConfirmation, myDialogs::mbYesNo, 0) !=
        myDialogs::mrYes)
        return;
    if (f_camRemote && f_camRemote->isVisible())
        f_camRemote->close();
    platform::Delay(500);
    Closing = true;
    platform::Delay(500);
    closeAllowed_ = true;
    close();
}

void Tf_gate::reject()
{
    if (closeAllowed_)
        QDialog::reject();
}

void Tf_gate::WriteFolderDesktopIni(const QString&, bool) {}

QString Tf_gate::ResolveProjectPath(const QString& path) const
{
    return path;
}
