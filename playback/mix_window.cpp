#include "playback/mix_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

Tf_windowMIX::Tf_windowMIX(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_windowMIX");
    setWindowTitle("Mix window");
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_live = new QCheckBox("Live", this);
    cb_live->setObjectName("cb_live");
    cb_difference = new QCheckBox("Difference", this);
    cb_difference->setObjectName("cb_difference");
    p_onion = new QWidget(this);
    p_onion->setObjectName("p_onion");
    rg_onion = new QButtonGroup(this);
    rg_onion->setObjectName("rg_onion");
    for (const char* caption : {"Onion", "Loop", "Diff"}) {
        auto* button = new QRadioButton(caption, p_onion);
        rg_onion->addButton(button, rg_onion->buttons().size());
    }
    auto level = [this](const char* name, const char* caption) {
        auto* button = new QRadioButton(caption, p_onion);
        button->setObjectName(name);
        return button;
    };
    lsb_ol1 = level("lsb_ol1", "1");
    lsb_ol2 = level("lsb_ol2", "2");
    lsb_ol3 = level("lsb_ol3", "3");
    lsb_ol4 = level("lsb_ol4", "4");
    lsb_ol5 = level("lsb_ol5", "5");
    lsb_olC = level("lsb_olC", "C");
    sl_play = new QSlider(Qt::Horizontal, this);
    sl_play->setObjectName("sl_play");
    tb = new QSlider(Qt::Horizontal, this);
    tb->setObjectName("tb");
    tb->setRange(0, 255);

    // The picture above, the play slider and the console below it.
    p_show = new QWidget(this);
    p_show->setObjectName("p_show");
    QPalette black = p_show->palette();
    black.setColor(QPalette::Window, Qt::black);
    p_show->setPalette(black);
    p_show->setAutoFillBackground(true);
    auto* onion = new QHBoxLayout(p_onion);
    onion->setContentsMargins(0, 0, 0, 0);
    for (QAbstractButton* button : rg_onion->buttons())
        onion->addWidget(button);
    for (QAbstractButton* button : {lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC})
        onion->addWidget(button);
    auto* console = new QHBoxLayout;
    console->addWidget(cb_live);
    console->addWidget(cb_difference);
    console->addWidget(p_onion);
    console->addWidget(tb, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(p_show, 1);
    layout->addWidget(sl_play);
    layout->addWidget(CreateTransport());
    layout->addLayout(console);
}

void Tf_windowMIX::FormResize() {}
void Tf_windowMIX::mi_liveClick() {}
void Tf_windowMIX::SelectLiveSource() {}
void Tf_windowMIX::SetButtonFaces(int, int) {}

// Source, onion, hold and transport controls; their work comes with those controls.
void Tf_windowMIX::ToggleStoredLive() {}
void Tf_windowMIX::rg_onionClick() {}
void Tf_windowMIX::b_liveClick() {}
void Tf_windowMIX::b_live2Click() {}
void Tf_windowMIX::b_live3Click() {}
void Tf_windowMIX::b_live4Click() {}
void Tf_windowMIX::b_folderClick() {}
void Tf_windowMIX::b_folder2Click() {}
void Tf_windowMIX::b_folder3Click() {}
void Tf_windowMIX::b_folder4Click() {}
void Tf_windowMIX::lsb_Hold1Click() {}
void Tf_windowMIX::lsb_Hold2Click() {}
void Tf_windowMIX::lsb_Hold3Click() {}
void Tf_windowMIX::lsb_Hold4Click() {}
void Tf_windowMIX::lsb_Hold5Click() {}
void Tf_windowMIX::lsb_HoldCClick() {}
