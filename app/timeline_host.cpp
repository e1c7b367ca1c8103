#include "timeline/timeline_host.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "app/main_window.h"

namespace {

class MainWindowTimelineHost final : public TimelineHost {
public:
    bool Present() const override { return Form1 != nullptr; }
    void DetachMenuShortcuts() override { ForwardToForm1(&TForm1::DetachMenuShortcuts); }
    void ApplyMenuShortcuts() override { ForwardToForm1(&TForm1::ApplyMenuShortcuts); }
    void t_Grabber2Timer() override { ForwardToForm1(&TForm1::t_Grabber2Timer); }
    void RefreshFrameList(bool setCurrent) override { ForwardToForm1(&TForm1::RefreshFrameList, setCurrent); }
    void ShowLastFrameOrBlank() override { ForwardToForm1(&TForm1::ShowLastFrameOrBlank); }
    void SwitchtoXSequencerEditModeClick() override { ForwardToForm1(&TForm1::SwitchtoXSequencerEditModeClick); }
    bool BlankShown() const override { return f_blank && f_blank->isVisible(); }
};

}  // namespace

TimelineHost& timelineHost()
{
    static MainWindowTimelineHost host;
    return host;
}
