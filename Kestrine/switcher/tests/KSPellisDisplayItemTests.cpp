/*
 * Checks that two display items are equal only when type, identifier and suggestion agree, and
 * that equal items share a hash. The items compared are built separately, so a match has to come
 * from their contents and not from both sides being one object.
 */
#include "switcher/KSPellisDisplayItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class Suggestion final : public KSBestAppSuggestion {
public:
    explicit Suggestion(std::string identifier) : _identifier(std::move(identifier)) {}
    std::string uniqueIdentifier() const override { return _identifier; }
    std::string bundleIdentifier() const override { return "com.example.notes"; }

private:
    std::string _identifier;
};

std::shared_ptr<KSPellisDisplayItem> item(const std::string& suggestion) {
    return std::make_shared<KSPellisDisplayItem>(KSDisplayItemTypePellisApp, "com.example.notes",
                                                 std::make_shared<Suggestion>(suggestion));
}

TEST(KSPellisDisplayItemTests, ItemsCompareByTypeIdentifierAndSuggestion) {
    EXPECT_TRUE(item("A")->isEqual(*item("A")));
    EXPECT_EQ(item("A")->hash(), item("A")->hash()) << "equal items hash alike";
    EXPECT_FALSE(item("A")->isEqual(*item("B")));

    const auto plain =
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypePellisApp, "com.example.notes");
    EXPECT_FALSE(item("A")->isEqual(*plain));
    // Equality must give the same answer from either side, so the plain item has to refuse one
    // with a suggestion although it has none of its own to compare.
    EXPECT_FALSE(plain->isEqual(*item("A")));
    const KSPellisDisplayItem withoutSuggestion(KSDisplayItemTypePellisApp, "com.example.notes");
    EXPECT_FALSE(withoutSuggestion.isEqual(*item("A")));
    EXPECT_TRUE(
        withoutSuggestion.isEqual(KSPellisDisplayItem(KSDisplayItemTypePellisApp, "com.example.notes")));
}

} // namespace
