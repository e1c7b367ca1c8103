/*
 * Checks the text rules for paths: stored backslashes become slashes, paths are joined and split
 * at slashes, and a path is moved under another location. Exact strings are compared, so a lost or
 * doubled slash fails.
 */
#include "core/path_codec.h"

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it stays in QString's namespace, the
// global one.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace path_codec;

TEST(PathCodec, StoredBackslashesBecomeSlashes)
{
    EXPECT_EQ(FromStored("D:\\prj\\shot_seq\\shot_0007.JPG"), "D:/prj/shot_seq/shot_0007.JPG");
    EXPECT_EQ(FromStored("/already/fine"), "/already/fine");
}

TEST(PathCodec, JoinSplitAndParent)
{
    struct Case {
        const char *a, *b, *joined;
    };
    // One slash ends up between the parts whether neither, one or both bring it; an empty first
    // part adds none.
    for (const Case& c : {Case{"/p", "a.jpg", "/p/a.jpg"}, Case{"/p/", "a.jpg", "/p/a.jpg"},
                          Case{"/p/", "/a.jpg", "/p/a.jpg"}, Case{"", "a.jpg", "a.jpg"}})
        EXPECT_EQ(Join(c.a, c.b), c.joined) << c.a << "+" << c.b;

    EXPECT_EQ(FileName("/p/q/a.jpg"), "a.jpg");
    EXPECT_EQ(FileName("a.jpg"), "a.jpg");
    EXPECT_EQ(FolderOf("/p/q/a.jpg"), "/p/q/");
    EXPECT_EQ(FolderOf("a.jpg"), "");

    struct ParentCase {
        const char *folder, *parent;
    };
    // A closing slash on the input changes nothing; the root and a bare name give an empty parent.
    for (const ParentCase& c : {ParentCase{"/a/b/c/", "/a/b/"}, ParentCase{"/a/b/c", "/a/b/"},
                                ParentCase{"/a/", "/"}, ParentCase{"/", ""}, ParentCase{"name", ""},
                                ParentCase{"rel/walk_seq/", "rel/"}})
        EXPECT_EQ(ParentFolder(c.folder), c.parent) << c.folder;
}

TEST(PathCodec, RebaseOnLocationKeepsThePartFromTheLocationsFolderOn)
{
    struct Case {
        const char *path, *location, *expected;
    };
    // The location's last folder, here ZTXProjects, is looked up in the path, and what follows it
    // is put behind the location. An empty location or a missing folder returns the path
    // unchanged.
    const Case cases[] = {
        {"/media/old/ZTXProjects/A/walk_seq/@Still_01/w0001.jpg", "/home/u/ZTXProjects/",
         "/home/u/ZTXProjects/A/walk_seq/@Still_01/w0001.jpg"},
        {"/media/old/ZTXProjects/A/audio.wav", "/home/u/ZTXProjects", "/home/u/ZTXProjects/A/audio.wav"},
        // Only a whole folder name counts.
        {"/media/MyZTXProjects/A/a.wav", "/home/u/ZTXProjects/", "/media/MyZTXProjects/A/a.wav"},
        {"/elsewhere/A/a.wav", "/home/u/ZTXProjects/", "/elsewhere/A/a.wav"},
        {"/x/ZTXProjects/a.wav", "", "/x/ZTXProjects/a.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebaseOnLocation(c.path, c.location), c.expected) << c.path;
}
