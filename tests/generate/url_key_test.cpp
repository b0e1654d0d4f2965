#include "generate/url_key.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlKeyTest, SameSiteTypedDifferentlyGivesOneKey) {
    const struct {
        std::string A;
        std::string B;
    } same[] = {
        {"http://example.jp/", "http://example.jp"},
        {"HTTP://Example.JP/x/", "http://example.jp/x"},
        {"http://example.jp:80/a", "http://example.jp/a"},
        {"https://example.jp:443/", "https://example.jp"},
        {"http://example.jp?q=1", "http://EXAMPLE.jp?q=1"},
        {"example.jp/", "example.jp"},
    };
    for (const auto& c : same)
        EXPECT_EQ(UrlKey(c.A), UrlKey(c.B)) << c.A << " / " << c.B;
}

TEST(UrlKeyTest, DifferentSitesKeepDifferentKeys) {
    const struct {
        std::string A;
        std::string B;
    } differ[] = {
        {"http://example.jp/A", "http://example.jp/a"},
        {"http://example.jp:8080/", "http://example.jp/"},
        {"https://example.jp:80/", "https://example.jp/"},
        {"http://example.jp:443/", "http://example.jp/"},
        {"http://example.jp//", "http://example.jp"},
        {"https://example.jp/", "http://example.jp/"},
        // The second byte of "ア" (83 41) is "A": it is not a letter to fold.
        {Sjis("http://ア.jp/"), "http://\x83"
                                "a.jp/"},
    };
    for (const auto& c : differ)
        EXPECT_NE(UrlKey(c.A), UrlKey(c.B)) << c.A << " / " << c.B;
}

} // namespace
