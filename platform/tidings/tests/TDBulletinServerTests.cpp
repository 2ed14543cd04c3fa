/*
 * Three observers share one recording delegate, so the order and number of recorded strings show
 * which of them the server reached. They differ only in feed: settings, lock screen and none. The
 * server is the shared instance, and its setters reach the delegate before they return, as nothing
 * here runs a loop.
 */
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingDelegate : public TDObserverDelegate {
public:
    void observerNoteAlertBehaviorOverrideStateChanged(TDObserver&, std::uint64_t state) override {
        calls.push_back("state " + std::to_string(state));
    }
    void observerNoteServerConnectionStateChanged(TDObserver&, bool connected) override {
        calls.push_back(connected ? "connected" : "disconnected");
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(TDBulletinServerTests, DeliversOnlyToValidObserversOnTheFeed) {
    auto server = TDBulletinServer::sharedInstance();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto settings = std::make_shared<TDObserver>();
    auto lockScreen = std::make_shared<TDObserver>();
    auto noFeed = std::make_shared<TDObserver>();
    for (const auto& observer : {settings, lockScreen, noFeed}) {
        observer->setDelegate(delegate);
    }
    settings->setObserverFeed(TDObserverFeedSettings);
    lockScreen->setObserverFeed(TDObserverFeedLockScreen);

    server->setAlertBehaviorOverrideState(2);
    // Connection changes are not tied to the settings feed: both observers with a feed hear this
    // one, hence "disconnected" twice, while the one without a feed hears nothing.
    server->setConnected(false);
    settings->invalidate();
    // The settings observer was the only one to hear state 2; now that it is invalid, state 1 is
    // recorded by nobody.
    server->setAlertBehaviorOverrideState(1);

    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"state 2", "disconnected", "disconnected"}));
    std::uint64_t overrides = 9;
    server->setAlertBehaviorOverrides(1);
    // A direct question is still answered after `invalidate`, which stops deliveries only. The
    // starting 9 shows that the completion ran and replaced it with 1.
    settings->getAlertBehaviorOverridesWithCompletion([&](std::uint64_t value) { overrides = value; });
    EXPECT_EQ(overrides, 1u);
}
