// The serial remote's outgoing side: the rig commands of the hidden RS menus and "moco ready".
#include "app/main_window.h"

#include "app/forms.h"
#include "core/my_dialogs.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "project/command_table.h"
#include "project/persistence_window.h"
#include "project/settings_steps.h"

#include <QPushButton>

// Sends one named command to the rig. The name is looked up in the hotkey table, which supplies
// the bytes for the port, so what goes out is set by the table and not by the handlers below.
void TForm1::SendSerialCommand(const QString &Name, const QString &Argument)
{
    // With no settings steps, no hotkey table or a closed port the command is dropped without a
    // message, so the menu handlers can call this at any time.
    SettingsSteps* remote = settingsSteps();
    if (!remote || !f_io || f_io->lv_hotkeys.empty() || !remote->RemotePortOpen())
        return;
    // A name for which the table yields no bytes sends nothing.
    if (const auto bytes = command_table::OutgoingBytes(f_io->lv_hotkeys, Name, Argument))
        remote->WriteRemotePort(*bytes);
}

// The strings in these handlers are lookup keys, so changing one here without the table breaks its
// command.
void TForm1::GrabFinished1Click() { SendSerialCommand("Grab Finished"); }
void TForm1::Switch1toggleClick() { SendSerialCommand("Switch1"); }
void TForm1::Switch2toggleClick() { SendSerialCommand("Switch2"); }
void TForm1::Switch3toggleClick() { SendSerialCommand("Switch3"); }
void TForm1::Switch4toggleClick() { SendSerialCommand("Switch4"); }
void TForm1::Switch5toggleClick() { SendSerialCommand("Switch5"); }
void TForm1::Switch6toggleClick() { SendSerialCommand("Switch6"); }
void TForm1::Switch7toggleClick() { SendSerialCommand("Switch7"); }
void TForm1::Switch8toggleClick() { SendSerialCommand("Switch8"); }
void TForm1::Switch91Click() { SendSerialCommand("Switch9"); }
void TForm1::Switch101Click() { SendSerialCommand("Switch10"); }
void TForm1::Moco1Click() { SendSerialCommand("Moco Go Right"); }
void TForm1::MoCoGoLeft1Click() { SendSerialCommand("Moco Go Left"); }
void TForm1::Moco2Click() { SendSerialCommand("Moco Step Left Slow"); }
void TForm1::MocoStepLeftMedium1Click() { SendSerialCommand("Moco Step Left Medium"); }
void TForm1::MocoStepLeftFast1Click() { SendSerialCommand("Moco Step Left Fast"); }
// The string sets the direction, not the handler's name: this handler and the two after it send
// the Step Right commands.
void TForm1::MocoStepLeftSlow1Click() { SendSerialCommand("Moco Step Right Slow"); }
void TForm1::MocoStepLeftMedium2Click() { SendSerialCommand("Moco Step Right Medium"); }
void TForm1::MocoStepLeftFast2Click() { SendSerialCommand("Moco Step Right Fast"); }
void TForm1::SetLeftPosition1Click() { SendSerialCommand("Moco Set Left Position"); }
void TForm1::SetLeftPosition2Click() { SendSerialCommand("Moco Set Right Position"); }

void TForm1::MoCoReady1Click()
{
    // Acts only on a message box that is on screen, so a signal arriving with no question open is
    // ignored. The click below then answers the box as a user would, through the button whose
    // object name is "OK".
    if (!model::startup().MessageForm() || !model::startup().MessageForm()->isVisible())
        return;
    // The box's own loop ends once this handler returns.
    if (auto* ok = model::startup().MessageForm()->findChild<QPushButton*>("OK"))
        ok->click();
}

void TForm1::MocoReadyAlternate1Click() { MoCoReady1Click(); }
