/*
 * Tests the marker list, the drawing of its crosses and the plans that compute marker positions.
 * The list has a fixed array with a Count; deleting only flags an entry, so its index and those
 * after it stay valid while adding, hit testing and drawing pass over it. Drawing is checked on
 * tiny pictures turned into rows of text. The plans are plain calculations from picture size to
 * coordinates and need no list.
 */
#include "timeline/markers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Gives a visible marker with a colour other than black, which Drawn needs in order to see it.
// Size 0 is a single pixel.
TMarker M(int x, int y, int size = 0, quint32 color = 0x0000FF)
{
    TMarker m;
    m.X = x;
    m.Y = y;
    m.Size = size;
    m.Color = color;
    m.Visible = true;
    return m;
}

// The picture as rows of "#" (drawn) and "." (black).
QStringList Drawn(const QImage& picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height(); ++y) {
        QString row;
        // The mask removes the alpha byte. An opaque black pixel has alpha 0xFF and would
        // otherwise count as drawn.
        for (int x = 0; x < picture.width(); ++x)
            row += (picture.pixel(x, y) & 0xFFFFFF) ? '#' : '.';
        rows << row;
    }
    return rows;
}

QImage Black(int w, int h, QImage::Format format = QImage::Format_BGR888)
{
    QImage picture(w, h, format);
    // A new QImage holds undefined pixels, so it has to be filled before anything is compared.
    picture.fill(Qt::black);
    return picture;
}

}  // namespace

TEST(Markers, SamePlaceReplacesUnlessDeletedAndTheListStopsAtItsCapacity)
{
    Tmarkers list;
    list.AddOrReplace(M(5, 5));
    list.AddOrReplace(M(5, 5, 3));
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Items[0].Size, 3);
    list.Delete(0);
    list.AddOrReplace(M(5, 5, 7));
    // The deleted entry keeps its slot, so the new marker at the same place is appended and Count
    // becomes 2.
    ASSERT_EQ(list.Count, 2);
    EXPECT_TRUE(list.Items[0].Deleted);
    EXPECT_EQ(list.Items[1].Size, 7);

    Tmarkers full;
    // Each x is different, so no marker replaces another and the last one arrives at a full list,
    // where it is dropped.
    for (int i = 0; i < Tmarkers::kCapacity + 1; ++i)
        full.AddOrReplace(M(i, 0));
    EXPECT_EQ(full.Count, Tmarkers::kCapacity);
}

TEST(Markers, ClearedEntriesAreNotReplacedByAMarkerAtTheirOldPlace)
{
    Tmarkers list;
    list.AddOrReplace(M(1, 1));
    list.AddOrReplace(M(2, 2));
    list.Clear();
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Items[1].X, -1);
    // Cleared slots hold -1, so this marker matches their old contents. The search must stop at
    // Count: a replacement there would leave Count at 0.
    list.AddOrReplace(M(-1, -1, 4));
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Items[0].Size, 4);
}

TEST(Markers, GetPutAndDeleteIgnoreIndicesOutsideTheList)
{
    Tmarkers list;
    list.AddOrReplace(M(3, 4));
    TMarker out = M(9, 9);
    // Index 1 equals Count and is the first one outside. Get then leaves the target as it was, so
    // X is still 9.
    list.Get(1, out);
    EXPECT_EQ(out.X, 9);
    list.Get(0, out);
    EXPECT_EQ(out.X, 3);
    // Put does not extend the list; slot 1 keeps its initial 0.
    list.Put(1, M(7, 7));
    list.Delete(-1);
    list.Delete(1);
    EXPECT_EQ(list.Items[1].X, 0);
    EXPECT_FALSE(list.Items[0].Deleted);
}

TEST(Markers, HitTestReachesThreePixels)
{
    Tmarkers list;
    TMarker hidden = M(10, 10);
    hidden.Visible = false;
    list.AddOrReplace(hidden);
    list.AddOrReplace(M(20, 20));
    list.AddOrReplace(M(-1, -1));
    struct Case {
        int x, y, index;
    };
    // The reach is a square: (23, 17) is three off in both directions and hits, while four off in
    // one direction misses. A hidden marker is not hit, nor is one at (-1, -1), even from one
    // pixel away.
    for (const Case& c : {Case{23, 17, 1}, Case{24, 20, -1}, Case{20, 16, -1}, Case{10, 10, -1}, Case{-2, -1, -1}}) {
        TMarker hit;
        // A value no case expects, which shows that a miss writes -1 and does not leave the index
        // alone.
        hit.Index = 99;
        list.HitTest(c.x, c.y, hit);
        EXPECT_EQ(hit.Index, c.index) << c.x << "," << c.y;
    }
}

