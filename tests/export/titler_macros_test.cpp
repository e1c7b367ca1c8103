/*
 * Fills one set of export facts, has MakeTitler turn it into a title, and compares the title's
 * fields with the expected texts in a single table.
 */
#include "export/titler_macros.h"

#include <gtest/gtest.h>

namespace {

TEST(TitlerMacros, EveryFieldFromTheExport)
{
    titlermacros::ExportFacts f;
    f.framesToExport = "48";
    f.frameCount = 48;
    // 48 frames at 24 a second last 2 seconds, hence the duration 00:00:02:00. The export's rate
    // of 25 only fills its own field; counted with it, the duration would be 00:00:01:23.
    f.projectFps = 24;
    f.aspectW = "16";
    f.aspectH = "9";
    f.width = "1920";
    f.height = "1080";
    f.audioFile = "song.wav";
    f.audioFolder = "/p/Audio/";
    f.codec = "Uncompressed";
    f.format = "AVI";
    f.rate = "25";
    f.projectName = "Demo";
    f.projectFolder = "/p/";
    f.sequenceName = "Shot 1";
    f.sequenceFolder = "/p/Shot 1/";
    f.source = "Folder (F1)";
    f.stream = "HQ 1920x1080";
    f.from = 3;
    f.to = 50;
    f.step = 1;
    f.user = "Default";
    f.binName = "Initial";
    f.variantName = "B";
    // One-digit parts show the padding: day 7 becomes 07 and the time 09:05:02.
    f.now = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2));
    const TTitler t = titlermacros::MakeTitler(f);
    const std::pair<QString, QString> fields[] = {
        {t.amt, "48"}, {t.asp, "16:9"}, {t.aud, "song.wav"}, {t.aup, "/p/Audio/"}, {t.cdc, "Uncompressed"},
        {t.dat, "2026-Mar-07"}, {t.dur, "00:00:02:00"}, {t.end, "50"}, {t.for_, "AVI"}, {t.prj, "Demo"},
        {t.prp, "/p/"}, {t.rat, "25"}, {t.seq, "Shot 1"}, {t.sep, "/p/Shot 1/"}, {t.src, "Folder (F1)"},
        {t.ssz, ""}, {t.sta, "3"}, {t.stm, "HQ 1920x1080"}, {t.stp, "1"}, {t.tim, "09:05:02"},
        {t.tsz, "1920x1080"}, {t.usr, "Default"}, {t.var, "Initial / B"},
    };
    for (const auto& [got, want] : fields)
        EXPECT_EQ(got, want);
}

}  // namespace
