#include "base/KSShellServices.h"
#include "lock/KSEventObserverRegistry.h"

#include "switcher/KSAppSuggestionManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSSEventObserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

std::string systemName(std::string_view event) { return KSSEventObserverGetSystemNotificationFromEvent(event); }

} // namespace

TEST(KSEventObserverRegistryTests, EventsArePostedAndStatesSetWithoutAPost) {
    const auto center = SystemNotificationCenter::sharedInstance();
    const int unlocked = center->registerCheck(systemName(KSSEventObserverEventUnlocked));
    const int dimmedForLock = center->registerCheck(systemName(KSSEventObserverStateDimmedForLock));
    center->check(unlocked);
    center->check(dimmedForLock);
    const auto registry = KSShellServices::current().lock().eventObserverRegistry();

    registry->postEventToInterestedObservers(KSSEventObserverEventUnlocked);
    registry->setValueForState(true, KSSEventObserverStateDimmedForLock);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(center->check(unlocked));
    EXPECT_EQ(center->getState(systemName(KSSEventObserverStateDimmedForLock)), 1u);
    EXPECT_FALSE(center->check(dimmedForLock)) << "a state is set, not posted";

    registry->setValueForState(false, KSSEventObserverStateDimmedForLock);
    RunLoop::runUntilIdle();
    EXPECT_EQ(center->getState(systemName(KSSEventObserverStateDimmedForLock)), 0u);
}

TEST(KSEventObserverRegistryTests, TheHandOverInterfaceIsPublishedOnEachChange) {
    const auto center = SystemNotificationCenter::sharedInstance();
    const int visible = center->registerCheck(systemName(KSSEventObserverEventPellisUIBecameVisible));
    const int obscured = center->registerCheck(systemName(KSSEventObserverEventPellisUIWasObscured));
    center->check(visible);
    center->check(obscured);
    const auto suggestions = KSShellServices::current().switcher().appSuggestionManager();

    suggestions->setHandOverUIVisible(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(center->check(visible));
    EXPECT_EQ(center->getState(systemName(KSSEventObserverStatePellisUIIsVisible)), 1u);

    suggestions->setHandOverUIVisible(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(center->check(visible)) << "no change, no post";

    suggestions->setHandOverUIVisible(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(center->check(obscured));
    EXPECT_EQ(center->getState(systemName(KSSEventObserverStatePellisUIIsVisible)), 0u);
}

TEST(KSEventObserverRegistryTests, ObserverTokensAreKeptPerEventAndDoNotChangeWhatIsPosted) {
    const auto registry = KSShellServices::current().lock().eventObserverRegistry();
    const auto descriptor = [](std::string_view event) {
        return Value(Value::Dictionary{{std::string(KSEventObserverRegistryEventNameKey), Value(std::string(event))}});
    };
    const std::string unlocked(KSSEventObserverEventUnlocked);

    registry->removeObserverWithTokenForEvent(7, unlocked);
    EXPECT_TRUE(registry->observers().empty()) << "an event nobody followed stays unknown";

    registry->handleEventTokenAction(descriptor(unlocked), 7, 1);
    registry->handleEventTokenAction(descriptor(unlocked), 8, 1);
    registry->handleEventTokenAction(Value(), 9, 1);
    registry->handleEventTokenAction(Value(Value::Dictionary{}), 9, 1);
    ASSERT_EQ(registry->observers().size(), 1u) << "a descriptor without a name is ignored";
    EXPECT_EQ(registry->observers().at(unlocked), (std::set<std::uint64_t>{7, 8}));

    registry->handleEventTokenAction(descriptor(unlocked), 7, 2);
    registry->handleEventTokenAction(descriptor(unlocked), 8, 0);
    ASSERT_EQ(registry->observers().count(unlocked), 1u) << "the event keeps its set, even empty";
    EXPECT_TRUE(registry->observers().at(unlocked).empty());

    // Nobody follows the event: it is posted all the same.
    const auto center = SystemNotificationCenter::sharedInstance();
    const int token = center->registerCheck(systemName(KSSEventObserverEventUnlocked));
    center->check(token);
    registry->postEventToInterestedObservers(KSSEventObserverEventUnlocked);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(center->check(token));
}
