/*
 * Checks the layout of generated identifiers and their trip through text. Parsing takes lower-case
 * digits as well but refuses a wrong length, hyphen position or digit.
 */
#include "foundation/UUID.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

TEST(UUIDTests, RandomIdentifiersAreVersion4InUpperCase) {
    const std::string text = UUID().UUIDString();
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(text[i], '-');
        } else {
            // The cast matters because isdigit is undefined for a negative char.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i])) ||
                        (text[i] >= 'A' && text[i] <= 'F'))
                << text;
        }
    }
    // Index 14 opens the third group and holds the version. Index 19 opens the fourth, where the
    // variant fixes the top two bits to 10 and leaves 8, 9, A or B.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    EXPECT_NE(UUID(), UUID());
}

TEST(UUIDTests, RoundTripThroughTheString) {
    const UUID made;
    const std::optional<UUID> parsed = UUID::withUUIDString(made.UUIDString());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, made);
    EXPECT_EQ(parsed->hash(), made.hash());
    // The set folds the two into one entry only if equality and hash agree.
    EXPECT_EQ(std::unordered_set<UUID>({made, *parsed}).size(), 1u);

    const std::optional<UUID> lower = UUID::withUUIDString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->UUIDString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(UUIDTests, MalformedStringsAreRefused) {
    // The entry with a missing hyphen has an extra digit at its end and so keeps the full 36
    // characters: hyphen positions must be checked, not just the length.
    const std::vector<std::string> malformed = {
        "",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5",   // one digit short
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", // one too many
        "E621E1F8C36C-495A-93FC-0C247A3E6E5F0",  // a hyphen missing
        "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",  // a hyphen misplaced
        "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",  // not hexadecimal
        "{621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
    };
    for (const std::string& text : malformed) {
        EXPECT_FALSE(UUID::withUUIDString(text).has_value()) << text;
    }
}
