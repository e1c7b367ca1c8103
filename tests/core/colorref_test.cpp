/*
 * Checks the conversion between Qt colours and 32-bit values that hold red in the lowest byte,
 * then green, then blue, in both directions and for the unused top byte.
 */
#include "core/colorref.h"

#include <gtest/gtest.h>

TEST(ColorRef, RedSitsInTheLowByte)
{
    struct Case {
        quint32 colorRef;
        QRgb rgb;
    };
    const Case cases[] = {
        {0x000000FF, qRgb(255, 0, 0)},   {0x0000FF00, qRgb(0, 255, 0)},  {0x00FF0000, qRgb(0, 0, 255)},
        {0x00336699, qRgb(0x99, 0x66, 0x33)}, {0x00000000, qRgb(0, 0, 0)}, {0x00FFFFFF, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromColorRef(c.colorRef).rgb(), c.rgb) << std::hex << c.colorRef;
        EXPECT_EQ(ColorRefFromColor(c.rgb), c.colorRef) << std::hex << c.colorRef;
        // The round trip is exact because each case has a zero top byte; 0xFF336699 would come
        // back as 0x00336699.
        EXPECT_EQ(ColorRefFromColor(ColorFromColorRef(c.colorRef)), c.colorRef);
    }
}

TEST(ColorRef, TopByteIgnoredAndAlphaDropped)
{
    EXPECT_EQ(ColorFromColorRef(0xFF336699).rgb(), qRgb(0x99, 0x66, 0x33));
    EXPECT_EQ(ColorFromColorRef(0x12336699).alpha(), 255);
    EXPECT_EQ(ColorRefFromColor(qRgba(1, 2, 3, 0)), 0x00030201u);
    EXPECT_EQ(ColorRefFromColor(QColor(Qt::green)), 0x0000FF00u);
}
