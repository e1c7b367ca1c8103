/*
 * Proves that settings survive the trip from a project file into the running program and back. A
 * table pairs a key with its text in the file and with two small functions, one showing the value
 * where the program keeps it and one altering it there. The main test writes the file, opens it,
 * compares, alters the values, saves, compares the saved lines and opens again; two shorter tests
 * cover the capture size of a video source and values the reader has to correct. The windows, the
 * model parts and the record in f_io are shared by these steps and are not reset between opens, so
 * the order of the steps matters.
 */
#include "model/options.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/my_dialogs.h"
#include "core/project_place.h"
#include "core/text_file.h"
#include "export/export_window.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/holds.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "playback/chroma_key_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/waveform_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_file.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "timeline/xseq_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Turns the text into a type gtest prints readably when a comparison fails. A null and an empty
// QString both become "", so a missing key has to be tested for before its value goes through
// here.
std::string S(const QString& text) { return text.toStdString(); }

// Where a key's value lives in the running program, as the file writes it, and how a user changes it.
struct Place {
    // Must spell the value exactly as the file does, because the same text is compared with the
    // line read and with the line saved. It is empty for a derived value, and calling an empty
    // std::function throws, so callers test it first.
    std::function<QString()> shown;
    std::function<void()> change;  // empty: the program offers no change (the value is derived or kept)
};

QString Flag(bool on) { return on ? "1" : "0"; }

// Reads the button when called, not when the place is built, so one place serves before and after
// the change. setChecked emits toggled but not clicked, so a handler that listens for clicks does
// not take part.
Place Check(QAbstractButton* box)
{
    return {[box] { return Flag(box->isChecked()); }, [box] { box->setChecked(!box->isChecked()); }};
}
// A template because sliders and spin boxes have value, maximum and setValue but no common base
// that declares them. The cast drops any fraction.
template <typename Control>
Place Number(Control* control)
{
    // At the maximum the step goes down, since setValue would clamp a step up and leave the value
    // as it was. A control at 15 with a maximum of 60 goes to 16; one standing at 60 goes to 59.
    return {[control] { return QString::number(int(control->value())); },
            [control] { control->setValue(control->value() < control->maximum() ? control->value() + 1 : control->value() - 1); }};
}
// The change moves to the next entry and wraps round at the end: in a list of three, index 2
// becomes (2 + 1) % 3 = 0. The list needs at least two entries, as one entry would wrap onto
// itself and an empty list would divide by zero.
Place Item(QComboBox* list)
{
    return {[list] { return QString::number(list->currentIndex()); },
            [list] { list->setCurrentIndex((list->currentIndex() + 1) % list->count()); }};
}
// The menu item is looked up by its name at the time of the call, so a wrong name shows up when
// the place is used and not when the table is built.
Place Menu(const char* item)
{
    return {[item] { return Flag(Form1->MenuItem(mainmenu::FindMenuId(item).value())->isChecked()); },
            [item] { Form1->MenuItem(mainmenu::FindMenuId(item).value())->setChecked(!Form1->MenuItem(mainmenu::FindMenuId(item).value())->isChecked()); }};
}
// Holds a reference, so the variable must outlive the place. The value in changed has to differ
// from the one the file gives, or the check that the change was saved fails. A double is written
// in its short form, 300.5 as "300.5".
template <typename T>
Place Variable(T& variable, T changed)
{
    return {[&variable] { return QString::number(variable); }, [&variable, changed] { variable = changed; }};
}
Place Variable(bool& variable)
{
    return {[&variable] { return Flag(variable); }, [&variable] { variable = !variable; }};
}
// A value a model part holds: read through its accessor, changed through its setter.
template <typename Part, typename T>
Place Value(Part& part, T (Part::*get)() const, void (Part::*set)(T), T changed)
{
    // The accessor, the setter and the changed value must agree on one type T, or the template
    // does not match. Going through the setter lets whatever else it does happen too, which
    // writing to a field would bypass.
    return {[&part, get] { return QString::number((part.*get)()); }, [&part, set, changed] { (part.*set)(changed); }};
}
// Needs no changed value, since a switch has just one other state: the change reads the current
// state and sets its opposite.
template <typename Part>
Place Switch(Part& part, bool (Part::*get)() const, void (Part::*set)(bool))
{
    return {[&part, get] { return Flag((part.*get)()); }, [&part, get, set] { (part.*set)(!(part.*get)()); }};
}
// Leaves both functions empty. Such a key gets no line in the file the test writes and its value
// is not compared, but the save must still write it.
Place Derived() { return {}; }

