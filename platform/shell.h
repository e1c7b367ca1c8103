#pragma once

#include "platform/replaceable.h"

#include <QString>
#include <QUrl>

namespace platform {

// The address a web request opens: a bare "www.site" becomes http; anything but an http or https
// address (a local file, a script scheme) gives an invalid URL, so that a changed setting cannot make the
// shell run a program.
QUrl WebAddress(const QString& address);

// The desktop's "open" of files, folders and web addresses. Each fails silently: false, and no message.
class Shell : public Replaceable<Shell> {
public:
    // Opens an existing file in the desktop's viewer for its type.
    virtual bool openFile(const QString& path) = 0;
    // Opens an existing folder in the desktop's file manager.
    virtual bool openFolder(const QString& path) = 0;
    // Opens a web address (see WebAddress) in the default browser.
    virtual bool openUrl(const QString& url) = 0;
    static Shell& real();
};

}  // namespace platform
