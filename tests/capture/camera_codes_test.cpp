/*
 * Pins the camera code tables and the conversions built on them to literal values: code to label,
 * label row to list position, packed quality code to icons, packed size to text, and the Nikon
 * quality/size pair to one index and back. The tests share no fixture or state, so they can run in
 * any order. Rows are addressed by position as well as by code, so inserting or reordering a table
 * row breaks expectations even when every code keeps its label.
 */
#include "capture/camera_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace camcodes;

TEST(CameraCodes, TablesHoldTheirRowsInOrder)
{
    // Labels are compared exactly, including the leading space in " 8\"" and the trailing one in
    // "Pasted ". Negative codes are stored unsigned, so quint32(-2) is 0xFFFFFFFE.
    struct Case {
        const Table& table;
        int row;
        const char* text;
        quint32 code;
    };
    const Case cases[] = {
        {ShutterSpeeds(), 0, "Bulb", 0x0C},      {ShutterSpeeds(), 9, " 8\"", 0x20},
        {ShutterSpeeds(), 14, "3\"2", 0x2B},     {ShutterSpeeds(), 22, "0\"8", 0x3B},
        {ShutterSpeeds(), 1, "30\"", 0x10},      {ShutterSpeeds(), 29, "1/4", 0x48},
        {ShutterSpeeds(), 73, "1/8000", 0xA0},   {ShutterSpeeds(), 74, "-", 0xFFFFFFFF},
        {Apertures(), 20, "5.6", 0x30},          {AeModes(), 3, "M", 3},
        {AeModes(), 19, "Movie", 0x14},          {IsoSpeeds(), 5, "100", 0x48},
        {WhiteBalances(), 19, "Pasted ", quint32(-2)},
        {ImageQualities(), 15, "RAW + Large Fine", 0x640013},
        {ImageQualities(), 30, "MRAW(SRAW1) + Large Fine", 0x1640013},
        {ImageQualities(), 58, "SRAW(SRAW2) + Small", 0x2640210},
    };
    for (const Case& c : cases) {
        // A fatal assertion, because the next lines would index past the end of a table that is
        // too short.
        ASSERT_LT(c.row, c.table.size());
        EXPECT_EQ(c.table[c.row].text.toStdString(), c.text) << "row " << c.row;
        EXPECT_EQ(c.table[c.row].code, c.code) << c.text;
    }
    EXPECT_EQ(ShutterSpeeds().size(), 75);
    EXPECT_EQ(AeModes().size(), 23);
    EXPECT_EQ(IsoSpeeds().size(), 25);
    EXPECT_EQ(WhiteBalances().size(), 20);
    EXPECT_EQ(ImageQualities().back().text.toStdString(), "-");
}

TEST(CameraCodes, LookupsFallBackToTheLastRowOrPastTheList)
{
    EXPECT_EQ(TableRow(Apertures(), 0x30), 20);
    EXPECT_EQ(TableRow(Apertures(), 0x1234), Apertures().size() - 1) << "an unknown code reads as \"-\"";
    // With duplicates the first match wins: 0x30 sits at 1 and 2, and 1 is returned.
    EXPECT_EQ(ListPosition({0x20, 0x30, 0x30}, 0x30), 1);
    EXPECT_EQ(ListPosition({0x20, 0x30}, 0x99), 2) << "past the last item: no selection";
    // 0xFFFFFFFF is the "-" row itself and 0x7777 falls back to it, so both drop out and 0 and
    // 0x48 remain. With false, as in the last check, the fallback row is kept.
    const Table iso = AllowedRows(IsoSpeeds(), {0, 0x48, 0xFFFFFFFF, 0x7777}, true);
    ASSERT_EQ(iso.size(), 2) << "the rows reading \"-\" are left out of the ISO list";
    EXPECT_EQ(iso[1].text.toStdString(), "100");
    EXPECT_EQ(AllowedRows(Apertures(), {0x7777}, false).size(), 1);
}

TEST(CameraCodes, ImageQualityGivesIconsAndStepPosition)
{
    struct Case {
        quint32 code;
        int mainIcon, secondaryIcon, index;
    };
    // The previous state is passed in because some codes update only part of it. Its values differ
    // from 0, so a kept field can be told from a cleared one.
    const QualityIcons before{4, 2, 3};
    const Case cases[] = {
        {0x640013, 8, 1, 7},   // RAW + Large Fine
        {0x640212, 8, 6, 12},  // RAW + Small Normal
        {0x13FF0F, 1, 0, 0},   // Large Fine
        {0x112FF0F, 4, 0, 3},  // Middle Normal
        {0x512FF0F, 4, 0, 3},  // Middle1 counts as middle
        {0x213FF0F, 5, 0, 4},  // Small Fine
        {0x64FF0F, 7, 2, 6},   // RAW alone keeps the secondary icon
        {0xE13FF0F, 4, 0, 3},  // Small1: a size not named keeps the icon and the position
        {0x640F13, 8, 0, 3},   // RAW + Small2: a companion not named keeps the position
    };
    // The upper 16 bits describe the main image and the lower 16 its companion, with FF0F meaning
    // none. The expected positions run in pairs per size, Fine then Normal: Small Normal is
    // 2*2+1=5, and with RAW it moves up by 7 to 12. A JPEG alone clears the secondary icon to 0,
    // as does an unnamed companion.
    for (const Case& c : cases) {
        const QualityIcons out = DecodeImageQuality(c.code, before);
        EXPECT_EQ(out.mainIcon, c.mainIcon) << std::hex << c.code;
        EXPECT_EQ(out.secondaryIcon, c.secondaryIcon) << std::hex << c.code;
        EXPECT_EQ(out.index, c.index) << std::hex << c.code;
    }
    EXPECT_TRUE(RawPlusJpeg(0x640013));
    EXPECT_FALSE(RawPlusJpeg(0x64FF0F));
    EXPECT_FALSE(RawPlusJpeg(0x13FF0F));
}

