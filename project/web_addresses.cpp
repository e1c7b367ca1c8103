/*
 * Reads each address from the INI file on every call, so a changed setting takes effect without a
 * restart, and falls back to the built-in default.
 */
#include "project/web_addresses.h"

#include <QSettings>

namespace web_addresses {

namespace {
QString Setting(const QString& registryFile, const char* key, const QString& fallback)
{
    QSettings store(registryFile, QSettings::IniFormat);
    const QString value = store.value(QStringLiteral("Web/") + key).toString().trimmed();
    // The value was trimmed, so a key holding only blanks counts as unset.
    return value.isEmpty() ? fallback : value;
}
}  // namespace

QString WebSite(const QString& registryFile)
{
    return Setting(registryFile, "WebSite", DefaultWebSite);
}

QString UpdateCheckPage(const QString& registryFile)
{
    return Setting(registryFile, "UpdateCheckPage", DefaultUpdateCheckPage);
}

}  // namespace web_addresses
