/*
 * Checks that the web addresses come from an ini file when it holds a non-blank value, and from
 * the built-in defaults otherwise.
 */
#include "project/web_addresses.h"

#include "tests/support/test_env.h"

#include <QSettings>
#include <gtest/gtest.h>

TEST(WebAddresses, DefaultsUntilTheRegistryFileNamesOthers)
{
    const QString file = testkit::TestFolder() + "registry.ini";
    EXPECT_EQ(web_addresses::WebSite(file), web_addresses::DefaultWebSite);
    EXPECT_EQ(web_addresses::UpdateCheckPage(file), web_addresses::DefaultUpdateCheckPage);
    {
        // The inner block ends the QSettings object before the next reads, and its destructor
        // writes pending values to the file.
        QSettings store(file, QSettings::IniFormat);
        store.setValue("Web/UpdateCheckPage", "http://127.0.0.1:8080/v");
        store.setValue("Web/WebSite", "  ");  // blank is no setting
    }
    EXPECT_EQ(web_addresses::UpdateCheckPage(file), "http://127.0.0.1:8080/v");
    EXPECT_EQ(web_addresses::WebSite(file), web_addresses::DefaultWebSite);
}
