/*
 * Pins down the record of what a cover page asks of the cover: scrolling, idle timer,
 * notifications, proximity and restricted capabilities. Records from several sources are merged
 * with unionBehavior, where the larger enum value wins and the capability masks are joined. The
 * tests therefore depend on the numeric order of the enums, and renumbering one changes which
 * request wins.
 */
#include "workspace/KSFoyerBehavior.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Takes a plain number so that the cases can speak of larger and smaller values.
std::shared_ptr<KSFoyerBehavior> behaviorWithScrolling(std::int64_t strategy) {
    auto behavior = KSFoyerBehavior::behavior();
    behavior->setScrollingStrategy(static_cast<KSFoyerScrollingStrategy>(strategy));
    return behavior;
}

TEST(KSFoyerBehaviorTests, AUnionKeepsTheLargerValueOfEachField) {
    struct Case {
        std::int64_t mine;
        std::int64_t theirs;
        std::int64_t expected;
    };
    // The pairs 2, 1 and 1, 2 both give 2, so the result does not depend on which side is merged
    // into which. A 0 loses to a set value on either side.
    for (const Case& c : {Case{2, 1, 2}, Case{1, 2, 2}, Case{4, 3, 4}, Case{0, 1, 1}, Case{3, 0, 3}}) {
        auto behavior = behaviorWithScrolling(c.mine);
        behavior->unionBehavior(behaviorWithScrolling(c.theirs).get());
        EXPECT_EQ(behavior->scrollingStrategy(), static_cast<KSFoyerScrollingStrategy>(c.expected))
            << c.mine << " with " << c.theirs;
    }

    // The larger value sits on different sides here: the idle duration is kept from mine while the
    // warn mode comes from theirs, so fields are decided one by one and not record by record.
    auto mine = KSFoyerBehavior::behavior();
    mine->setIdleTimerDuration(KSFoyerIdleTimerDuration::NoTimeout);
    mine->setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
    mine->setRestrictedCapabilities(KSFoyerCapabilityCamera);
    auto theirs = KSFoyerBehavior::behavior();
    theirs->setIdleTimerDuration(KSFoyerIdleTimerDuration::PasscodeEntry);
    theirs->setIdleTimerMode(KSFoyerIdleTimerMode::Manual);
    theirs->setIdleWarnMode(KSFoyerIdleWarnMode::Warn);
    theirs->setNotificationBehavior(KSFoyerNotificationBehavior::Temporary);
    theirs->setProximityDetectionMode(KSFoyerProximityDetectionMode::FaceContact);
    theirs->setRestrictedCapabilities(KSFoyerCapabilityTapmark);
    mine->unionBehavior(theirs.get());
    EXPECT_EQ(mine->idleTimerDuration(), KSFoyerIdleTimerDuration::NoTimeout);
    EXPECT_EQ(mine->idleTimerMode(), KSFoyerIdleTimerMode::Manual);
    EXPECT_EQ(mine->idleWarnMode(), KSFoyerIdleWarnMode::Warn);
    EXPECT_EQ(mine->notificationBehavior(), KSFoyerNotificationBehavior::Temporary);
    EXPECT_EQ(mine->proximityDetectionMode(), KSFoyerProximityDetectionMode::FaceContact);
    // The masks are joined bit by bit; taking the larger number would lose one of the two
    // restrictions.
    EXPECT_EQ(mine->restrictedCapabilities(), KSFoyerCapabilityCamera | KSFoyerCapabilityTapmark);

    const auto before = mine->copy();
    // Merging a record with itself or with null must leave it as it was.
    mine->unionBehavior(mine.get());
    mine->unionBehavior(nullptr);
    EXPECT_TRUE(mine->isEqual(*before));
}