TEST(CameraCodes, NamesOfWhiteBalanceFocusAndTheManualMode)
{
    // value_or turns an empty result into a readable mismatch instead of an access to a missing
    // value.
    EXPECT_EQ(WhiteBalanceName(5).value_or("none").toStdString(), "Flash");
    EXPECT_EQ(WhiteBalanceName(-1).value_or("none").toStdString(), "Click");
    EXPECT_FALSE(WhiteBalanceName(7)) << "a code without a name leaves the text";
    EXPECT_EQ(FocusModeText(3).value_or("none").toStdString(), "Manual");
    EXPECT_FALSE(FocusModeText(4));
    EXPECT_TRUE(ManualMode(3));
    EXPECT_FALSE(ManualMode(0x14)) << "Movie is no manual mode, though its label holds an m";
    EXPECT_FALSE(ManualMode(-1));
}

TEST(CameraCodes, ImageSizesAreNamedByTheirPixelsOrTheBodysNames)
{
    struct Case {
        quint32 code;
        const char* text;  // nullptr: the code names no size
    };
    // Width is in the upper half and height in the lower, and both must be nonzero. Codes 1 to 3
    // have zero width, so they cannot collide with a pixel size. The u suffix matters: 65535 << 16
    // does not fit a signed int.
    const Case cases[] = {{(4288u << 16) | 2848, "4288x2848"}, {(640u << 16) | 424, "640x424"},
                          {(65535u << 16) | 1, "65535x1"},     {1, "Large"},
                          {2, "Medium"},                       {3, "Small"},
                          {0, nullptr},                        {4, nullptr},
                          {0x10000, nullptr},                  {0xFFFF, nullptr}};
    for (const Case& c : cases) {
        const auto text = ImageSizeText(c.code);
        // The null case is split off because a string cannot be compared with a null char pointer.
        if (!c.text)
            EXPECT_FALSE(text.has_value()) << std::hex << c.code;
        else
            EXPECT_EQ(text.value_or("none").toStdString(), c.text) << std::hex << c.code;
    }
    // Rows follow the order of the input codes, not their numeric order.
    const Table rows = ImageSizeRows({(3216u << 16) | 2136, 0, 3, (2144u << 16) | 1424});
    ASSERT_EQ(rows.size(), 3) << "a code naming no size is left out";
    EXPECT_EQ(rows[0].text.toStdString(), "3216x2136");
    EXPECT_EQ(rows[1].code, 3u);
    EXPECT_EQ(rows[2].text.toStdString(), "2144x1424");
    EXPECT_EQ(EvfAFModes().size(), 6);
    EXPECT_EQ(EvfAFModes()[TableRow(EvfAFModes(), 3)].text.toStdString(), "Subject-tracking AF");
}

TEST(CameraCodes, ANikonBodysQualityAndSizeAreOneIndex)
{
    struct Position {
        int quality, size, index;
    };
    // The index is size*3 + quality, so quality 1 at size 2 gives 7. Quality 3 or a negative part
    // gives -1.
    for (const Position p : {Position{0, 0, 0}, Position{2, 0, 2}, Position{1, 2, 7}, Position{2, 2, 8},
                             Position{3, 1, -1}, Position{1, -1, 1}, Position{-1, 1, -1}})
        EXPECT_EQ(NikonQualityIndex(p.quality, p.size), p.index) << p.quality << "/" << p.size;

    struct Step {
        int from, delta;
        int index, quality, size;
    };
    // Walking clamps at both ends, 8 and -1, without wrapping. From 2, one step up gives 3, which
    // splits into quality 0 and size 1. Index -1 comes back as quality 3 with size -1, and a step
    // up from there enters at 0.
    const Step steps[] = {{0, 1, 1, 1, 0},   {2, 1, 3, 0, 1},    {7, 1, 8, 2, 2},   {8, 1, 8, 2, 2},
                          {3, -1, 2, 2, 0},  {0, -1, -1, 3, -1}, {-1, -1, -1, 3, -1}, {-1, 1, 0, 0, 0}};
    for (const Step& s : steps) {
        const NikonQualityStep step = NikonQualityWalk(s.from, s.delta);
        EXPECT_EQ(step.index, s.index) << s.from << " by " << s.delta;
        EXPECT_EQ(step.quality, s.quality) << s.from << " by " << s.delta;
        EXPECT_EQ(step.size, s.size) << s.from << " by " << s.delta;
    }
}

}  // namespace
