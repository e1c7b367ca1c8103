#include "timeline/xseq_window.h"

#include <gtest/gtest.h>

TEST(XSequencer, NoOperationRunsAtCreation)
{
    Tf_xseq window;
    EXPECT_EQ(window.objectName(), "f_xseq");
    EXPECT_FALSE(window.ActionRunning);
}
