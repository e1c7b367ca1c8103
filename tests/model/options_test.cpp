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
    options.Set(Kind::Video, false);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(options.Known());
    options.Set(Kind::Video, false);
    EXPECT_EQ(told, 1);
    options.Set(Kind::Video, true);
    EXPECT_EQ(told, 2);
    options.Reset();
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(options.Known());
    EXPECT_FALSE(options.VideoSource());
    EXPECT_FALSE(options.LiveReference());
}

}  // namespace
