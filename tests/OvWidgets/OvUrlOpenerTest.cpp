#include "OvUrlOpener.h"

#include <gtest/gtest.h>
#include <vector>

// An installed opener takes every address until it is replaced; installing hands back the one it
// replaces, so a test can put the previous opener back. No test here reaches the desktop's opener.
TEST(OvUrlOpener, installedOpenerTakesTheAddressesUntilReplaced)
{
    std::vector<QUrl> first;
    std::vector<QUrl> second;
    const OvUrlOpener::Function previous = OvUrlOpener::setOpener(
        [&first](const QUrl& url)
        {
            first.push_back(url);
            return true;
        });
    EXPECT_TRUE(OvUrlOpener::open(QUrl("https://example.invalid/a")));

    const OvUrlOpener::Function replaced = OvUrlOpener::setOpener(
        [&second](const QUrl& url)
        {
            second.push_back(url);
            return false;
        });
    EXPECT_FALSE(OvUrlOpener::open(QUrl("mailto:someone@example.invalid")));
    ASSERT_TRUE(static_cast<bool>(replaced));
    EXPECT_TRUE(replaced(QUrl("file:///tmp/b")));

    OvUrlOpener::setOpener(previous);
    EXPECT_EQ(first, (std::vector<QUrl>{QUrl("https://example.invalid/a"), QUrl("file:///tmp/b")}));
    EXPECT_EQ(second, (std::vector<QUrl>{QUrl("mailto:someone@example.invalid")}));
}