struct KeyCase {
    QString key;
    // With a default here, the check after the open would pass even if the reader ignored the key.
    QString value;  // in the file; not the program's default
    Place place;
};

class ProjectKeys : public testkit::TwoDriveProgramFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the lines below already use the second drive's folder and a window.
        TwoDriveProgramFixture::SetUp();
        testkit::CommitProject(testkit::MakeFolder(volB.base + "ZTXProjects/Film"));
        f_gate->l_location->setText(volB.base + "ZTXProjects/");
    }
    // Opens the committed project again in the same running program, so whatever the previous open
    // or a change left in the windows and the model is still there when the reader starts.
    platform::FileResult Open()
    {
        return f_io->OpenProject(project_place::OfFolder(model::project().ProjectFolder()),
                                 model::project().ProjectFile());
    }
    void WriteProject(const QStringList& keyLines)
    {
        // The key lines go in between the fixed sections in the order given. The remaining
        // sections hold only a zero index, so the keys under test are all that varies between
        // files.
        const QStringList lines = QStringList{"[PROGRAM]", "Praxinor=2025.07", "[PROJECT]"} + keyLines
                                  + QStringList{"[SEQUENCES]", "index=0", "[BACKGROUNDS]", "index=0",
                                                "[ROTOSCOPES]", "index=0", "[AUDIOSCOPES]", "index=0",
                                                "[MARKERS]", "index=0"};
        testkit::WriteFile(model::project().ProjectFile(), (lines.join("\r\n") + "\r\n").toUtf8());
    }
    // The value after key= of the saved file; a null string when the key is missing.
    static QString Saved(const QStringList& lines, const QString& key)
    {
        // The "=" is part of the search, so "hold" finds "hold=3" and passes over "holdc=12". The
        // first match wins, whatever section it stands in. A line that ends at its "=" gives an
        // empty string that is not null, which keeps it apart from a missing key.
        for (const QString& line : lines)
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1);
        return {};
    }
};

}  // namespace

