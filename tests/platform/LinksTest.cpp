/*
 * Pins down link handling by exact strings: encoding a single value, escaping a whole link, and
 * turning store links into web pages.
 */
#include <gtest/gtest.h>

#include "platform/services/Links.hpp"

namespace {

namespace links = zb::links;

TEST(Links, EncodingKeepsOnlyWhatIsSafeInAValue) {
    EXPECT_EQ(links::percentEncode("a b&c?d=e/f%g~h.i_j-k"), "a%20b%26c%3Fd%3De%2Ff%25g~h.i_j-k");
    EXPECT_EQ(links::percentEncode("me@x.example", "@"), "me@x.example");
    // Encoding goes byte by byte: é is two bytes in UTF-8, so it gives two escapes.
    EXPECT_EQ(links::percentEncode("é"), "%C3%A9");
}

TEST(Links, EscapingALinkLeavesItsStructureAndEarlierEscapes) {
    EXPECT_EQ(links::escape("market://search?q=pub: Vantoria"), "market://search?q=pub:%20Vantoria");
    // The % of an existing escape passes through, or %20 would become %2520.
    EXPECT_EQ(links::escape("https://a.example/p?x=1&y=%20#top"), "https://a.example/p?x=1&y=%20#top");
    EXPECT_EQ(links::escape("mailto:a@b?body=\"hi\"\n<x>"), "mailto:a@b?body=%22hi%22%0A%3Cx%3E");
}

TEST(Links, StoreAppLinksHaveTheStoresWebPages) {
    EXPECT_EQ(links::storeWebPage("market://details?id=com.vantoria.zembrook"),
              std::string(links::kStoreAppPage) + "com.vantoria.zembrook");
    // A search keeps its whole query, q= included; an app link passes on only the id's value.
    EXPECT_EQ(links::storeWebPage("market://search?q=pub:%20Vantoria"),
              std::string(links::kStoreSearchPage) + "q=pub:%20Vantoria");
    EXPECT_FALSE(links::storeWebPage("market://collection/x"));
    EXPECT_FALSE(links::storeWebPage("https://a.example"));
}

}  // namespace
