#include "core/main_menu_rules.h"

#include "core/talmo_str.h"

#include <zlib.h>

namespace mainmenu {

QString StripAccelerators(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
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
    return QStringLiteral("%1").arg(quint32(crc), 8, 16, QLatin1Char('0')).toUpper();
}

QString UpdateCheckAddress(const QString& page, const QString& installationCode)
{
    return page + "?ver=" + ProgramVersion + "&build=" + talmo_str::RightStr(BuildLabel, 6) + "&type=" +
           installationCode;
}

namespace {

using enum Forward;

const ForwardedCommand Commands[] = {
    // Edit X-Sequencer
    {"Undo2", XSequencer, "Undo1Click"},
    {"Redo1", XSequencer, "Redo1Click"},
    {"SelectAll1", XSequencer, "SelectAll1Click"},
    {"SelectNone1", XSequencer, "ClearSelection1Click"},
    {"SelectFrameXframes1", XSequencer, "SelectFrameXframes1Click"},
    {"Cut1", XSequencer, "Cut1Click"},
    {"Copy2", XSequencer, "Copy1Click"},
    {"PasteAppend1", XSequencer, "PasteAppend1Click"},
    {"PasteInsert2", XSequencer, "Paste1Click"},
    {"PasteReplace2", XSequencer, "PasteReplace1Click"},
    {"ReversedPasteAppend1", XSequencer, "ReversedPasteAppend1Click"},
    {"ReversedPasteInsert1", XSequencer, "PasteReversed1Click"},
    {"ReversedPasteReplace1", XSequencer, "ReversedPasteReplace1Click"},
    {"Delete2", XSequencer, "Delete1Click"},
    {"Split1", XSequencer, "SplitVariant"},
    {"QuickDuplicate1", XSequencer, "SnapshotVariant"},
    {"AddXFrames1", XSequencer, "b_addXClick"},
    {"RemoveXFrames1", XSequencer, "b_remXClick"},
    {"AddOneXFrametoAll1", XSequencer, "AddVFrametoAll1Click"},
    {"RemoveOneXFramefromAll1", XSequencer, "RemoveOneVframefromAll1Click"},
    {"XFrameEdit11", XSequencer, "lsb_Hold1Click"},
    {"XFrameEdit21", XSequencer, "lsb_Hold2Click"},
    {"XFrameEdit31", XSequencer, "lsb_Hold3Click"},
    {"XFrameEdit41", XSequencer, "lsb_Hold4Click"},
    {"XFrameEdit51", XSequencer, "lsb_Hold5Click"},
    {"XFrameEditCustom1", XSequencer, "lsb_HoldCClick"},
    {"UpdateThumbnails1", XSequencer, "UpdateThumbnails1Click"},
    {"UpdateThumbnailsforUnusedFiles1", XSequencer, "UpdateThumbnailsforUnusedFiles1Click"},
    {"MarkCurrentStateinHstory1", XSequencer, "MarkStateinHstory1Click"},
    {"ToggleBookmark1", XSequencer, "ToggleBookmark1Click"},
    {"ShowFilmstrip1", XSequencer, "ShowFilmstripe1Click"},
    {"ShowHistory1", XSequencer, "ShowHistory1Click"},
    {"FindBookmarkUp1", XSequencer, "FindBookmarkUp1Click"},
    {"FindBookmarkDown1", XSequencer, "FindBookmarkDown1Click"},

    // Project: the hold buttons
    {"Hold1", Mix, "lsb_Hold1Click"},
    {"Hold2", Mix, "lsb_Hold2Click"},
    {"Hold3", Mix, "lsb_Hold3Click"},
    {"Hold4", Mix, "lsb_Hold4Click"},
    {"Hold5", Mix, "lsb_Hold5Click"},
    {"HoldC", Mix, "lsb_HoldCClick"},

    // Sequences: stepping and playback
    {"NextFrame1", MixStep, "b_nextClick"},
    {"PreviousFrame1", MixStep, "b_prevClick"},
    {"NextFframeskipxframes1", SkipHeld, "NextFrame1"},
    {"PreviousFframeskipxframes1", SkipHeld, "PreviousFrame1"},
    {"Play1", MixPlay, "mi_playEndClick"},
    {"PausePlay1", Mix, "mi_pauseClick"},
    {"PlayReverse1", MixPlay, "mi_playRevClick"},
    {"PlayLoop1", MixPlay, "mi_playLoopClick"},
    {"PlayPingPong1", MixPlay, "mi_playPPClick"},
    {"Play2", MixPlaySelected, "mi_playEndClick"},
    {"PlayReverse2", MixPlaySelected, "mi_playRevClick"},
    {"PlayLoop2", MixPlaySelected, "mi_playLoopClick"},
    {"PlayPingPong2", MixPlaySelected, "mi_playPPClick"},
    {"FirstFrame1", MixStep, "b_firstClick"},
    {"LastFrame1", MixStep, "b_lastClick"},
};

}  // namespace

std::span<const ForwardedCommand> ForwardedCommands()
{
    return Commands;
}

}  // namespace mainmenu