// Walks the whole table through two opens with one save between them. The changes are all made
// before that single save, so a change that disturbs another key's value is seen as well.
TEST_F(ProjectKeys, EveryKeyIsAppliedToItsControlAndTheControlIsSaved)
{
    // A reference, not a copy: places built on it must read and alter the very record that the
    // open fills and the save writes.
    project_file::ProjectSettings& record = f_io->Settings;
    std::vector<QString> folders;
    for (int n = 0; n < 4; ++n)
        folders.push_back(testkit::MakeFolder(model::project().ProjectFolder() + QString("shots%1").arg(n)));
    // The file ends a path with "|" and the record holds it without, so the bar is added for the
    // comparison. The change takes folder 3 - n, which swaps 0 with 3 and 1 with 2, so no stream
    // keeps its own folder.
    auto folderPlace = [&record](int n, const QString& changed) {
        return Place{[&record, n] { return record.WatchedFolders[size_t(n)] + '|'; },
                     [&record, n, changed] { record.WatchedFolders[size_t(n)] = changed; }};
    };
    // The file's sizes lie 16 apart, widths 640, 656, 672 and 688, and the change adds 8, giving
    // 648, 664 and so on. No stream's new width equals another's old one, so a mixed-up index
    // cannot pass unnoticed.
    auto sizePlace = [&record](int n, bool width) {
        return Place{[&record, n, width] {
                         const auto& size = record.FolderStreamSizes[size_t(n)];
                         return QString::number(width ? size.width : size.height);
                     },
                     [&record, n, width] {
                         auto& size = record.FolderStreamSizes[size_t(n)];
                         (width ? size.width : size.height) += 8;
                     }};
    };
    Tf_properties* p = f_properties;
    Tf_keyer* k = f_keyer;
    Tf_evfgain* e = f_evfgain;
    // The rows must stand in the order in which the writer writes its keys, because the two lists
    // are compared in order further down. The changes run in this order too. The lambda is called
    // at once, so that the table can be put together in loops and still be const.
    const std::vector<KeyCase> cases = [&] {
        std::vector<KeyCase> c = {
            {"name", "Film", {[] { return f_io->m_project.value(0); }, {}}},
            {"size", "15", Number(f_info->rse_infoFPS)},
            {"markers", "0", Menu("ShowMarkers1")},
            {"16_9", "2", Value(model::display(), &model::Display::SqueezeMode, &model::Display::SetSqueezeMode, 1)},
            {"cfps", "30", Value(model::options(), &model::Options::CaptureFps, &model::Options::SetCaptureFps, 25)},
            {"playfps", "7", Item(p->cb_playbackFPS)},
            {"chroma", "1", Check(k->cb_keyer)},
            {"chroma_inv", "1", Check(k->cb_invert)},
            {"chroma_bb", "1", Check(k->cb_black)},
            {"chroma_r", "17", Number(k->rs_r)},
            {"chroma_g", "33", Number(k->rs_g)},
            {"chroma_b", "65", Number(k->rs_b)},
            {"chroma_t", "80", Number(k->rs_t)},
            {"average", "1", Check(f_averager->cb_averager)},
            {"averlevel", "12", Number(f_averager->rse_averLevel)},
            {"averman", "1", Check(f_averager->cb_manualAverage)},
            {"averageshow", "1", Check(p->cb_showAver)},
            {"expdigits", "6", Number(f_expFrames->se_digits)},
            {"custmix", "100", Value(model::display(), &model::Display::MixValue, &model::Display::SetMixValue, 90)},
            {"grid_w", "20", {[] { return QString::number(model::display().GridStepX()); }, [] { model::display().SetGrid(24, model::display().GridStepY(), model::display().GridColor()); }}},
            {"grid_h", "30", {[] { return QString::number(model::display().GridStepY()); }, [] { model::display().SetGrid(model::display().GridStepX(), 24, model::display().GridColor()); }}},
            {"grid_c", "255", {[] { return QString::number(qint32(model::display().GridColor())); }, [] { model::display().SetGrid(model::display().GridStepX(), model::display().GridStepY(), 0xFF00); }}},
            {"grid_v", "1", Menu("ShowGrid1")},
            {"markers_b", "1", Menu("BoldMarkers1")},
            {"onion", "3",
             {[] { return QString::number(f_windowMIX->OnionIndex()); }, [] { f_windowMIX->SetOnionIndex(4); }}},
            {"onion_mode", "2", Item(f_onionSets->cb_osModes)},
            {"onion_opac", "30", Number(f_onionSets->rx_osOpacity)},
            {"onion_clev", "12", Value(model::display(), &model::Display::OnionCustomLevel, &model::Display::SetOnionCustomLevel, 14)},
            // The source kind is changed and saved by the settings window's own test.
            {"source", "f", {[p] { return QString(p->rb_folder->isChecked() ? "f" : p->rb_twain->isChecked() ? "t" : "v"); }, {}}},
            // Folder with live reference; the change to the plain folder mode clears the reference too.
            {"sourcemode", "4",
             {[] { return QString::number(model::captureSetup().SetupMode()); },
              [] { model::captureSetup().SetSetupMode(2); }}},
            {"audiohint", "0", Menu("ShowAudioscopeHint1")},
            {"lsyncinfo", "1", Menu("ShowLipsyncInfo1")},
            {"liveref", "1", Check(p->cb_vRef)},
            {"dvres", "2",
             {[p] { return QString::number(p->rg_dvresButtons->checkedId()); },
              [p] { p->rg_dvresButtons->button(1)->setChecked(true); }}},
        };
        // Width and height alternate stream by stream, since the writer puts gflheight0 before
        // gflwidth1.
        for (int n = 0; n < 4; ++n) {
            c.push_back({QString("gflwidth%1").arg(n), QString::number(640 + 16 * n), sizePlace(n, true)});
            c.push_back({QString("gflheight%1").arg(n), QString::number(480 + 16 * n), sizePlace(n, false)});
        }
        c.insert(c.end(), {
            {"gtwwidth", "1000", Variable(record.TwainWidth, 1100)},
            {"gtwheight", "800", Variable(record.TwainHeight, 900)},
            // With the folder source the capture size follows the folder's pictures (the video source's test).
            {"swidth", "", Derived()},
            {"sheight", "", Derived()},
            {"twain_depth", "24", Variable(record.TwainDepth, 8)},
            {"twain_dpi", "300.5", Variable(record.TwainDpi, 150.25)},
            {"folder_cnt", "2",
             Value(model::streams(), &model::CaptureStreams::FolderStreamCount,
                   &model::CaptureStreams::SetFolderStreamCount, 3)},
        });
        for (int n = 0; n < 4; ++n)
            c.push_back({QString("folder_path%1").arg(n), folders[size_t(n)] + '|', folderPlace(n, folders[size_t(3 - n)])});
        c.push_back({"refdevs_cnt", "2",
                     Value(model::streams(), &model::CaptureStreams::VideoStreamCount,
                           &model::CaptureStreams::SetVideoStreamCount, 3)});
        // The number in the name ties it to its stream, so a name that lands in the wrong slot
        // fails the comparison.
        for (int n = 0; n < 4; ++n)
            c.push_back({QString("refdev%1").arg(n), QString("Bench Cam %1").arg(n),
                         {[n] { return model::streams().VideoDeviceNames(n); },
                          [n] { model::streams().SetVideoDeviceName(n, QString("Desk Cam %1").arg(n)); }}});
        c.insert(c.end(), {
            {"folder_mode", "m",
             {[p] { return QString(p->rb_folderMove->isChecked() ? "m" : "c"); }, [p] { p->rb_folderCopy->setChecked(true); }}},
            {"folder_ignthb", "0", Check(p->cb_ignorethb)},
            {"folder_original", "0", Check(p->cb_justfile)},
            {"hold", "3", Value(model::holds(), &model::Holds::HoldFrames, &model::Holds::SetHoldFrames, 2)},
            {"holdc", "12", Value(model::holds(), &model::Holds::HoldCustomFrames, &model::Holds::SetHoldCustomFrames, 20)},
            {"maskch", "2", Value(model::display(), &model::Display::MaskChoice, &model::Display::SetMaskChoice, 1)},
            {"safearea", "0", Menu("SafeArea1")},
            {"ovl_title", "0", Check(p->cb_titlesafe)},
            {"ovl_ccross", "0", Check(p->cb_centercross)},
            {"ovl_clines", "0", Check(p->cb_centerlines)},
            {"ovl_contour", "0", Check(p->cb_bContour)},
            {"ovl_maskopac", "40", Number(p->rx_OverlayMaskOpacity)},
            {"ovl_evf", "0", Menu("EVFZoomFrame1")},
            {"draw", "0", Menu("ShowDraw1")},
            {"evfgain", "1", Check(e->cb_gain)},
            {"evfglock", "0", Check(e->cb_lock)},
            {"evfautoff", "0", Check(p->cb_useEVFaoff)},
            {"evfautofftime", "9", Number(p->rse_EVFaOff)},
            {"evfgain_br", "10", Number(e->rs_br)},
            {"evfgain_cn", "20", Number(e->rs_cn)},
            {"evfgain_st", "100", Number(e->rs_st)},
            {"evfgain_gr", "120", Number(e->rs_r)},
            {"evfgain_gg", "130", Number(e->rs_g)},
            {"evfgain_gb", "140", Number(e->rs_b)},
            {"evfgain_anagl", "1", Check(e->cb_3dAna)},
            {"evfgain_anaop", "2", Item(e->cb_AnaglOp)},
            {"evfgain_anacv", "5", Number(e->rs_anaConv)},
            {"dram_live", "0", Switch(model::playback(), &model::Playback::InstantPlaybackAddLive, &model::Playback::SetInstantPlaybackAddLive)},
            {"dram_livetime", "9", Value(model::playback(), &model::Playback::InstantPlaybackLiveTicks, &model::Playback::SetInstantPlaybackLiveTicks, 11)},
            {"dram_cgrab", "0", Switch(model::playback(), &model::Playback::InstantPlaybackAfterGrab, &model::Playback::SetInstantPlaybackAfterGrab)},
            {"dram_smth", "1", Check(f_dpSets->cb_smooth)},
            {"dram_fps", "15", Value(model::playback(), &model::Playback::InstantPlaybackFps, &model::Playback::SetInstantPlaybackFps, 12)},
            {"dram_last", "50", Value(model::playback(), &model::Playback::InstantPlaybackLastFrames, &model::Playback::SetInstantPlaybackLastFrames, 60)},
            {"dram_res", "2", Item(f_dpSets->cb_quality)},
            {"xeditcounter", "3", {[] { return QString::number(f_xseq->HoldStep); }, [] { f_xseq->SetHoldStep(4); }}},
        });
        // The preview sizes and the proxy height are derived by the reader, never read.
        for (int n = 0; n < 4; ++n) {
            // These stay in the table only because the writer writes them: the test checks that
            // they are present after the save, not what they hold.
            c.push_back({QString("gprevw%1").arg(n), "", Derived()});
            c.push_back({QString("gprevh%1").arg(n), "", Derived()});
        }
        c.insert(c.end(), {
            {"hist_r", "0", Check(f_histogram->cb_r)},
            {"hist_g", "0", Check(f_histogram->cb_g)},
            {"hist_b", "0", Check(f_histogram->cb_b)},
            {"seqf", "2", Variable(record.SequenceFormatIndex, 1)},
            {"seqcreate", "5", Value(model::sequences(), &model::Sequences::SequencesCreated, &model::Sequences::SetSequencesCreated, 6)},
            {"waveform", "vec",
             {[] { return QString(f_waveForm->rb_vs->isChecked() ? "vec" : f_waveForm->rb_rgb->isChecked() ? "rgb" : "lum"); },
              [] { f_waveForm->rb_rgb->setChecked(true); }}},
            {"origext", ".cr2", {[] { return model::folders().OriginalExtension(); }, [] { model::folders().SetOriginalExtension(".nef"); }}},
            {"roto_extonly", "1", Menu("Useexternalwindowonly1")},
            {"roto_frame", "1", Menu("useRotoFrame")},
            {"force_export", "0", Menu("ForceFolderExport1")},
            {"force_folder", "1", Menu("ForceFolderPlayback1")},
            {"rotate180", "1", Menu("Rotate1801")},
            {"fliph", "1", Menu("FlipHorizontal1")},
            {"proxyw", "1200", {[] { return QString::number(model::display().ProxyWidth()); }, [] { model::display().SetProxySize(1500, model::display().ProxyHeight()); }}},
            {"proxyh", "", Derived()},
        });
        return c;
    }();
    // Read, never written: a save keeps their lines as they were read.
    const std::vector<KeyCase> keptCases = {
        {"limitenabled", "1", {[p] { return Flag(p->cb_limitsize->isChecked()); }, {}}},
        {"widthlimit", "1000", {[] { return QString::number(model::display().WidthLimit()); }, {}}},
    };

    // The table walks every key the writer writes.
    QStringList tableKeys;
    for (const KeyCase& c : cases)
        tableKeys << c.key;
    QStringList writtenKeys;
    // Default settings will do, as only the part before the first "=" is kept.
    for (const QString& line : project_file::ProjectKeyLines(project_file::ProjectSettings{}, {"Film"}))
        writtenKeys << line.section('=', 0, 0);
    // Compares number, names and order, so a key the writer gains needs a row in the table at the
    // same place. Stopping here avoids a long list of failures that follow from a wrong table.
    ASSERT_EQ(tableKeys, writtenKeys);

    QStringList lines;
    // Keys without a shown function are left out of the file. What the program holds for them
    // after the open was therefore worked out and not read.
    for (const auto* table : {&cases, &keptCases})
        for (const KeyCase& c : *table)
            if (c.place.shown)
                lines << c.key + '=' + c.value;
    WriteProject(lines);
    ASSERT_TRUE(Open());
    for (const auto* table : {&cases, &keptCases})
        for (const KeyCase& c : *table) {
            SCOPED_TRACE(S(c.key));
            if (c.place.shown) {
                EXPECT_EQ(S(c.place.shown()), S(c.value)) << "applied on open";
            }
        }
    EXPECT_FALSE(f_grid->cb_lock->isChecked()) << "the steps differ";
    // The table checks this level in the model only; the spin box has to follow it.
    EXPECT_EQ(f_onionSets->rse_onionCL->value(), 12);
    // The file has proxyw=1200 and no proxyh line, so 800 comes from the reader, in the ratio 3 to
    // 2.
    EXPECT_EQ(model::display().ProxyHeight(), 800);

    // Only the written keys are changed. The kept ones stay as opened, so that their lines can be
    // looked for unaltered in the saved file.
    for (const KeyCase& c : cases)
        if (c.place.change)
            c.place.change();
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList saved = text_file::Read(model::project().ProjectFile()).lines;
    std::vector<QString> changed;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(S(c.key));
        const QString value = Saved(saved, c.key);
        // Must come before the comparisons, in which a missing key would look like an empty value.
        ASSERT_FALSE(value.isNull()) << "written";
        if (c.place.shown) {
            // Compares with what the program shows now and not with the value the change asked
            // for, so a value that a control adjusted, or that another change moved, still counts
            // as long as the file agrees.
            EXPECT_EQ(S(value), S(c.place.shown())) << "the control's value is saved";
        }
        // Without this, a change that had no effect would pass, because the old value would be
        // compared with itself.
        if (c.place.change) {
            EXPECT_NE(S(value), S(c.value)) << "the change is saved";
        }
        // Added for derived keys as well, so that index i means the same key here and in the table
        // when the file is read again.
        changed.push_back(value);
    }
    // Looks for the whole line, so both the key and its text must have come through the save
    // untouched.
    for (const KeyCase& c : keptCases)
        EXPECT_TRUE(saved.contains(c.key + '=' + c.value)) << S(c.key);
    // The change set the proxy width to 1500 but passed the old height along, so the save still
    // writes 800 and only the next open brings the two into line.
    EXPECT_EQ(S(Saved(saved, "proxyh")), "800") << "derived at the next read";

    // This time the reader works on lines the writer made, not on lines put together by the test.
    ASSERT_TRUE(Open());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(S(cases[i].key));
        if (cases[i].place.shown) {
            EXPECT_EQ(S(cases[i].place.shown()), S(changed[i])) << "read again";
        }
    }
    for (const KeyCase& c : keptCases)
        EXPECT_EQ(S(c.place.shown()), S(c.value)) << S(c.key);
    // Worked out from the saved width of 1500 at the same 3 to 2; the saved proxyh=800 is not
    // taken over.
    EXPECT_EQ(model::display().ProxyHeight(), 1000);
    // The two grid changes took the steps from 20 by 30 to 24 by 24, and the lock box follows from
    // their being equal.
    EXPECT_TRUE(f_grid->cb_lock->isChecked()) << "equal steps";
}

