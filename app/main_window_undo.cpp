// The undo log of the project window's removals: Undo replays the last line and drops it.
#include "app/main_window.h"

#include "app/forms.h"
#include "core/my_dialogs.h"
#include "core/program_state.h"
#include "playback/mix_window.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "project/project_window_markers.h"
#include "project/side_files.h"
#include "timeline/markers.h"

namespace {

bool Checked(TForm1* form, mainmenu::MenuId name)
{
    const TMenuItem* item = form->MenuItem(name);
    return item && item->isChecked();
}

void History(const char* line)
{
    if (f_prjHistory)
        f_prjHistory->AddEntry(QString::fromLatin1(line));
}

}  // namespace

void TForm1::Undo1Click()
{
    if (m_undo.isEmpty() || !f_io)
        return;
    const QString line = m_undo.last();
    const auto payload = [&line](const QString& tag) { return line.mid(line.indexOf(tag) + tag.size()); };
    // The kinds are looked for in this order; a payload may hold another tag's text.
    if (line.contains("[SEQUENCE]=")) {
        f_io->ReadSequenceLine(payload("[SEQUENCE]="));
        f_io->SaveProject();
        Sequences1Click();
        History("Undo sequence remove");
    } else if (line.contains("[BACKGROUND]=")) {
        f_io->ReadBackgroundLine(payload("[BACKGROUND]="));
        f_io->SaveProject();
        Backgrounds1Click();
        History("Undo background remove");
    } else if (line.contains("[ROTOSCOPE]=")) {
        f_io->ReadRotoscopeLine(payload("[ROTOSCOPE]="));
        f_io->SaveProject();
        Rotoscope1Click();
        History("Undo rotoscope remove");
    } else if (line.contains("[MARKER]=")) {
        if (myDialogs::MessageDlgWithForm("Undelete marker(s)? ", myDialogs::mtConfirmation, myDialogs::mbYesNo,
                                          MessageForm, 0) != myDialogs::mrYes)
            return;
        for (const QString& markerLine : marker_rows::UndoMarkerLines(payload("[MARKER]="))) {
            TMarker marker;
            if (side_files::ParseMarkerLine(markerLine, marker)) {
                f_io->AddMarker(marker);
                ++MarkerCount;
            }
        }
        History("Undelete marker(s)");
        if (Checked(this, mainmenu::id::ShowMarkers1) && f_windowMIX && ::Markers) {
            if (Checked(this, mainmenu::id::BoldMarkers1))
                ::Markers->DrawAllBold(f_windowMIX->fi_show, true);
            else
                ::Markers->DrawAll(f_windowMIX->fi_show);
            f_windowMIX->update();
        }
        f_io->StoreMarkers();
    }
    CurrentSequence.count = SequenceFrameCount;
    if (f_project)
        f_project->ShowSequenceInfo(CurrentSequence);
    m_undo.removeLast();
    if (m_undo.isEmpty())
        if (TMenuItem* undo = MenuItem(mainmenu::id::Undo1))
            undo->setEnabled(false);
}
