#include "platform/paths.h"

#include <gtest/gtest.h>

TEST(Paths, WithSlashEndsACleanFolderInOneSlash)
{
    struct Case {
        const char *folder, *expected;
    };
    const Case cases[] = {
        {"/p", "/p/"},
        {"/p/", "/p/"},
        {"/", "/"},
        {"", ""},  // no folder stays no folder
        {"/p//q", "/p/q/"},
        {"/p/./q/../r", "/p/r/"},
        {"p/q", "p/q/"},
        {"/p/sky [1]", "/p/sky [1]/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WithSlash(c.folder), c.expected) << c.folder;
}
