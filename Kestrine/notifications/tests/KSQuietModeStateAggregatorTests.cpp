/*
 * Changes settings on the shared bulletin server and checks what two of its clients make of them.
 * The quiet mode aggregator keeps a state and posts a notification when it changes; the section
 * settings cache values and pass them on to registered observers. Both are also taken through a
 * time when they miss a change and have to catch up.
 */
#include "notifications/KSNotificationSectionSettings.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "foundation/NotificationCenter.h"
#include "tidings/TDBulletinServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KSQuietModeStateAggregatorTests : public testing::Test {
protected:
    void SetUp() override {
        // The block captures this fixture, so TearDown has to remove it before the fixture goes.
        // It also checks that every post names the aggregator as its sender.
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSQuietModeStateChangedNotification), nullptr, nullptr, [this](const Notification& n) {
                EXPECT_EQ(n.object(), aggregator);
                ++posts;
            });
    }
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token.get()); }

    std::shared_ptr<TDBulletinServer> server = TDBulletinServer::sharedInstance();
    std::shared_ptr<KSQuietModeStateAggregator> aggregator = KSQuietModeStateAggregator::make();
    std::shared_ptr<Object> token;
    int posts = 0;
};

// Overrides one callback and leaves the others to the base class, so it shows that an observer
// need not answer everything it is sent.
class OrderOnlyObserver : public KSNotificationSectionSettingsObserver {
public:
    void updateSectionOrder(const std::vector<std::string>& order) override { orders.push_back(order); }
    std::vector<std::vector<std::string>> orders;
};

// The counterpart, deaf to the order itself. Each vector keeps the calls in sequence, so repeats
// show up as well.
class RuleObserver : public KSNotificationSectionSettingsObserver {
public:
    void updateSectionOrderRule(std::int64_t rule) override { rules.push_back(rule); }
    void updateSectionInfo(const std::string& sectionID) override { sections.push_back(sectionID); }
    std::vector<std::int64_t> rules;
    std::vector<std::string> sections;
};

} // namespace

TEST_F(KSQuietModeStateAggregatorTests, FollowsTheOverrideStateAndPostsOnlyOnChange) {
    EXPECT_FALSE(aggregator->isQuietModeEnabledAndActive());
    EXPECT_EQ(aggregator->quietModeState(), 0u);

    server->setAlertBehaviorOverrideState(2);
    EXPECT_TRUE(aggregator->isQuietModeEnabledAndActive());
    EXPECT_EQ(posts, 1);
    // The same value again is no change, so the count stays at 1.
    server->setAlertBehaviorOverrideState(2);
    EXPECT_EQ(posts, 1);

    // State 1 is stored but does not count as active, unlike 2. Going from 2 to 1 is a change and
    // brings the second post.
    server->setAlertBehaviorOverrideState(1);
    EXPECT_FALSE(aggregator->isQuietModeEnabledAndActive());
    EXPECT_EQ(aggregator->quietModeState(), 1u);
    EXPECT_EQ(posts, 2);
}

TEST_F(KSQuietModeStateAggregatorTests, OverridesSetEnabledWithoutPostingAndAreRefreshedOnReconnection) {
    // Of the two values used, 1 enables quiet mode and 3 does not. Neither posts, because posting
    // goes with the override state.
    server->setAlertBehaviorOverrides(1);
    EXPECT_TRUE(aggregator->isQuietModeEnabled());
    server->setAlertBehaviorOverrides(3);
    EXPECT_FALSE(aggregator->isQuietModeEnabled());
    EXPECT_EQ(posts, 0);

    // While disconnected the aggregator misses changes; connecting again fetches
    // the overrides but not the override state.
    server->setConnected(false);
    // Without a feed the observer hears nothing of the next two changes. The feed is restored
    // before the server connects, so that the reconnection reaches it.
    aggregator->observer()->setObserverFeed(TDObserverFeedNone);
    server->setAlertBehaviorOverrides(1);
    server->setAlertBehaviorOverrideState(2);
    aggregator->observer()->setObserverFeed(TDObserverFeedSettings);
    server->setConnected(true);
    EXPECT_TRUE(aggregator->isQuietModeEnabled());
    // The state of 2 set meanwhile was not fetched, so quiet mode is enabled yet not active.
    EXPECT_FALSE(aggregator->isQuietModeEnabledAndActive());
}

TEST(KSNotificationSectionSettingsTests, CachesAndFansOutToObserversThatListen) {
    auto server = TDBulletinServer::sharedInstance();
    auto settings = KSNotificationSectionSettings::make();
    auto orderOnly = std::make_shared<OrderOnlyObserver>();
    auto rules = std::make_shared<RuleObserver>();
    settings->registerSettingsObserver(orderOnly);
    settings->registerSettingsObserver(rules);

    server->setSectionOrderRule(1);
    server->setSectionOrder({"com.example.mail", "com.example.chat"});
    server->noteSectionInfoChanged("com.example.mail");
    settings->unregisterSettingsObserver(rules);
    // Changed while rules is unregistered: it must miss this call, and learn of the 2 only after
    // it is back.
    server->setSectionOrderRule(2);
    settings->registerSettingsObserver(rules);
    server->setConnected(true);

    EXPECT_EQ(settings->sectionOrderRule(), 2);
    EXPECT_EQ(settings->sectionOrder(), (std::vector<std::string>{"com.example.mail", "com.example.chat"}));
    // Still one call: neither the rule changes nor the reconnection sends the unchanged order
    // again.
    EXPECT_EQ(orderOnly->orders.size(), 1u);
    EXPECT_EQ(rules->rules, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(rules->sections, (std::vector<std::string>{"com.example.mail"}));
}
