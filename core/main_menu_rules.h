#pragma once

#include "core/main_menu_ids.h"

#include <QByteArray>
#include <QString>

// What the main menu's own commands decide, on plain values.
namespace mainmenu {

// A caption as shown: each lone "&" (the accelerator mark) dropped, "&&" shown as one "&".
QString StripAccelerators(const QString& caption);
// A text shown as it is in a caption: every "&" doubled.
QString EscapeAccelerators(const QString& text);
// For a caption ending in " Alternate", the shown caption of the item whose command it runs ("&Grab Frame
// Alternate" gives "Grab Frame"); empty for any other caption.
QString AlternateBase(const QString& caption);

// "Zoetrix - " + project + "     (user: " + user + ")".
QString TitleText(const QString& projectName, const QString& user);

inline const QString ProgramVersion = QStringLiteral("2025.07");
inline const QString BuildLabel = QStringLiteral("Build: 250706");
// Eight upper-case hexadecimal digits that stay the same for the same machine identity.
QString InstallationCode(const QByteArray& machineId);
// page + "?ver=2025.07&build=250706&type=" + code.
QString UpdateCheckAddress(const QString& page, const QString& installationCode);

}  // namespace mainmenu