TEST(KSFoyerBehaviorTests, RestrictionsAreAskedAddedAndRemovedAsMasks) {
    auto behavior = KSFoyerBehavior::behavior();
    behavior->addRestrictedCapabilities(8);
    EXPECT_FALSE(behavior->areRestrictedCapabilities(KSFoyerCapabilityUnlock));
    // An empty mask asks for nothing, so the answer is yes whatever is restricted.
    EXPECT_TRUE(behavior->areRestrictedCapabilities(0));
    // Adding joins the mask already there: 8 and then 16 leaves both bits set, and removing 16
    // below leaves 8, Tapmark.
    behavior->addRestrictedCapabilities(16);
    EXPECT_TRUE(behavior->areRestrictedCapabilities(KSFoyerCapabilityUnlock));

    const auto before = behavior->copy();
    // Removing a capability that was not restricted changes nothing; a toggle would add it
    // instead.
    behavior->removeRestrictedCapabilities(KSFoyerCapabilityLogout);
    EXPECT_TRUE(behavior->isEqual(*before));
    behavior->removeRestrictedCapabilities(16);
    EXPECT_EQ(behavior->restrictedCapabilities(), KSFoyerCapabilityTapmark);

    behavior->reset();
    EXPECT_TRUE(behavior->isEqual(*KSFoyerBehavior::behavior()));
}

TEST(KSFoyerBehaviorTests, RecordsCompareByValueAndHashAlike) {
    auto a = KSFoyerBehavior::behavior();
    a->setIdleTimerMode(KSFoyerIdleTimerMode::Disabled);
    // Answers a new record with the provider's values, so the change to b below does not reach a.
    // A null provider gives a fresh record, not null.
    const auto b = KSFoyerBehavior::behaviorForProvider(a.get());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_TRUE(a->copy()->isEqual(*a));
    // Default is a value of its own and not the Inherit of an untouched field, so the records now
    // differ.
    b->setProximityDetectionMode(KSFoyerProximityDetectionMode::Default);
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(KSFoyerBehavior::behaviorForProvider(nullptr)->isEqual(*KSFoyerBehavior::behavior()));
}

TEST(KSFoyerBehaviorTests, CapabilitiesPrintTheirNamedBitsThenUnlock) {
    struct Case {
        KSFoyerCapability capabilities;
        std::string text;
    };
    // Unlock is printed only after another name: 24 is 8 + 16 and gives "Tapmark, Unlock", while
    // 16 alone gives "(none)". Bits without a name, such as 1, also give "(none)".
    for (const Case& c :
         {Case{0, "(none)"}, Case{16, "(none)"}, Case{1, "(none)"}, Case{24, "Tapmark, Unlock"},
          Case{194, "Veska, ControlCenter, NotificationCenter"}, Case{4096 | 2048 | 4, "Camera, Logout"}}) {
        EXPECT_EQ(KSFoyerCapabilitiesDescription(c.capabilities), c.text) << c.capabilities;
    }
}

TEST(KSFoyerBehaviorTests, TheDescriptionNamesEveryField) {
    auto behavior = KSFoyerBehavior::behavior();
    // An untouched field is printed as Inherit, not left out.
    EXPECT_NE(
        behavior->description().find("idleTimerDuration = Inherit; idleTimerMode = Inherit; idleWarnMode = "
                                     "Inherit; scrollingStrategy = Inherit; notificationBehavior = Inherit; "
                                     "restrictedCapabilities = (none); proxMode = Inherit"),
        std::string::npos)
        << behavior->description();
    behavior->setIdleTimerDuration(KSFoyerIdleTimerDuration::NoTimeout);
    behavior->setScrollingStrategy(KSFoyerScrollingStrategy::RegionDefined);
    // NoTimeout prints as "(none)", the same text an unknown number gets, so the text alone does
    // not tell the two apart.
    EXPECT_NE(behavior->description().find("idleTimerDuration = (none)"), std::string::npos);
    EXPECT_NE(behavior->description().find("scrollingStrategy = RegionDefined"), std::string::npos);
    EXPECT_EQ(KSFoyerIdleWarnModeDescription(static_cast<KSFoyerIdleWarnMode>(-1)), "(none)");
}

} // namespace
