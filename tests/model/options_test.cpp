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
    values.cb_playbackFPS = "25";
    options.Set(values);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(options.Values().cb_playbackFPS, "25");
    options.Reset();
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(options.Known());
    EXPECT_FALSE(options.VideoSource());
    EXPECT_EQ(options.Values(), model::OptionValues{});
}

}  // namespace
