#include "app/main_window.h"

#include "app/forms.h"
#include "core/program_state.h"
#include "playback/mix_window.h"
#include "timeline/markers.h"

void TForm1::CreateMarkers()
{
    // One list for the whole run; a program made again (tests) starts from an empty one.
    static Tmarkers list;
    list = Tmarkers();
    ::Markers = &list;
}

void TForm1::ShowMarkers1Click()
{
    if (TMenuItem* item = MenuItem(mainmenu::id::ShowMarkers1))
        item->setChecked(!item->isChecked());
    if (f_windowMIX && (SequenceFrameCount > 0 || AppMode == 2)) {
        OnionLevel = f_windowMIX->OnionIndex() + 1;
        BuildOnionPicture(fi_shot, lb_files, 1, CurrentFrame);
    }
    // A running live picture renders with the next frame anyway.
    if (!(LiveStreamRunning && LiveSourceOn))
        t_Grabber2Timer();
}
