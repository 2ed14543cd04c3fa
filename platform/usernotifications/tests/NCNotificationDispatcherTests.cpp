#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingAlerting : public NCNotificationAlerting {
public:
    void alertOnPostForNotificationRequestForRequestDestinations(const NCNotificationRequestRef& request,
                                                                 const std::set<std::string>& destinations) override {
        // The set iterates in sorted order, so the line does not depend on the order of
        // registration: request "a" for list and banner gives "post a banner list".
        std::string line = "post " + request->notificationIdentifier();
        for (const auto& identifier : destinations) {
            line += " " + identifier;
        }
        calls.push_back(line);
    }
    void alertOnPresentationForNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("present " + request->notificationIdentifier());
    }
    void killAlertsForNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("kill " + request->notificationIdentifier());
    }
    // Leaves no line, so the exact comparisons of `calls` neither require nor forbid this call.
    void resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef&) override {}
    std::vector<std::string> calls;
};

class RecordingDestination : public NCNotificationDestination {
public:
    explicit RecordingDestination(std::string identifier) : _identifier(std::move(identifier)) {}
    std::string identifier() const override { return _identifier; }
    // Reads the field at each call, so a test can change the answer between two posts. Refusing is
    // separate from not being ready: a refused request is not held for later.
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const override {
        return request->sectionIdentifier() != refusedSection;
    }
    bool isReadyToReceive() const override { return ready; }
    bool suppressAlerts() const override { return suppressing; }
    bool interceptsQueueRequest(const NCNotificationRequestRef& request) const override {
        return request->sectionIdentifier() == interceptedSection;
    }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        // The title is recorded with the identifier so that a modify can be seen to carry the new
        // content and not the posted one.
        calls.push_back("post " + request->notificationIdentifier() + " " + request->content().title);
    }
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("modify " + request->notificationIdentifier() + " " + request->content().title);
    }
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("withdraw " + request->notificationIdentifier());
    }
    std::string refusedSection;
    // Matches none of the sections used in these tests, so a destination intercepts nothing until
    // a test sets this.
    std::string interceptedSection = "(none)";
    bool ready = true;
    bool suppressing = false;
    std::vector<std::string> calls;

private:
    std::string _identifier;
};

// Every call builds a new object. Tests that post makeRequest("a") and later withdraw another
// makeRequest("a") thus also check that the dispatcher finds a request without being handed the
// same pointer.
NCNotificationRequestRef makeRequest(const std::string& identifier, const std::string& title = "t",
                                     const std::string& section = "com.example.mail") {
    NCMutableNotificationRequest request;
    request.notificationIdentifier = identifier;
    request.sectionIdentifier = section;
    request.content.title = title;
    return NCNotificationRequest::withMutableRequest(request);
}

class NCNotificationDispatcherTests : public testing::Test {
protected:
    std::shared_ptr<RecordingAlerting> alerting = std::make_shared<RecordingAlerting>();
    // Must stay below `alerting`: members are initialized in the order of declaration, and this
    // one is built from it.
    std::shared_ptr<NCNotificationDispatcher> dispatcher = std::make_shared<NCNotificationDispatcher>(alerting);
    std::shared_ptr<RecordingDestination> banner = std::make_shared<RecordingDestination>("banner");
    std::shared_ptr<RecordingDestination> list = std::make_shared<RecordingDestination>("list");
    using Calls = std::vector<std::string>;
};

} // namespace

TEST_F(NCNotificationDispatcherTests, PostsToEnabledDestinationsThatAcceptAndAlertsOnce) {
    dispatcher->registerDestination(banner);
    dispatcher->registerDestination(list);
    // A second registration of the same destination must not count twice, or banner would record
    // "post a t" two times.
    dispatcher->registerDestination(banner);
    list->refusedSection = "com.example.mail";

    dispatcher->postNotificationWithRequest(makeRequest("a"));
    // From here the roles are swapped: banner is disabled and list accepts, so "a" reaches banner
    // alone and "b" reaches list alone.
    dispatcher->setDestinationEnabled(banner, false);
    list->refusedSection.clear();
    dispatcher->postNotificationWithRequest(makeRequest("b"));

    EXPECT_EQ(banner->calls, (Calls{"post a t"}));
    EXPECT_EQ(list->calls, (Calls{"post b t"}));
    // The alert names only the destinations that took the request, not all that are registered.
    EXPECT_EQ(alerting->calls, (Calls{"post a banner", "post b list"}));
    EXPECT_EQ(banner->delegate().lock(), dispatcher);
}

