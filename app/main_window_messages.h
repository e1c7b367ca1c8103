#pragma once

// The main window's message boxes, and the check its sequence commands share.
#include "core/my_dialogs.h"
#include "model/frame_list.h"
#include "model/program_state.h"
#include "model/startup.h"

namespace mainwindow {

inline void Inform(const QString& text)
{
    myDialogs::MessageDlgWithForm(text, myDialogs::mtInformation, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
}
inline void Fail(const QString& text)
{
    myDialogs::MessageDlgWithForm(text, myDialogs::mtError, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
}
inline bool Confirm(const QString& text)
{
    return myDialogs::MessageDlgWithForm(text, myDialogs::mtConfirmation, myDialogs::mbYesNo, model::PublishMessageForm,
                                         0) == myDialogs::mrYes;
}

// The current sequence has grabbed frames and a frame list; otherwise says which is missing.
inline bool SequenceHasFrames()
{
    if (model::frames().SequenceFrameCount() == 0) {
        Inform("No active (or empty) sequence.");
        return false;
    }
    if (model::frames().FrameListCount() == 0) {
        Inform("Empty sequence.");
        return false;
    }
    return true;
}

}  // namespace mainwindow
