#include "lock/KSEventObserverRegistry.h"

#include "switcher/KSAppSuggestionManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSSEventObserver.h"

#include <gtest/gtest.h>

namespace {

std::string systemName(std::string_view event) { return KSSEventObserverGetSystemNotificationFromEvent(event); }

} // namespace

TEST(KSEventObserverRegistryTests, EventsArePostedAndStatesSetWithoutAPost) {
    const auto center = SystemNotificationCenter::sharedInstance();
    const int unlocked = center->registerCheck(systemName(KSSEventObserverEventUnlocked));
    const int dimmedForLock = center->registerCheck(systemName(KSSEventObserverStateDimmedForLock));
    center->check(unlocked);
    center->check(dimmedForLock);
    const auto registry = KSEventObserverRegistry::sharedInstance();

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
    const auto suggestions = KSAppSuggestionManager::sharedInstance();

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