// Covers swidth and sheight, which the table can only check for presence because its source is a
// folder. With source=v the size in the file is the one applied.
TEST_F(ProjectKeys, TheCaptureSizeOfAVideoSourceIsReadAndSaved)
{
    WriteProject({"name=Film", "size=25", "source=v", "swidth=1280", "sheight=720"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(model::display().CaptureWidth(), 1280);
    EXPECT_EQ(model::display().CaptureHeight(), 720);
    // Both numbers differ from those in the file, so a save that kept either old value would fail.
    model::display().SetCaptureSize(1024, 768);
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList saved = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_EQ(S(Saved(saved, "swidth")), "1024");
    EXPECT_EQ(S(Saved(saved, "sheight")), "768");
    ASSERT_TRUE(Open());
    EXPECT_EQ(model::display().CaptureWidth(), 1024);
    EXPECT_EQ(model::display().CaptureHeight(), 768);
}

// Foreign values take what the reader makes of them, the control shows that, and that is what is saved.
TEST_F(ProjectKeys, ForeignValuesAreClampedOrDefaultedAndTheControlShowsWhatWasApplied)
{
    // One row holds the foreign line, the key it belongs to, and the text expected both in the
    // control and in the saved file.
    struct Case {
        const char* line;
        const char* key;
        std::function<QString()> shown;
        const char* applied;
    };
    // In order: a value the reader refuses keeps what the previous project left.
    const std::vector<Case> cases = {
        {"chroma_r=999", "chroma_r", [] { return QString::number(f_keyer->rs_r->value()); }, "255"},
        {"chroma_t=-5", "chroma_t", [] { return QString::number(f_keyer->rs_t->value()); }, "0"},
        {"averlevel=500", "averlevel", [] { return QString::number(f_averager->rse_averLevel->value()); }, "99"},
        {"onion_mode=99", "onion_mode", [] { return QString::number(f_onionSets->cb_osModes->currentIndex()); }, "0"},
        {"onion_mode=-3", "onion_mode", [] { return QString::number(f_onionSets->cb_osModes->currentIndex()); }, "0"},
        {"onion_opac=abc", "onion_opac", [] { return QString::number(f_onionSets->rx_osOpacity->value()); }, "50"},
        {"onion_opac=250", "onion_opac", [] { return QString::number(f_onionSets->rx_osOpacity->value()); }, "100"},
        {"onion=9", "onion", [] { return QString::number(f_windowMIX->OnionIndex()); }, "0"},
        {"dram_res=7", "dram_res", [] { return QString::number(f_dpSets->cb_quality->currentIndex()); }, "0"},
        {"dram_smth=", "dram_smth", [] { return Flag(f_dpSets->cb_smooth->isChecked()); }, "0"},
        {"hist_g=yes", "hist_g", [] { return Flag(f_histogram->cb_g->isChecked()); }, "0"},
        {"waveform=xyz", "waveform", [] { return QString(f_waveForm->rb_yw->isChecked() ? "lum" : "other"); }, "lum"},
        {"evfgain_br=x1", "evfgain_br", [] { return QString::number(f_evfgain->rs_br->value()); }, "0"},
        {"evfgain_st=900", "evfgain_st", [] { return QString::number(f_evfgain->rs_st->value()); }, "255"},
        {"expdigits=1", "expdigits", [] { return QString::number(f_expFrames->se_digits->value()); }, "3"},
    };
    // The rows share one running program, so their order is part of the test. If onion_opac=250
    // stood before onion_opac=abc, the refused text would find 100 left behind and not 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A whole file as the writer makes it, the one line replaced: the forward searches find their keys.
        QStringList lines = project_file::ProjectKeyLines(project_file::ProjectSettings{}, {"Film"});
        // With the "=" the search for "onion" replaces its own line and leaves onion_mode and
        // onion_opac alone.
        const QString key = QString(c.key) + '=';
        for (QString& line : lines)
            if (line.startsWith(key))
                line = c.line;
        WriteProject(lines);
        // A value that is no number ends its group before keys the file holds: the user opens it all the same.
        myDialogs::Responder().SetAnswer(
            "The project file " + model::project().ProjectFile() + " could not be read whole", myDialogs::mbYes);
        // The answer is registered beforehand because the question comes up while the open is
        // running.
        ASSERT_TRUE(Open());
        EXPECT_EQ(S(c.shown()), c.applied);
        ASSERT_TRUE(f_io->SaveProject());
        // The save must write the corrected value and not the foreign text: chroma_r=999 shows as
        // 255 and is saved as chroma_r=255, and expdigits=1 comes back as 3.
        EXPECT_EQ(S(Saved(text_file::Read(model::project().ProjectFile()).lines, c.key)), c.applied);
    }
}