TEST_F(NCNotificationDispatcherTests, ModifyAndWithdrawReachOnlyDestinationsHoldingTheRequest) {
    dispatcher->registerDestination(banner);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    // Registered after the post, so list does not hold "a"; the modify and the withdrawal below
    // must both pass it by.
    dispatcher->registerDestination(list);

    dispatcher->modifyNotificationWithRequest(makeRequest("a", "new"));
    dispatcher->withdrawNotificationWithRequest(makeRequest("a"));
    dispatcher->withdrawNotificationWithRequest(makeRequest("unknown"));

    EXPECT_EQ(banner->calls, (Calls{"post a t", "modify a new", "withdraw a"}));
    EXPECT_TRUE(list->calls.empty());
    // The modify adds no line here, and the unknown request adds no "kill unknown".
    EXPECT_EQ(alerting->calls, (Calls{"post a banner", "kill a"}));
}

TEST_F(NCNotificationDispatcherTests, ModifyOfAnUnknownRequestPostsIt) {
    dispatcher->registerDestination(banner);
    dispatcher->modifyNotificationWithRequest(makeRequest("a"));
    EXPECT_EQ(banner->calls, (Calls{"post a t"}));
}

TEST_F(NCNotificationDispatcherTests, HoldsRequestsUntilTheDestinationIsReady) {
    banner->ready = false;
    dispatcher->registerDestination(banner);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    dispatcher->postNotificationWithRequest(makeRequest("b"));
    // Withdrawn while still waiting: "b" must leave the held requests, yet its alert is killed all
    // the same.
    dispatcher->withdrawNotificationWithRequest(makeRequest("b"));
    EXPECT_TRUE(banner->calls.empty());

    banner->ready = true;
    // The dispatcher learns of readiness through this call; the test sets the field first, so that
    // both agree when the held requests go out.
    dispatcher->destinationDidBecomeReadyToReceiveNotifications(*banner);

    EXPECT_EQ(banner->calls, (Calls{"post a t"}));
    // The alert for "a" comes with its delivery and not with its post, hence after "kill b".
    EXPECT_EQ(alerting->calls, (Calls{"kill b", "post a banner"}));
}

TEST_F(NCNotificationDispatcherTests, ReadyInterceptorTakesOverRequestsOthersWouldHold) {
    banner->ready = false;
    // Refusing and intercepting the same section shows that interception wins: the only way "a"
    // can reach list is by being taken over.
    list->refusedSection = "com.example.mail";
    list->interceptedSection = "com.example.mail";
    dispatcher->registerDestination(banner);
    dispatcher->registerDestination(list);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    // Not ready, the interceptor takes nothing over; neither does a disabled one.
    list->ready = false;
    dispatcher->postNotificationWithRequest(makeRequest("b"));
    list->ready = true;
    dispatcher->setDestinationEnabled(list, false);
    dispatcher->postNotificationWithRequest(makeRequest("c"));

    banner->ready = true;
    dispatcher->destinationDidBecomeReadyToReceiveNotifications(*banner);

    EXPECT_EQ(list->calls, (Calls{"post a t"}));
    // "a" is absent because the interceptor took it; "b" and "c" were held for banner and arrive
    // in the order they were posted.
    EXPECT_EQ(banner->calls, (Calls{"post b t", "post c t"}));
}

TEST_F(NCNotificationDispatcherTests, SuppressingDestinationSkipsTheAlert) {
    // One suppressing destination silences the alert for the whole request, even though banner
    // receives it and does not suppress.
    list->suppressing = true;
    dispatcher->registerDestination(banner);
    dispatcher->registerDestination(list);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    EXPECT_EQ(banner->calls, (Calls{"post a t"}));
    EXPECT_TRUE(alerting->calls.empty());
}

