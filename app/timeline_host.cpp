#include "timeline/timeline_host.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "app/main_window.h"

namespace {

class MainWindowTimelineHost final : public TimelineHost {
public:
    bool Present() const override { return Form1 != nullptr; }
    void DetachMenuShortcuts() override
    {
        if (Form1)
            Form1->DetachMenuShortcuts();
    }
    void ApplyMenuShortcuts() override
    {
        if (Form1)
            Form1->ApplyMenuShortcuts();
    }
    void t_Grabber2Timer() override
    {
        if (Form1)
            Form1->t_Grabber2Timer();
    }
    void RefreshFrameList(bool setCurrent) override
    {
        if (Form1)
            Form1->RefreshFrameList(setCurrent);
    }
    void ShowLastFrameOrBlank() override
    {
        if (Form1)
            Form1->ShowLastFrameOrBlank();
    }
    void SwitchtoXSequencerEditModeClick() override
    {
        if (Form1)
            Form1->SwitchtoXSequencerEditModeClick();
    }
    bool BlankShown() const override { return f_blank && f_blank->isVisible(); }
};

}  // namespace

TimelineHost& timelineHost()
{
    static MainWindowTimelineHost host;
    return host;
}
