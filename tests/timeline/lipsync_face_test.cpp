/*
 * Checks how face codes are turned into picture numbers and how those pictures are combined into
 * one preview. A code maps to one picture, or for eyes and eyebrows to a pair, and ComposeFace
 * takes a horizontal band from each over the whole expression picture. The pictures come from the
 * built-in drawn set or from numbered files in a folder, and FaceList chooses between the two on
 * first use.
 */
#include "timeline/lipsync_face.h"

#include "resources/face_pictures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QSet>
#include <limits>

#include <gtest/gtest.h>

using namespace lipsync;

namespace {

// Bottom and right are exclusive, so neighbouring bands share no row or column. The default width
// covers the full 195 columns.
QImage BandOf(const QImage& picture, int top, int bottom, int left = 0, int right = 195)
{
    return picture.copy(QRect(left, top, right - left, bottom - top));
}

QImage Composed(const PreviewState& s)
{
    // Starts from black, so any part that is not drawn stays black; the last test relies on this.
    QImage preview(face_pictures::Width, face_pictures::Height, QImage::Format_RGB32);
    preview.fill(Qt::black);
    ComposeFace(preview, face_pictures::Drawn(), s);
    return preview;
}

TEST(LipsyncFace, EveryCodeHasItsOwnDrawnBand)
{
    const QVector<QImage>& pictures = face_pictures::Drawn();
    ASSERT_EQ(pictures.size(), 35);
    // Rows top to bottom are the band in which codes of a family must differ. Only 13 of the 17
    // eye codes and 3 of the 9 eyebrow codes are listed, as higher ones combine halves of pictures
    // already counted.
    struct Family {
        const char* name;
        int codes;
        std::function<int(int)> picture;
        int top, bottom;
    } families[] = {
        {"mouth", 15, MouthPicture, 160, 260},
        {"eyes", 13, [](int c) { return EyesPictures(c).first; }, 100, 120},
        {"eyebrows", 3, [](int c) { return BrowsPictures(c).first; }, 50, 100},
        {"expression", 7, ExpressionPicture, 0, 280},
    };
    for (const Family& f : families) {
        QSet<QByteArray> seen;
        for (int c = 0; c < f.codes; ++c) {
            const int n = f.picture(c);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, pictures.size()) << f.name << " " << c;
            const QImage band = BandOf(pictures[n], f.top, f.bottom);
            // The band is a fresh copy, so its bytes are contiguous and can serve as the set's
            // key. Two codes with equal pixels collapse into one entry and make the count too
            // small.
            seen.insert(QByteArray(reinterpret_cast<const char*>(band.constBits()), band.sizeInBytes()));
        }
        EXPECT_EQ(seen.size(), f.codes) << f.name << " bands must all differ";
    }
}

TEST(LipsyncFace, ComposesBandsFromTheirPictures)
{
    const QVector<QImage>& pictures = face_pictures::Drawn();
    PreviewState s;
    s.drawMouth = true;
    // Mouth 14 is the last mouth code and eyes 13 and brows 3 are the first mixed ones, so each
    // half can be traced to a different picture.
    s.mouth = 14;
    s.drawEyes = true;
    s.eyes = 13;
    s.drawBrows = true;
    s.brows = 3;
    s.expression = 3;
    const QImage face = Composed(s);
    EXPECT_EQ(BandOf(face, 0, 50), BandOf(pictures[3], 0, 50)) << "the expression is drawn whole first";
    EXPECT_EQ(BandOf(face, 160, 260), BandOf(pictures[21], 160, 260)) << "mouth 14 has its picture";
    EXPECT_NE(BandOf(face, 160, 260), BandOf(pictures[12], 160, 260));
    // Mixed eyes and eyebrows split at column 98: the left part is 98 columns wide, the right 97.
    EXPECT_EQ(BandOf(face, 100, 120, 0, 98), BandOf(pictures[13], 100, 120, 0, 98));
    EXPECT_EQ(BandOf(face, 100, 120, 98, 195), BandOf(pictures[12], 100, 120, 98, 195));
    EXPECT_EQ(BandOf(face, 50, 100, 0, 98), BandOf(pictures[21], 50, 100, 0, 98));
    EXPECT_EQ(BandOf(face, 50, 100, 98, 195), BandOf(pictures[19], 50, 100, 98, 195));

    PreviewState start;  // only the expression, index 0 shows picture 12
    EXPECT_EQ(Composed(start), pictures[12]);
    QImage untouched(10, 10, QImage::Format_RGB32);
    untouched.fill(Qt::red);
    // Every part is switched on in s, so an empty list must be noticed before any picture is
    // looked up by index.
    ComposeFace(untouched, {}, s);
    EXPECT_EQ(untouched.pixel(5, 5), QColor(Qt::red).rgb()) << "without pictures nothing changes";
}

