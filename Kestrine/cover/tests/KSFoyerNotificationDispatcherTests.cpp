/*
 * Checks how the cover's notification dispatcher stands between the platform dispatcher and two
 * destinations, one modal and one for the list. The fixture registers it with the platform, so a
 * post, modification or withdrawal made there travels through it to one of two recorders, which
 * keep the calls as text. Being active or not decides what the dispatcher intercepts and what it
 * clears, so tests switch that before they post. Some tests call the dispatcher directly to read
 * an answer that the recorders would not show.
 */
#include "cover/KSFoyerNotificationDispatcher.h"

#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each post, update or withdrawal leaves one string such as "post card", so comparing a single
// vector checks both the kind and the sequence of calls. Section settings go to a vector shared by
// both recorders, because a sequence across two objects can't be read from two separate logs.
class RecordingDestination : public KSFoyerNotificationDestination {
public:
    explicit RecordingDestination(std::string name) : name(std::move(name)) {}
    std::string foyerIdentifier() const override { return name; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("post " + request->notificationIdentifier());
    }
    void updateNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("update " + request->notificationIdentifier());
    }
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override {
        calls.push_back("withdraw " + request->notificationIdentifier());
    }
    void updateNotificationSectionSettings(const NCNotificationSectionSettings&) override {
        // The pointer is null until the fixture's SetUp assigns it, so a recorder used elsewhere
        // needs a vector before settings reach it.
        order->push_back(name);
    }
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef&) const override { return visible; }

    std::string name;
    bool visible = false;
    std::vector<std::string> calls;
    std::shared_ptr<std::vector<std::string>> order;
};

// A destination of the platform dispatcher that is not ready, like a busy banner.
class WaitingDestination : public NCNotificationDestination {
public:
    std::string identifier() const override { return NCNotificationDestinationBanner; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    bool isReadyToReceive() const override { return ready; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        posted.push_back(request->notificationIdentifier());
    }
    void modifyNotificationRequest(const NCNotificationRequestRef&) override {}
    void withdrawNotificationRequest(const NCNotificationRequestRef&) override {}
    // The platform holds requests back while this is false. Changing it announces nothing, so the
    // test must also tell the platform.
    bool ready = false;
    std::vector<std::string> posted;
};

struct RequestOptions {
    bool fullScreen = false;
    bool keepWhenUnlocked = false;
};

// Builds a new request on each call, so a later modification or withdrawal is tied to the posted
// one by its identifiers.
NCNotificationRequestRef makeRequest(const std::string& identifier, RequestOptions options = {}) {
    NCMutableNotificationRequest request;
    request.notificationIdentifier = identifier;
    request.sectionIdentifier = "com.example.mail";
    request.options.requestsFullScreenPresentation = options.fullScreen;
    request.options.addsToLockScreenWhenUnlocked = options.keepWhenUnlocked;
    return NCNotificationRequest::withMutableRequest(request);
}

std::shared_ptr<KSFoyerBehavior> behaviorWith(KSFoyerNotificationBehavior notifications) {
    auto behavior = KSFoyerBehavior::behavior();
    behavior->setNotificationBehavior(notifications);
    return behavior;
}

class KSFoyerNotificationDispatcherTests : public testing::Test {
protected:
    // Registration comes last, so both destinations are in place before the platform can send
    // anything. The dispatcher is left inactive; a test that needs it active must say so.
    void SetUp() override {
        modal->order = list->order = order;
        dispatcher->setModalDestination(modal);
        dispatcher->setListDestination(list);
        platform->registerDestination(dispatcher);
    }

    using Calls = std::vector<std::string>;
    std::shared_ptr<std::vector<std::string>> order = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RecordingDestination> modal = std::make_shared<RecordingDestination>("modal");
    std::shared_ptr<RecordingDestination> list = std::make_shared<RecordingDestination>("list");
    std::shared_ptr<KSFoyerNotificationDispatcher> dispatcher = std::make_shared<KSFoyerNotificationDispatcher>();
    std::shared_ptr<NCNotificationDispatcher> platform = std::make_shared<NCNotificationDispatcher>(nullptr);
};

} // namespace

TEST_F(KSFoyerNotificationDispatcherTests, ActivationHandsItselfToBothDestinationsAndTakesItBack) {
    EXPECT_EQ(dispatcher->participantState(), KSFoyerParticipantState::Inactive);
    dispatcher->setActive(true);
    // Activation is not counted: after two calls the single setActive(false) below still clears
    // both destinations.
    dispatcher->setActive(true);
    EXPECT_EQ(modal->dispatcher(), dispatcher);
    EXPECT_EQ(list->dispatcher(), dispatcher);
    EXPECT_EQ(dispatcher->participantState(), KSFoyerParticipantState::Active);

    dispatcher->setActive(false);
    EXPECT_EQ(modal->dispatcher(), nullptr);
    EXPECT_EQ(list->dispatcher(), nullptr);
    EXPECT_EQ(dispatcher->identifier(), NCNotificationDestinationLockScreen);
}

