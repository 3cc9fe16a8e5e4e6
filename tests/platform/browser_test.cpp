// Only http and https addresses go to the system browser.
#include <gtest/gtest.h>

#include "platform/browser.h"

namespace bodyguide {
namespace {

TEST(BrowserTest, OnlyWebAddressesAreHandedToTheBrowser) {
    for (const char* ok : {"https://example.org/", "http://example.org/a?b=c", "HTTPS://EXAMPLE.ORG"})
        EXPECT_TRUE(isWebAddress(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "example.org",
                            "https://example.org/ x", "https://example.org/\n", "", "https:"})
        EXPECT_FALSE(isWebAddress(bad)) << bad;
}

TEST(BrowserTest, TheRecorderKeepsEveryAddressInOrder) {
    RecordingBrowser browser;
    browser.open("https://a.example/", newWindowTarget);
    browser.open("https://a.example/", newWindowTarget);
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://a.example/", "https://a.example/"}));
}

}  // namespace
}  // namespace bodyguide
