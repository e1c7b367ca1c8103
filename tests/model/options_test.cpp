/*
 * Checks how the options store reports changes and how the values published by the settings window
 * relate to the records kept for saving. Set publishes the window's values and Reset withdraws
 * them, while the project, program and capture records stay in the store. The changed signal
 * carries the set of groups that differ, which the tests collect in a list to compare both the
 * number of signals and their content. Each test makes its own Options object, so no shared state
 * has to be reset.
 */
#include "model/options.h"

#include <gtest/gtest.h>

namespace {

using Kind = model::Options::SourceKind;

// A change is told once; setting what is already there, or resetting nothing, tells nothing.
TEST(Options, ChangedFollowsRealChangesOnly)
{
    model::Options options;
    int told = 0;
    QObject::connect(&options, &model::Options::changed, [&] { ++told; });
    options.Reset();
    EXPECT_EQ(told, 0);
    model::OptionValues values;
    values.source = Kind::Video;
    options.Set(values);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(options.Known());
    options.Set(values);
    EXPECT_EQ(told, 1);
    // One differing field is enough to make the record a new one, so the next Set must tell again.
    values.cb_playbackFPS = "25";
    options.Set(values);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(options.Values().cb_playbackFPS, "25");
    // This time values are published, so withdrawing them is a real change, unlike the first Reset
    // above.
    options.Reset();
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(options.Known());
    EXPECT_FALSE(options.VideoSource());
    EXPECT_EQ(options.Values(), model::OptionValues{});
}

}  // namespace

namespace {

// Setting a whole record tells, in one signal, exactly the groups that differ.
TEST(Options, SetProjectTellsTheGroupsThatDiffer)
{
    using P = project_file::ProjectSettings;
    struct Case {
        const char* what;
        void (*edit)(P&);
        // The groups expected together in one signal; an empty set means that no signal may come
        // at all.
        model::OptionKeys told;
    };
    const Case cases[] = {
        {"nothing", [](P&) {}, {}},
        {"a program-wide variable", [](P& s) { s.GridStepX = 12; }, model::OptionKey::Project},
        {"a menu check", [](P& s) { s.menu.ShowGrid1 = true; }, model::OptionKey::Menu},
        {"the keyer and the FPS base",
         [](P& s) {
             s.keyer.rs_t = 3;
             s.FpsBase = 30;
         },
         model::OptionKey::Keyer | model::OptionKey::Project},
        {"a settings window value and the waveform",
         [](P& s) {
             s.properties.cb_justfile = false;
             s.waveForm.kind = project_file::WaveformKind::Vectorscope;
         },
         model::OptionKey::Properties | model::OptionKey::WaveForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object per row keeps the default record as the starting point, so just the fields
        // touched by edit can differ.
        model::Options options;
        QList<model::OptionKeys> told;
        QObject::connect(&options, &model::Options::changed, [&](model::OptionKeys keys) { told << keys; });
        P next;
        c.edit(next);
        options.SetProject(next);
        // An empty set converts to false, so the "nothing" row expects an empty list, not a list
        // holding one empty set.
        EXPECT_EQ(told, c.told ? QList<model::OptionKeys>{c.told} : QList<model::OptionKeys>{});
        EXPECT_EQ(options.Project(), next);
    }
}

// The published values are the records' values: a write through either side shows through the other.
TEST(Options, PublishedValuesAreTheRecords)
{
    model::Options options;
    model::OptionValues values;
    values.source = Kind::Folder;
    values.cb_playbackFPS = "25";
    values.rs_prevJPEGQ = 55;
    values.cb_UseMulti = true;
    values.cb_bContour = true;
    options.Set(values);
    EXPECT_EQ(options.properties().source, Kind::Folder);
    // The record keeps the rate as an index into PlaybackRates() while the published value is its
    // text, so the index is turned back into "25" for the comparison.
    EXPECT_EQ(project_file::PlaybackRates().value(options.properties().cb_playbackFPS), "25");
    EXPECT_EQ(options.Program().rs_prevJPEGQ, 55);
    EXPECT_TRUE(options.grabbing().cb_UseMulti);
    EXPECT_TRUE(options.properties().cb_bContour);

    QList<model::OptionKeys> told;
    QObject::connect(&options, &model::Options::changed, [&](model::OptionKeys keys) { told << keys; });
    project_file::ProjectSettings::Properties shown = options.properties();
    shown.cb_bContour = false;
    // An index of -1 selects no rate, and the published text must then read as empty.
    shown.cb_playbackFPS = -1;
    options.SetProperties(shown);
    EXPECT_EQ(told, QList<model::OptionKeys>{model::OptionKey::Properties});
    EXPECT_FALSE(options.Values().cb_bContour);
    EXPECT_EQ(options.Values().cb_playbackFPS, "");

    // Gone, the window's values read as none, but the records keep theirs for the next save.
    options.Reset();
    EXPECT_EQ(options.Values(), model::OptionValues{});
    EXPECT_FALSE(options.FolderSource());
    EXPECT_EQ(options.Program().rs_prevJPEGQ, 55);
}

// The capture choices read as none while no settings window publishes; the store keeps them meanwhile.
TEST(Options, CaptureChoicesOnlyWhilePublished)
{
    model::Options options;
    model::CaptureChoices choices;
    choices.cb_Preview = true;
    choices.lv_exposures = {{"Exp1", "1/60"}};
    choices.se_exposureDelay = 1.5;
    choices.CameraBinding = {1, 0, 2, 3};
    QList<model::OptionKeys> told;
    QObject::connect(&options, &model::Options::changed, [&](model::OptionKeys keys) { told << keys; });
    // Two equal calls must give one signal. It is sent although nothing is published yet, which is
    // why capture() still returns the defaults below.
    options.SetCapture(choices);
    options.SetCapture(choices);
    EXPECT_EQ(told, QList<model::OptionKeys>{model::OptionKey::Capture});
    EXPECT_EQ(options.capture(), model::CaptureChoices{});

    model::OptionValues values;
    values.source = Kind::Video;
    options.Set(values);
    // Publishing alone brings the stored choices into view; SetCapture is not called again.
    EXPECT_EQ(options.capture(), choices);
    options.Reset();
    EXPECT_EQ(options.capture(), model::CaptureChoices{});
}

}  // namespace
