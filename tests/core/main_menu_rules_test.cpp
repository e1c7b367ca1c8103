/*
 * Table-driven checks of the text helpers behind the main menu and the window title. Literal input
 * goes straight into free functions and the returned strings are compared, so no window is built
 * and no test relies on what another one left behind.
 */
#include "core/main_menu_rules.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace mainmenu;

namespace {

TEST(MainMenuRules, CaptionsAsShown)
{
    // A doubled && stands for one literal ampersand and a single & is dropped: in "&&&Both" one
    // pair survives as &, the odd one disappears.
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"E&xit", "Exit"},
        {"Select Frame && X-frames", "Select Frame & X-frames"},
        {"&&&Both", "&Both"},
        {"Trailing&", "Trailing"},
        {"Add XFrame(s) ", "Add XFrame(s) "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripAccelerators(c.caption), QString(c.shown)) << c.caption;
    EXPECT_EQ(EscapeAccelerators("http://h/?a=1&b=2"), "http://h/?a=1&&b=2");
    EXPECT_EQ(StripAccelerators(EscapeAccelerators("a&&b&c")), "a&&b&c");
}

TEST(MainMenuRules, AlternatesNameTheirOriginalByCaption)
{
    // The suffix counts only with its leading space, in this exact case and with text before it;
    // an empty result means the item is not an alternate.
    const struct {
        const char* caption;
        const char* original;
    } cases[] = {
        {"&Grab Frame Alternate", "Grab Frame"},
        {"More Live Alternate", "More Live"},
        {"Next Frame (skip x-frames) Alternate", "Next Frame (skip x-frames)"},
        {"Moco Ready Alternate", "Moco Ready"},
        {"Alternate", ""},
        {" Alternate", ""},
        {"Play Alternately", ""},
        {"Play alternate", ""},
        {"Play", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlternateBase(c.caption), QString(c.original)) << c.caption;
}

TEST(MainMenuRules, Title)
{
    EXPECT_EQ(TitleText("Clay Walk", "anna"), "Zoetrix - Clay Walk     (user: anna)");
    EXPECT_EQ(TitleText("", ""), "Zoetrix -      (user: )");
}

TEST(MainMenuRules, InstallationCodeIsEightUpperHexDigitsOfTheMachine)
{
    EXPECT_EQ(InstallationCode("abc"), "352441C2");  // CRC-32 of "abc"
    EXPECT_EQ(InstallationCode(""), "00000000");
    EXPECT_EQ(InstallationCode("machine-1"), InstallationCode("machine-1"));
    EXPECT_NE(InstallationCode("machine-1"), InstallationCode("machine-2"));
    // Anchored at both ends, so a code that lost its leading zeros or came out in lower case
    // fails.
    const QRegularExpression code("^[0-9A-F]{8}$");
    for (const char* id : {"a", "0123456789abcdef0123456789abcdef", "\xff\xfe"})
        EXPECT_TRUE(code.match(InstallationCode(id)).hasMatch()) << id;
}

TEST(MainMenuRules, UpdateCheckAddress)
{
    EXPECT_EQ(UpdateCheckAddress("https://zoetrix.example.org/version.php", "0A1B2C3D"),
              "https://zoetrix.example.org/version.php?ver=2025.07&build=250706&type=0A1B2C3D");
}

}  // namespace
