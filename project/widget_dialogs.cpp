/*
 * Carries out the user dialog interface with message boxes and the progress window. A progress run
 * is ProgressBegin, then ProgressStep, then ProgressEnd; without a window these calls do nothing.
 */
#include "project/widget_dialogs.h"

#include "core/flat_progress_bar.h"
#include "core/my_dialogs.h"
#include "project/progress_window.h"

#include <QLabel>

int WidgetDialogs::Ask(const QString& text, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons)
{
    return myDialogs::MessageDlg(text, kind, buttons, 0);
}

void WidgetDialogs::Inform(const QString& text, myDialogs::TMsgDlgType kind)
{
    myDialogs::MessageDlg(text, kind, myDialogs::mbOKOnly, 0);
}

void WidgetDialogs::ProgressBegin(const QString& action, const QString& info, int max)
{
    Tf_openPrj* window = progressWindow_;
    // The QPointer turns null when the window is destroyed, so this also covers a window that has
    // gone since construction.
    if (!window)
        return;
    window->l_barinfo->setText(action);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
    // A maximum of zero or less becomes 1, so the bar has a range.
    window->pb_open->SetMax(max <= 0 ? 1 : max);
    window->pb_open->SetPosition(0);
    window->l_info->setText(info);
    // repaint draws at once, without waiting for the event loop, which a long task may be holding
    // up.
    window->repaint();
}

void WidgetDialogs::ProgressStep(int position)
{
    if (Tf_openPrj* window = progressWindow_) {
        window->pb_open->SetPosition(position);
        window->pb_open->repaint();
    }
}

void WidgetDialogs::ProgressEnd()
{
    if (Tf_openPrj* window = progressWindow_)
        window->close();
}