TEST(LipsyncFace, FolderPicturesGoInNumberOrderAndGapsShift)
{
    const QString folder = testkit::TestFolder() + "xsheet/";
    QDir().mkpath(folder);
    const QVector<QImage>& drawn = face_pictures::Drawn();
    ASSERT_TRUE(drawn[0].save(folder + "01_face.jpg"));
    ASSERT_TRUE(drawn[2].save(folder + "03.jpg"));
    ASSERT_TRUE(drawn[1].save(folder + "02a.png")) << "not a jpg: left out";
    const QVector<QImage> loaded = face_pictures::LoadFolder(folder);
    // Files 01 and 03 become indexes 0 and 1: the index is the place in the sorted list, not the
    // number in the name.
    ASSERT_EQ(loaded.size(), 2);
    // Only sizes are compared, because JPEG is lossy and the pixels need not survive the save.
    EXPECT_EQ(loaded[1].size(), drawn[2].size());
    EXPECT_TRUE(face_pictures::LoadFolder(folder + "none/").isEmpty());
}

TEST(LipsyncFace, AFaceListReadsItsFolderOnFirstUseElseDraws)
{
    const QString folder = testkit::TestFolder() + "late xsheet/";
    QDir().mkpath(folder);
    const face_pictures::FaceList late(folder);
    // Its folder is never created, which makes this list fall back to the drawn pictures.
    const face_pictures::FaceList none(folder + "none/");
    // Written after the list was made and before it is first used: the list has them.
    const QVector<QImage>& drawn = face_pictures::Drawn();
    ASSERT_TRUE(drawn[4].save(folder + "01.jpg"));
    // One file gives a list of one: the drawn set replaces an absent folder but does not fill up a
    // short one.
    ASSERT_EQ(late.size(), 1);
    EXPECT_EQ(late[0].size(), drawn[4].size());
    ASSERT_EQ(none.size(), face_pictures::Count);
    EXPECT_EQ(none[12], drawn[12]);
}

}  // namespace

namespace {

// Codes outside their range name no picture, and a face with them draws nothing of that part.
TEST(LipsyncFace, CodesOutsideTheirRangeNameNoPicture)
{
    // The extremes of int catch a range check that does arithmetic first and overflows; 15, 17 and
    // 9 below are the first codes past each end.
    constexpr int high = std::numeric_limits<int>::max(), low = std::numeric_limits<int>::min();
    for (int code : {high, low, -1, 15})
        EXPECT_EQ(MouthPicture(code), -1) << code;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    for (int code : {high, low, -1, 17})
        EXPECT_EQ(EyesPictures(code), (std::pair{-1, -1})) << code;
    for (int code : {high, low, -1, 9})
        EXPECT_EQ(BrowsPictures(code), (std::pair{-1, -1})) << code;
    // The last valid code of each family still maps, so the limits are not one too low.
    EXPECT_EQ(MouthPicture(14), 21);
    EXPECT_EQ(EyesPictures(16), (std::pair{12, 7}));
    EXPECT_EQ(BrowsPictures(8), (std::pair{21, 20}));
    PreviewState s;
    // The expression is drawn by default and would cover the black ground, so it has to be
    // switched off here.
    s.drawExpression = false;
    s.drawMouth = s.drawEyes = s.drawBrows = true;
    s.mouth = s.eyes = s.brows = std::numeric_limits<int>::max();
    QImage black(face_pictures::Width, face_pictures::Height, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(Composed(s), black);
}

}  // namespace
