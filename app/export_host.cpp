#include "export/export_host.h"

#include "app/forms.h"
#include "app/main_window.h"

namespace {

class MainWindowExportHost final : public ExportHost {
public:
    bool Present() const override { return Form1 != nullptr; }
    void PauseLiveSource() override
    {
        if (Form1)
            Form1->PauseLiveSource();
    }
    void ResumeLiveSource() override
    {
        if (Form1)
            Form1->ResumeLiveSource();
    }
};

}  // namespace

ExportHost& exportHost()
{
    static MainWindowExportHost host;
    return host;
}
