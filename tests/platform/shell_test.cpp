/*
 * Checks which texts count as web addresses and where requests to open things go. The table test
 * compares the text of the address made from each input, where a refusal reads as empty. The other
 * two go through the Shell object: one installs a fake as the current shell and reads back what it
 * recorded, the other hands the real shell requests that must all come back false.
 */
#include "platform/shell.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(Shell, WebAddressesAreHttpOnly)
{
    const struct {
        const char* address;
        const char* url;  // empty: refused
    } cases[] = {
        {"https://zoetrix.example.org/", "https://zoetrix.example.org/"},
        {"www.zoetrix.example", "http://www.zoetrix.example"},
        {"  http://127.0.0.1:8080/v?ver=1&type=AB  ", "http://127.0.0.1:8080/v?ver=1&type=AB"},
        {"HTTPS://Site.example/a", "https://site.example/a"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"ftp://site.example/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WebAddress(c.address).toString(), QString(c.url)) << c.address;
}

TEST(Shell, AFakeTakesEveryRequestWhileInstalled)
{
    testkit::FakeShell fake;
    {
        // The guard must end before the fake does: the last check needs the real shell back in
        // place.
        platform::ScopedFake<platform::Shell> guard(fake);
        EXPECT_EQ(&platform::Shell::current(), &fake);
        platform::Shell::current().openFile("/p/manual.pdf");
        platform::Shell::current().openFolder("/p/walk_seq/");
        platform::Shell::current().openUrl("https://zoetrix.example.org/");
    }
    EXPECT_EQ(fake.files, QStringList{"/p/manual.pdf"});
    EXPECT_EQ(fake.folders, QStringList{"/p/walk_seq/"});
    EXPECT_EQ(fake.urls, QStringList{"https://zoetrix.example.org/"});
    EXPECT_EQ(&platform::Shell::current(), &platform::Shell::real());
}

// Requests the real shell refuses before anything could be launched.
TEST(Shell, TheRealShellRefusesMissingFilesAndOtherSchemes)
{
    platform::Shell& shell = platform::Shell::real();
    EXPECT_FALSE(shell.openFile("/nonexistent/Zoetrix_manual.pdf"));
    EXPECT_FALSE(shell.openFolder("/nonexistent/walk_seq/"));
    EXPECT_FALSE(shell.openFolder("/etc/hostname")) << "a file is no folder";
    EXPECT_FALSE(shell.openUrl("file:///etc/hostname"));
    EXPECT_FALSE(shell.openUrl(""));
}

}  // namespace
