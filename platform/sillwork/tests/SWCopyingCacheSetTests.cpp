#include "sillwork/SWCopyingCacheSet.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Scene final : Object {
    std::string identifier;
    explicit Scene(std::string identifier) : identifier(std::move(identifier)) {}
    bool isEqual(const Object& other) const override {
        auto scene = dynamic_cast<const Scene*>(&other);
        return scene && scene->identifier == identifier;
    }
};

TEST(SWCopyingCacheSetTests, SnapshotsAreSharedUntilTheNextChange) {
    SWCopyingCacheSet<Scene> scenes;
    auto mail = std::make_shared<Scene>("mail");
    auto notes = std::make_shared<Scene>("notes");
    scenes.addObject(mail);
    scenes.addObject(notes);

    auto first = scenes.immutableSet();
    EXPECT_EQ(scenes.immutableSet(), first);
    EXPECT_EQ(*first, (SWCopyingCacheSet<Scene>::ImmutableSet{mail, notes}));

    scenes.removeObject(mail);
    auto second = scenes.immutableSet();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->size(), 2u);
    EXPECT_EQ(*second, (SWCopyingCacheSet<Scene>::ImmutableSet{notes}));

    // Changes that change nothing keep the snapshot.
    scenes.removeObject(mail);
    scenes.addObject(std::make_shared<Scene>("notes"));
    EXPECT_EQ(scenes.immutableSet(), second);
}

TEST(SWCopyingCacheSetTests, MembershipIsByEquality) {
    SWCopyingCacheSet<Scene> scenes;
    scenes.addObject(std::make_shared<Scene>("mail"));
    EXPECT_TRUE(scenes.containsObject(std::make_shared<Scene>("mail")));
    scenes.addObject(std::make_shared<Scene>("mail"));
    EXPECT_EQ(scenes.count(), 1u);
    scenes.removeObject(std::make_shared<Scene>("mail"));
    EXPECT_EQ(scenes.count(), 0u);
    EXPECT_THROW(scenes.addObject(nullptr), InternalInconsistencyException);
}

} // namespace