// Activity is decided first: while inactive even a full-screen request is left alone. Of the
// behaviours listed, only Temporary declines a plain request while active, and it still takes a
// full-screen one, so the last two rows differ in nothing but the full-screen flag.
TEST_F(KSFoyerNotificationDispatcherTests, InterceptsQueuedRequestsOnlyWhileActiveAndByNotificationBehavior) {
    struct Case {
        bool active;
        KSFoyerNotificationBehavior behavior;
        bool fullScreen;
        bool intercepts;
    };
    const Case cases[] = {
        {false, KSFoyerNotificationBehavior::Inherit, false, false},
        {false, KSFoyerNotificationBehavior::Inherit, true, false},
        {true, KSFoyerNotificationBehavior::Inherit, false, true},
        {true, KSFoyerNotificationBehavior::Default, false, true},
        {true, KSFoyerNotificationBehavior::Disabled, false, true},
        {true, KSFoyerNotificationBehavior::Temporary, false, false},
        {true, KSFoyerNotificationBehavior::Temporary, true, true},
    };
    for (const Case& c : cases) {
        dispatcher->setActive(c.active);
        dispatcher->setActiveBehavior(behaviorWith(c.behavior));
        EXPECT_EQ(dispatcher->interceptsQueueRequest(makeRequest("a", {.fullScreen = c.fullScreen})), c.intercepts)
            << "active " << c.active << ", behaviour " << static_cast<int>(c.behavior) << ", full screen "
            << c.fullScreen;
    }
}

TEST_F(KSFoyerNotificationDispatcherTests, RoutesFullScreenRequestsToTheModalDestinationAndTheRestToTheList) {
    dispatcher->setActive(true);
    platform->postNotificationWithRequest(makeRequest("card", {.fullScreen = true}));
    platform->postNotificationWithRequest(makeRequest("plain"));
    platform->modifyNotificationWithRequest(makeRequest("card", {.fullScreen = true}));
    platform->withdrawNotificationWithRequest(makeRequest("plain"));
    platform->withdrawNotificationWithRequest(makeRequest("card", {.fullScreen = true}));

    EXPECT_EQ(modal->calls, (Calls{"post card", "update card", "withdraw card"}));
    EXPECT_EQ(list->calls, (Calls{"post plain", "withdraw plain"}));
}

TEST_F(KSFoyerNotificationDispatcherTests, WhileInactiveAPostIsClearedUnlessItIsKeptForTheLockScreen) {
    // An inactive dispatcher still says it can receive, so the platform hands posts over and the
    // choice between clearing and keeping is made afterwards.
    EXPECT_TRUE(dispatcher->canReceiveNotificationRequest(makeRequest("a")));
    platform->postNotificationWithRequest(makeRequest("ignored"));
    platform->postNotificationWithRequest(makeRequest("kept", {.keepWhenUnlocked = true}));
    // The ignored request was cleared at once (the clearing withdraws it
    // here too); withdrawing it again reaches nobody.
    platform->withdrawNotificationWithRequest(makeRequest("ignored"));
    // Modifications and withdrawals are forwarded while inactive.
    dispatcher->modifyNotificationRequest(makeRequest("kept", {.keepWhenUnlocked = true}));
    platform->withdrawNotificationWithRequest(makeRequest("kept", {.keepWhenUnlocked = true}));

    EXPECT_TRUE(modal->calls.empty());
    // No "post ignored" comes before "withdraw ignored": the list is told to drop a request it
    // never got, so a list destination must accept a withdrawal for an identifier it doesn't know.
    EXPECT_EQ(list->calls, (Calls{"withdraw ignored", "post kept", "update kept", "withdraw kept"}));
}

TEST_F(KSFoyerNotificationDispatcherTests, AnActiveCoverTakesOverWhatAWaitingDestinationWouldHold) {
    const auto banner = std::make_shared<WaitingDestination>();
    platform->registerDestination(banner);
    dispatcher->setActive(true);
    // The banner is not ready, so the platform would hold this request for it. The active
    // dispatcher intercepts it first, and the banner never gets it, even once it is ready.
    platform->postNotificationWithRequest(makeRequest("taken"));
    dispatcher->setActive(false);
    // Without the flag the inactive dispatcher would clear this request instead of passing it to
    // the list.
    platform->postNotificationWithRequest(makeRequest("held", {.keepWhenUnlocked = true}));

    banner->ready = true;
    platform->destinationDidBecomeReadyToReceiveNotifications(*banner);

    EXPECT_EQ(list->calls, (Calls{"post taken", "post held"}));
    EXPECT_EQ(banner->posted, (std::vector<std::string>{"held"}));
}

TEST_F(KSFoyerNotificationDispatcherTests, SectionSettingsReachModalFirstAndExtensionsAreHiddenWhileInactive) {
    // Nothing has been activated yet, so this also shows that settings pass through an inactive
    // dispatcher.
    dispatcher->updateNotificationSectionSettings(NCNotificationSectionSettings{});
    EXPECT_EQ(*order, (Calls{"modal", "list"}));

    // The modal recorder keeps answering false, so the true answer after activation can come only
    // from the list. Before activation the list's answer does not count.
    list->visible = true;
    EXPECT_FALSE(dispatcher->isNotificationContentExtensionVisible(makeRequest("a")));
    dispatcher->setActive(true);
    EXPECT_TRUE(dispatcher->isNotificationContentExtensionVisible(makeRequest("a")));
}
