#pragma once

#include "core/dialog_responder.h"

#include <QString>

namespace userio {

// How a step talks to the person at the program: a question, a message, the progress of long work. The
// windows give one that shows boxes and the progress window; tests give one that answers from a script.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A box with these buttons; the result of the button pressed (myDialogs::mrYes, mrCancel, ...).
    virtual int Ask(const QString& text, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons) = 0;
    // A message the person only acknowledges.
    virtual void Inform(const QString& text, myDialogs::TMsgDlgType kind = myDialogs::mtInformation) = 0;

    // Long work: what is being done and the last step's number, each step reached, and the end.
    virtual void ProgressBegin(const QString& action, const QString& info, int max) = 0;
    virtual void ProgressStep(int position) = 0;
    virtual void ProgressEnd() = 0;
};

}  // namespace userio
