/*
 * Hands files, folders and web addresses to the desktop through QDesktopServices, after a check
 * that each is of the expected kind. The shared service behind Shell::real does this, and its web
 * requests go through WebAddress first. A failed check returns false before the desktop is asked.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {

QUrl WebAddress(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    // A path such as "/tmp/a" becomes a file URL, which has no host and fails here.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return {};
    return url;
}

namespace {
class RealShell final : public Shell {
public:
    bool openFile(const QString& path) override
    {
        if (!QFileInfo(path).isFile())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openFolder(const QString& path) override
    {
        if (!QFileInfo(path).isDir())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openUrl(const QString& url) override
    {
        const QUrl address = WebAddress(url);
        return address.isValid() && QDesktopServices::openUrl(address);
    }
};
}  // namespace

Shell& Shell::real()
{
    static RealShell service;
    return service;
}

}  // namespace platform
