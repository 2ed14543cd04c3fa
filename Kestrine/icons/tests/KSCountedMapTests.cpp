/*
 * Checks that a counted map makes a value on a key's first checkout, hands the same object to
 * later ones and forgets it once each checkout is matched by a check-in.
 */
#include "icons/KSCountedMap.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Check-in passes a value and no key, so countedMapKey() is what links a value to its entry.
class Bitmap final : public KSCountedMapValue<std::string> {
public:
    explicit Bitmap(std::string key) : key(std::move(key)) {}
    std::string countedMapKey() const override { return key; }
    std::string key;
};

using BitmapMap = KSCountedMap<std::string, Bitmap>;

} // namespace

TEST(KSCountedMapTests, ValueIsMadeOnceSharedAndDroppedAfterTheLastCheckin) {
    BitmapMap map;
    int made = 0;
    const auto make = [&](const std::string& key) {
        ++made;
        return std::make_shared<Bitmap>(key);
    };
    const auto first = map.checkoutValueForKeyCreationBlock("5", make);
    const auto second = map.checkoutValueForKeyCreationBlock("5", make);
    EXPECT_EQ(first, second);
    EXPECT_EQ(made, 1);

    // An equal key is not enough: a different object leaves the count at 2, and so does null.
    map.checkinValue(std::make_shared<Bitmap>("5")); // not the stored one
    map.checkinValue(nullptr);
    EXPECT_EQ(map.countForKey("5"), 2u);

    map.checkinValue(first);
    EXPECT_EQ(map.countForKey("5"), 1u);
    map.checkinValues(std::vector{second});
    EXPECT_EQ(map.countForKey("5"), 0u);
    // The local `first` still holds the old value, so a new one cannot land on its address and
    // compare equal by chance.
    EXPECT_NE(map.checkoutValueForKeyCreationBlock("5", make), first) << "redrawn after the last check-in";
    EXPECT_EQ(made, 2);
}

TEST(KSCountedMapTests, MissingBlockOrValueGivesNothingAndAForeignKeyIsAProgrammingError) {
    BitmapMap map;
    EXPECT_EQ(map.checkoutValueForKeyCreationBlock("a", nullptr), nullptr);
    EXPECT_EQ(map.checkoutValueForKeyCreationBlock("a", [](const std::string&) { return nullptr; }), nullptr);
    EXPECT_EQ(map.countForKey("a"), 0u);
    // The block answers a request for "a" with a value whose own key is "b".
    EXPECT_THROW(map.checkoutValueForKeyCreationBlock("a", [](const std::string&) { return std::make_shared<Bitmap>("b"); }),
                 InternalInconsistencyException);
}
