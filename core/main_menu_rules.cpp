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
    {id::Undo2, XSequencer, "Undo1Click"},
    {id::Redo1, XSequencer, "Redo1Click"},
    {id::SelectAll1, XSequencer, "SelectAll1Click"},
    {id::SelectNone1, XSequencer, "ClearSelection1Click"},
    {id::SelectFrameXframes1, XSequencer, "SelectFrameXframes1Click"},
    {id::Cut1, XSequencer, "Cut1Click"},
    {id::Copy2, XSequencer, "Copy1Click"},
    {id::PasteAppend1, XSequencer, "PasteAppend1Click"},
    {id::PasteInsert2, XSequencer, "Paste1Click"},
    {id::PasteReplace2, XSequencer, "PasteReplace1Click"},
    {id::ReversedPasteAppend1, XSequencer, "ReversedPasteAppend1Click"},
    {id::ReversedPasteInsert1, XSequencer, "PasteReversed1Click"},
    {id::ReversedPasteReplace1, XSequencer, "ReversedPasteReplace1Click"},
    {id::Delete2, XSequencer, "Delete1Click"},
    {id::Split1, XSequencer, "SplitVariant"},
    {id::QuickDuplicate1, XSequencer, "SnapshotVariant"},
    {id::AddXFrames1, XSequencer, "b_addXClick"},
    {id::RemoveXFrames1, XSequencer, "b_remXClick"},
    {id::AddOneXFrametoAll1, XSequencer, "AddVFrametoAll1Click"},
    {id::RemoveOneXFramefromAll1, XSequencer, "RemoveOneVframefromAll1Click"},
    {id::XFrameEdit11, XSequencer, "lsb_Hold1Click"},
    {id::XFrameEdit21, XSequencer, "lsb_Hold2Click"},
    {id::XFrameEdit31, XSequencer, "lsb_Hold3Click"},
    {id::XFrameEdit41, XSequencer, "lsb_Hold4Click"},
    {id::XFrameEdit51, XSequencer, "lsb_Hold5Click"},
    {id::XFrameEditCustom1, XSequencer, "lsb_HoldCClick"},
    {id::UpdateThumbnails1, XSequencer, "UpdateThumbnails1Click"},
    {id::UpdateThumbnailsforUnusedFiles1, XSequencer, "UpdateThumbnailsforUnusedFiles1Click"},
    {id::MarkCurrentStateinHstory1, XSequencer, "MarkStateinHstory1Click"},
    {id::ToggleBookmark1, XSequencer, "ToggleBookmark1Click"},
    {id::ShowFilmstrip1, XSequencer, "ShowFilmstripe1Click"},
    {id::ShowHistory1, XSequencer, "ShowHistory1Click"},
    {id::FindBookmarkUp1, XSequencer, "FindBookmarkUp1Click"},
    {id::FindBookmarkDown1, XSequencer, "FindBookmarkDown1Click"},

    // Project: the hold buttons
    {id::Hold1, Mix, "lsb_Hold1Click"},
    {id::Hold2, Mix, "lsb_Hold2Click"},
    {id::Hold3, Mix, "lsb_Hold3Click"},
    {id::Hold4, Mix, "lsb_Hold4Click"},
    {id::Hold5, Mix, "lsb_Hold5Click"},
    {id::HoldC, Mix, "lsb_HoldCClick"},

    // Sequences: stepping and playback
    {id::NextFrame1, MixStep, "b_nextClick"},
    {id::PreviousFrame1, MixStep, "b_prevClick"},
    {id::NextFframeskipxframes1, SkipHeld, nullptr, &id::NextFrame1},
    {id::PreviousFframeskipxframes1, SkipHeld, nullptr, &id::PreviousFrame1},
    {id::Play1, MixPlay, "mi_playEndClick"},
    {id::PausePlay1, Mix, "mi_pauseClick"},
    {id::PlayReverse1, MixPlay, "mi_playRevClick"},
    {id::PlayLoop1, MixPlay, "mi_playLoopClick"},
    {id::PlayPingPong1, MixPlay, "mi_playPPClick"},
    {id::Play2, MixPlaySelected, "mi_playEndClick"},
    {id::PlayReverse2, MixPlaySelected, "mi_playRevClick"},
    {id::PlayLoop2, MixPlaySelected, "mi_playLoopClick"},
    {id::PlayPingPong2, MixPlaySelected, "mi_playPPClick"},
    {id::FirstFrame1, MixStep, "b_firstClick"},
    {id::LastFrame1, MixStep, "b_lastClick"},
};

}  // namespace

std::span<const ForwardedCommand> ForwardedCommands()
{
    return Commands;
}

}  // namespace mainmenu
