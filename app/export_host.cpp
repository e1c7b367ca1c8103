#include "export/export_host.h"

#include "app/forms.h"
#include "app/main_window.h"

namespace {

class MainWindowExportHost final : public ExportHost {
public:
    bool Present() const override { return Form1 != nullptr; }
};

}  // namespace

ExportHost& exportHost()
{
    static MainWindowExportHost host;
    return host;
}
