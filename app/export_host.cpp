#include "export/export_host.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/list_view.h"
#include "project/persistence_window.h"
#include "project/settings_window.h"

namespace {

class MainWindowExportHost final : public ExportHost {
public:
    bool Present() const override { return Form1 != nullptr; }

    // The persistence window
    bool ListHdriLayers(QStringList& list) override
    {
        if (!f_io)
            return false;
        f_io->ListHdriLayers(list);
        return true;
    }

    // The settings window
    QString FirstExposureFolder() const override
    {
        if (!f_properties || f_properties->lv_exposures->rowCount() == 0)
            return QString();
        return f_properties->lv_exposures->caption(0);
    }
};

}  // namespace

ExportHost& exportHost()
{
    static MainWindowExportHost host;
    return host;
}
