#pragma once

#include <QString>

// The program's web addresses. They are settings (group "Web" of the registry file), so that a site move
// needs no new build; the defaults stand when nothing is set.
namespace web_addresses {

inline const QString DefaultWebSite = QStringLiteral("https://zoetrix.example.org/");
inline const QString DefaultUpdateCheckPage = QStringLiteral("https://zoetrix.example.org/version.php");

// The maker's web site: the caption and target of the Help menu's address item.
QString WebSite(const QString& registryFile);
// The version-check page, without query.
QString UpdateCheckPage(const QString& registryFile);

}  // namespace web_addresses
