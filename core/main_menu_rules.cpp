/*
 * Works out the texts and codes that the main menu shows or passes on, with functions that keep no
 * state. Accelerator marks can be removed or doubled, and the lookup of an alternate item's base
 * reuses the removal.
 */
#include "core/main_menu_rules.h"

#include "core/talmo_str.h"

#include <zlib.h>

namespace mainmenu {

QString StripAccelerators(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A pair uses up both characters, so "&&&" gives one "&" and the leftover mark is dropped.
        if (caption[i] != u'&')
            shown += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            shown += caption[++i];
    }
    return shown;
}

QString EscapeAccelerators(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

QString AlternateBase(const QString& caption)
{
    static const QString ending = QStringLiteral(" Alternate");
    // A caption that is only the ending has no base.
    if (!caption.endsWith(ending) || caption.size() == ending.size())
        return {};
    return StripAccelerators(caption.chopped(ending.size()));
}

QString TitleText(const QString& projectName, const QString& user)
{
    return "Zoetrix - " + projectName + "     (user: " + user + ")";
}

QString InstallationCode(const QByteArray& machineId)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(machineId.constData()), uInt(machineId.size()));
    // Padding to eight digits keeps leading zeros: a checksum of 0x1A2B gives "00001A2B".
    return QStringLiteral("%1").arg(quint32(crc), 8, 16, QLatin1Char('0')).toUpper();
}

QString UpdateCheckAddress(const QString& page, const QString& installationCode)
{
    return page + "?ver=" + ProgramVersion + "&build=" + talmo_str::RightStr(BuildLabel, 6) + "&type=" +
           installationCode;
}

}  // namespace mainmenu
