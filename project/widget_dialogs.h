#pragma once

#include "core/user_dialogs.h"

#include <QPointer>

class Tf_openPrj;

// Questions and messages as the program's boxes, progress in the progress window (when there is one).
class WidgetDialogs : public userio::UserDialogs {
public:
    explicit WidgetDialogs(Tf_openPrj* progressWindow) : progressWindow_(progressWindow) {}

    int Ask(const QString& text, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons) override;
    void Inform(const QString& text, myDialogs::TMsgDlgType kind = myDialogs::mtInformation) override;
    void ProgressBegin(const QString& action, const QString& info, int max) override;
    void ProgressStep(int position) override;
    void ProgressEnd() override;

private:
    QPointer<Tf_openPrj> progressWindow_;
};
