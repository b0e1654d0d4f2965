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

// The view skips making the key where the URL already is one: it must give the key either way,
// from one buffer kept over calls as a check keeps it.
TEST(UrlKeyTest, ViewIsTheKey) {
    const std::string urls[] = {
        "http://example.jp/",
        "http://example.jp/x/",
        "HTTP://example.jp/",
        "http://Example.jp/Path/",
        "http://example.jp:80/a",
        "https://example.jp:443",
        "https://example.jp:80/",
        "http://example.jp?q=A",
        "example.jp/",
        "Example.JP",
        "",
        "/",
        "http://",
        Sjis("http://ア.jp/"),
        // A lead byte ending the scheme takes the ':' with it.
        "ht\x83://A.jp/",
    };
    std::string buffer;
    for (const std::string& url : urls)
        EXPECT_EQ(UrlKeyView(buffer, url), UrlKey(url)) << url;
}

} // namespace