TEST(Markers, CrossesAreClippedArmByArm)
{
    // Arms are cut at the picture's edge, so (0, 0) with size 2 keeps just its right and lower
    // arm. The wide form adds four pixels beside the arms, here (1, 0), (0, 1), (4, 3) and (3, 4).
    // A centre outside, as at x = 5 of 5 columns, draws nothing, though its left arm would reach
    // in.
    struct Case {
        TMarker marker;
        bool wide;
        QStringList rows;
    };
    const Case cases[] = {
        {M(0, 0, 2), false, {"###..", "#....", "#....", ".....", "....."}},
        {M(2, 2, 0), false, {".....", ".....", "..#..", ".....", "....."}},
        {M(2, 2, 1), true, {".#...", "#.#..", ".###.", "..#.#", "...#."}},
        {M(4, 2, 2), false, {"....#", "....#", "..###", "....#", "....#"}},
        {M(5, 2, 2), false, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        QImage picture = Black(5, 5);
        Tmarkers::DrawCrossBold(picture, c.marker, c.wide);
        EXPECT_EQ(Drawn(picture), c.rows) << c.marker.X << "," << c.marker.Y;
    }
}

TEST(Markers, DrawAllTakesTheColourNumberAndSkipsHiddenAndDeleted)
{
    Tmarkers list;
    list.AddOrReplace(M(1, 1, 0, 0x00332211));
    TMarker hidden = M(2, 2);
    hidden.Visible = false;
    list.AddOrReplace(hidden);
    list.AddOrReplace(M(3, 3));
    list.Delete(2);
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
        QImage picture = Black(5, 5, format);
        list.DrawAll(picture);
        // The low byte of the colour number is red: 0x00332211 is red 0x11, green 0x22, blue 0x33.
        // Both formats must give the same pixel although they store the bytes differently.
        EXPECT_EQ(picture.pixel(1, 1) & 0xFFFFFF, 0x112233u) << format;
        EXPECT_EQ(Drawn(picture), QStringList({".....", ".#...", ".....", ".....", "....."}));
    }
}

// The search has to go on past a deleted entry at the same place. Stopping at entry 0 would append
// a third marker and leave two live ones there.
TEST(Markers, ALiveMarkerBehindADeletedOneAtTheSamePlaceIsReplacedNotTwinned)
{
    Tmarkers list;
    list.AddOrReplace(M(5, 5));
    list.Delete(0);
    list.AddOrReplace(M(5, 5, 2));  // appended beside the deleted one
    list.AddOrReplace(M(5, 5, 9));  // must replace the live entry 1
    ASSERT_EQ(list.Count, 2);
    EXPECT_TRUE(list.Items[0].Deleted);
    EXPECT_FALSE(list.Items[1].Deleted);
    EXPECT_EQ(list.Items[1].Size, 9);
}

TEST(MarkerPlans, SafeAreaMarkersFollowTheCaptureSqueezeAndMask)
{
    using marker_plans::SafeAreaInput;
    struct Case {
        const char* what;
        SafeAreaInput in;
        // Order: action safe top left and bottom right, then title safe top left and bottom right.
        // The second of each pair mirrors the first in the full picture, as 720 - 14 = 706 and 576
        // - 28 = 548.
        std::array<std::array<int, 2>, 4> xy;
        const char* firstName;
        int size;
    };
    const Case cases[] = {
        {"4:3 on 720x576", {720, 576, false}, {{{14, 28}, {706, 548}, {52, 57}, {668, 519}}}, "4:3 Action Safe TL", 720},
        {"16:9 on 1920x1080", {1920, 1080, true}, {{{96, 54}, {1824, 1026}, {192, 108}, {1728, 972}}},
         "16:9 Action Safe TL", 1920},
        // Mask 1.85:1: P = 389, B = 93, w = 519, L = 100; title safe: 100 + 51, 93 + 38.
        {"4:3 masked 1.85", {720, 576, false, false, false, false, 3, 1.85},
         {{{125, 112}, {595, 464}, {151, 131}, {569, 445}}}, "4:3 Action Safe TL", 720},
        // Squeezed 16:9: D = Trunc(720 / 1.777..) = 405, w = 720, L = 0.
        {"16:9 squeezed", {720, 576, true, false, false, true}, {{{36, 28}, {684, 548}, {72, 57}, {648, 519}}},
         "16:9 Action Safe TL", 720},
    };
    for (const Case& c : cases) {
        const auto markers = marker_plans::SafeAreaMarkers(c.in);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(markers[size_t(i)].X, c.xy[size_t(i)][0]) << c.what << " marker " << i;
            EXPECT_EQ(markers[size_t(i)].Y, c.xy[size_t(i)][1]) << c.what << " marker " << i;
            EXPECT_EQ(markers[size_t(i)].Size, c.size) << c.what;
            EXPECT_TRUE(markers[size_t(i)].Visible);
        }
        EXPECT_EQ(markers[0].Name.toStdString(), c.firstName) << c.what;
        EXPECT_EQ(markers[0].Color, 170u);
        EXPECT_EQ(markers[3].Color, 8421504u);
        EXPECT_TRUE(markers[3].Name.endsWith("Title Safe BR")) << c.what;
    }
}

TEST(MarkerPlans, GridPointsStayInsideThePicture)
{
    const auto points = marker_plans::GridPoints(720, 576, 30, 30);
    // 720 / 30 gives 24 columns, x 0 to 690. 576 / 30 is 19.2, so y runs from 0 to 570 in 20 rows.
    EXPECT_EQ(points.size(), 24 * 20);  // no column at x = 720
    int maxX = 0, maxY = 0;
    for (const auto& p : points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(maxX, 690);
    EXPECT_EQ(maxY, 570);
    EXPECT_EQ(points.first().x, 0);
    EXPECT_EQ(points.at(1).y, 30);  // column by column
    // A step of 0 could never reach the edge, so it gives an empty list.
    EXPECT_TRUE(marker_plans::GridPoints(720, 576, 0, 30).isEmpty());
}