TEST_F(NCNotificationDispatcherTests, PresentationAlertsUnlessSuppressedAndClearingWithdraws) {
    dispatcher->registerDestination(banner);
    auto request = makeRequest("a");
    dispatcher->postNotificationWithRequest(request);
    dispatcher->destinationWillPresentNotificationRequest(*banner, request, false);
    // Two presentations leave a single "present a" below: with true as the last argument no alert
    // is asked for.
    dispatcher->destinationWillPresentNotificationRequest(*banner, request, true);
    dispatcher->destinationRequestsClearingNotificationRequest(*banner, request);
    EXPECT_EQ(alerting->calls, (Calls{"post a banner", "present a", "kill a"}));
    EXPECT_EQ(banner->calls.back(), "withdraw a");
}

TEST_F(NCNotificationDispatcherTests, UnregisteredDestinationGetsNothingAndAbsentRequestsAreRefused) {
    dispatcher->registerDestination(banner);
    dispatcher->unregisterDestination(banner);
    // Enabling a destination that is no longer registered must not bring it back.
    dispatcher->setDestinationEnabled(banner, true);
    // A null request is dropped before any recorder hears of it.
    dispatcher->postNotificationWithRequest(nullptr);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    EXPECT_FALSE(dispatcher->isDestinationRegistered(banner));
    EXPECT_TRUE(banner->calls.empty());
    EXPECT_TRUE(alerting->calls.empty());
    EXPECT_EQ(banner->delegate().lock(), nullptr);
}

TEST(NCNotificationRequestTests, ComparesByValueAndDigestsItsIdentifier) {
    EXPECT_TRUE(makeRequest("a")->isEqual(*makeRequest("a")));
    EXPECT_FALSE(makeRequest("a")->isEqual(*makeRequest("a", "other")));
    EXPECT_EQ(NCLogDigest("a"), NCLogDigest("a"));
    EXPECT_NE(NCLogDigest("a"), NCLogDigest("b"));
    // The digest has a fixed length of 8 characters, even for an identifier of one.
    EXPECT_EQ(NCLogDigest("a").size(), 8u);
}

TEST_F(NCNotificationDispatcherTests, ClearingSectionsWithdrawsEveryRequestOfThoseSectionsOnly) {
    dispatcher->registerDestination(list);
    dispatcher->postNotificationWithRequest(makeRequest("a", "t", "mail"));
    dispatcher->postNotificationWithRequest(makeRequest("b", "t", "chat"));
    dispatcher->postNotificationWithRequest(makeRequest("c", "t", "mail"));
    list->calls.clear();
    // "news" has no request and is simply passed over; "a" and "c" go in posting order, and "b"
    // stays for the next step.
    dispatcher->destinationRequestsClearingNotificationRequestsInSections(*list, {"mail", "news"});
    EXPECT_EQ(list->calls, (Calls{"withdraw a", "withdraw c"}));
    dispatcher->destinationRequestsClearingNotificationRequests(*list, {makeRequest("b", "t", "chat")});
    EXPECT_EQ(list->calls.back(), "withdraw b");
}

// A destination that lets a request go on receipt (the lock screen while the
// device is unlocked) leaves it with the others, which can still clear it.
TEST_F(NCNotificationDispatcherTests, ClearingFromOneDestinationLeavesTheRequestWithTheOthers) {
    dispatcher->registerDestination(banner);
    dispatcher->registerDestination(list);
    dispatcher->postNotificationWithRequest(makeRequest("a"));
    // The last argument names destinations by their identifier(), so list keeps the request
    // although banner gives it up.
    dispatcher->destinationRequestsClearingNotificationRequestsFromDestinations(*banner, {makeRequest("a")},
                                                                               {"banner"});
    EXPECT_EQ(banner->calls, (Calls{"post a t", "withdraw a"}));
    EXPECT_EQ(list->calls, (Calls{"post a t"}));

    dispatcher->destinationRequestsClearingNotificationRequest(*list, makeRequest("a"));
    EXPECT_EQ(list->calls.back(), "withdraw a") << "the dispatcher still knows it";
    EXPECT_EQ(banner->calls.size(), 2u) << "and withdraws it only where it still is";
}
