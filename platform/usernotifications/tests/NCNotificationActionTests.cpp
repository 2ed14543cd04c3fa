#include "usernotifications/NCBulletinNotificationSource.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "tidings/TDBulletinServer.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class ListDestination final : public NCNotificationDestination {
public:
    std::string identifier() const override { return "list"; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        requests.push_back(request);
    }
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override {
        requests.push_back(request);
    }
    void withdrawNotificationRequest(const NCNotificationRequestRef&) override {
        requests.push_back(nullptr);
    }
    std::vector<NCNotificationRequestRef> requests;
};

class Runner final : public NCNotificationActionRunner {
public:
    void executeAction(const NCNotificationActionRef&, std::int64_t origin, const Value&,
                       const std::function<void(bool)>& completion) override {
        calls.push_back("run from " + std::to_string(origin));
        completion(true);
    }
    std::vector<std::string> calls;
};

// Answers permission and will-execute with the given values and records the calls.
class Delegate final : public NCNotificationDispatcherDelegate {
public:
    void dispatcherRequestPermissionToExecuteAction(NCNotificationDispatcher&, const NCNotificationActionRef&,
                                                    const NCNotificationDestination& destination,
                                                    const NCNotificationRequestRef&, const Value&,
                                                    const Completion& completion) override {
        calls->push_back("permission " + destination.identifier());
        completion(allows);
    }
    void dispatcherWillExecuteAction(NCNotificationDispatcher&, const NCNotificationActionRef&,
                                     const NCNotificationRequestRef&, const Value&,
                                     const Completion& completion) override {
        calls->push_back("will");
        completion(proceeds);
    }
    void dispatcherDidExecuteAction(NCNotificationDispatcher&, const NCNotificationActionRef&,
                                    const NCNotificationRequestRef&) override {
        calls->push_back("did");
    }
    std::int64_t launchOriginFromDestination(const std::string&) override { return 7; }

    std::vector<std::string>* calls = nullptr;
    bool allows = true;
    bool proceeds = true;
};

NCNotificationRequestRef request() {
    NCMutableNotificationRequest mutableRequest;
    mutableRequest.notificationIdentifier = "a";
    return NCNotificationRequest::withMutableRequest(mutableRequest);
}

class NCNotificationActionTests : public testing::Test {
protected:
    NCNotificationActionRef action() const {
        NCMutableNotificationAction mutableAction;
        mutableAction.identifier = "open";
        mutableAction.actionRunner = runner;
        return NCNotificationAction::withMutableAction(mutableAction);
    }
    std::optional<bool> execute(NCNotificationActionRef chosen) {
        std::optional<bool> ran;
        dispatcher->destinationExecutesAction(*list, chosen, request(), Value(),
                                              [&](bool value) { ran = value; });
        return ran;
    }

    std::shared_ptr<NCNotificationDispatcher> dispatcher =
        std::make_shared<NCNotificationDispatcher>(nullptr);
    std::shared_ptr<ListDestination> list = std::make_shared<ListDestination>();
    std::shared_ptr<Runner> runner = std::make_shared<Runner>();
};

} // namespace

TEST_F(NCNotificationActionTests, TheDelegateDecidesWhetherTheRunnerRuns) {
    std::optional<bool> allowed;
    dispatcher->destinationRequestsPermissionToExecuteAction(*list, action(), request(), Value(),
                                                             [&](bool value) { allowed = value; });
    EXPECT_EQ(allowed, true) << "without a delegate every action may run";
    EXPECT_EQ(execute(action()), true);

    std::vector<std::string> calls;
    auto delegate = std::make_shared<Delegate>();
    delegate->calls = &calls;
    dispatcher->setDelegate(delegate);
    delegate->allows = false;
    dispatcher->destinationRequestsPermissionToExecuteAction(*list, action(), request(), Value(),
                                                             [&](bool value) { allowed = value; });
    EXPECT_EQ(allowed, false);
    EXPECT_EQ(execute(action()), true);
    delegate->proceeds = false;
    EXPECT_EQ(execute(action()), false);

    EXPECT_EQ(runner->calls, (std::vector<std::string>{"run from 0", "run from 7"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"permission list", "will", "did", "will"}));
    EXPECT_EQ(execute(nullptr), false);
}

TEST(NCBulletinNotificationSourceTests, BulletinsBecomeRequestsForEveryDestination) {
    auto dispatcher = std::make_shared<NCNotificationDispatcher>(nullptr);
    auto list = std::make_shared<ListDestination>();
    dispatcher->registerDestination(list);
    auto source = NCBulletinNotificationSource::withDispatcher(dispatcher);

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    bulletin->message = "At noon";
    bulletin->sound = TDSound{1007};
    bulletin->realertCount = 2;
    const auto server = TDBulletinServer::sharedInstance();
    server->publishBulletin(bulletin, TDObserverFeedNotifications);
    server->publishBulletin(bulletin, TDObserverFeedNotifications);
    server->withdrawBulletinWithID("b");
    // Bulletins of other feeds are not the source's.
    server->publishBulletin(bulletin, TDObserverFeedLockScreen);

    ASSERT_EQ(list->requests.size(), 3u);
    const auto& posted = *list->requests[0];
    EXPECT_EQ(posted.notificationIdentifier(), "b");
    EXPECT_EQ(posted.sectionIdentifier(), "com.example.mail");
    NCNotificationContent expected{"Lunch?", "", "At noon"};
    expected.date = Date::now();
    EXPECT_EQ(posted.content(), expected) << "came now: the bulletin gave no date";
    ASSERT_TRUE(posted.sound().has_value());
    EXPECT_EQ(posted.sound()->soundType, NCNotificationSound::Type::SystemSound);
    EXPECT_EQ(posted.sound()->systemSoundID, 1007u);
    EXPECT_EQ(posted.options().realertCount, 2u);
    EXPECT_EQ(posted.requestDestinations(),
              (std::set<std::string>{NCNotificationDestinationBanner, NCNotificationDestinationLockScreen,
                                     NCNotificationDestinationNotificationCenter,
                                     NCNotificationDestinationCorvid}));
    EXPECT_EQ(*list->requests[1], posted) << "the modification";
    EXPECT_EQ(list->requests[2], nullptr) << "the withdrawal";
}

TEST(NCBulletinNotificationSourceTests, RequestsCarryTheSectionsNameIconAndDate) {
    auto dispatcher = std::make_shared<NCNotificationDispatcher>(nullptr);
    auto list = std::make_shared<ListDestination>();
    dispatcher->registerDestination(list);
    auto source = NCBulletinNotificationSource::withDispatcher(dispatcher);
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "n";
    bulletin->sectionID = "com.example.mail";
    bulletin->sectionDisplayName = "Mail";
    bulletin->date = Date::withTimeIntervalSinceReferenceDate(1000);
    const auto server = TDBulletinServer::sharedInstance();
    server->publishBulletin(bulletin, TDObserverFeedNotifications);
    ASSERT_EQ(list->requests.size(), 1u);
    EXPECT_EQ(list->requests[0]->content().header, "Mail");
    EXPECT_EQ(list->requests[0]->content().date, bulletin->date);
    EXPECT_FALSE(list->requests[0]->content().icon);

    const auto icon = TKImage::imageWithPixelSurfaceScaleOpaque(*TKPixelSurface::surfaceWithPixelSize(20, 20), 1, true);
    source->setSectionPresentationProvider([icon](const TDBulletin& shown) {
        return NCSectionPresentation{shown.sectionID + " app", icon};
    });
    server->publishBulletin(bulletin, TDObserverFeedNotifications);
    ASSERT_EQ(list->requests.size(), 2u);
    EXPECT_EQ(list->requests[1]->content().header, "com.example.mail app");
    EXPECT_EQ(list->requests[1]->content().icon, icon);
    server->withdrawBulletinWithID("n");
}

// A bulletin's default action reaches its request once a runner provider is
// set; what opens an application in front waits for the passcode unless the
// action may bypass it.
TEST(NCBulletinNotificationSourceTests, ABulletinsDefaultActionBecomesTheRequestsWithTheProvidersRunner) {
    auto dispatcher = std::make_shared<NCNotificationDispatcher>(nullptr);
    auto list = std::make_shared<ListDestination>();
    dispatcher->registerDestination(list);
    auto source = NCBulletinNotificationSource::withDispatcher(dispatcher);
    const auto server = TDBulletinServer::sharedInstance();
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "n";
    bulletin->sectionID = "com.example.mail";
    TDBulletinAction open;
    open.launchBundleID = "com.example.mail";
    bulletin->defaultAction = open;
    server->publishBulletin(bulletin, TDObserverFeedNotifications);
    ASSERT_EQ(list->requests.size(), 1u);
    EXPECT_FALSE(list->requests[0]->defaultAction()) << "no runner, no action";

    const auto runner = std::make_shared<Runner>();
    std::vector<std::string> asked;
    source->setActionRunnerProvider([&](const TDBulletinRef& of, const TDBulletinAction& action) {
        asked.push_back(of->bulletinID + " " + action.launchBundleID);
        return runner;
    });
    struct Case {
        const char* name;
        std::string identifier;
        TDBulletinAction::ActivationMode mode;
        bool bypassesPasscode;
        bool authenticationRequired;
        std::string expectedIdentifier;
        bool expectedAuthentication;
    };
    const std::vector<Case> cases = {
        {"opens in front", "", TDBulletinAction::ActivationModeForeground, false, false, "n-default", true},
        {"may bypass the passcode", "open", TDBulletinAction::ActivationModeForeground, true, false, "open", false},
        {"in the background", "", TDBulletinAction::ActivationModeBackground, false, false, "n-default", false},
        {"asks for authentication itself", "", TDBulletinAction::ActivationModeBackground, false, true, "n-default", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto action = open;
        action.identifier = test.identifier;
        action.activationMode = test.mode;
        action.canBypassPinLock = test.bypassesPasscode;
        action.authenticationRequired = test.authenticationRequired;
        bulletin->defaultAction = action;
        list->requests.clear();
        server->publishBulletin(bulletin, TDObserverFeedNotifications);
        ASSERT_EQ(list->requests.size(), 1u);
        const auto made = list->requests[0]->defaultAction();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->identifier(), test.expectedIdentifier);
        EXPECT_EQ(made->activationMode() == NCMutableNotificationAction::Background,
                  test.mode == TDBulletinAction::ActivationModeBackground);
        EXPECT_EQ(made->requiresAuthentication(), test.expectedAuthentication);
        EXPECT_EQ(made->actionRunner(), runner);
    }
    EXPECT_EQ(asked.back(), "n com.example.mail");
    server->withdrawBulletinWithID("n");
}

// The supplementary actions that show a button become the request's, in
// order, each with its title, its way of asking for typed text and whether
// it clears the notification; the runner provider carries each out.
TEST(NCBulletinNotificationSourceTests, ABulletinsSupplementaryActionsWithButtonsBecomeTheRequests) {
    auto dispatcher = std::make_shared<NCNotificationDispatcher>(nullptr);
    auto list = std::make_shared<ListDestination>();
    dispatcher->registerDestination(list);
    auto source = NCBulletinNotificationSource::withDispatcher(dispatcher);
    const auto runner = std::make_shared<Runner>();
    std::vector<std::string> asked;
    source->setActionRunnerProvider([&](const TDBulletinRef&, const TDBulletinAction& action) {
        asked.push_back(action.identifier);
        return runner;
    });
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "n";
    bulletin->sectionID = "com.example.mail";
    TDBulletinAction reply;
    reply.identifier = "reply";
    reply.appearance.emplace();
    reply.appearance->title = "Reply";
    reply.behavior = 1;
    TDBulletinAction hidden;
    hidden.identifier = "hidden";
    TDBulletinAction archive;
    archive.appearance.emplace();
    archive.appearance->title = "Archive";
    archive.activationMode = TDBulletinAction::ActivationModeBackground;
    archive.shouldDismissBulletin = true;
    bulletin->supplementaryActions = {reply, hidden, archive};
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);

    ASSERT_EQ(list->requests.size(), 1u);
    EXPECT_FALSE(list->requests[0]->defaultAction()) << "the bulletin has none";
    const auto actions = list->requests[0]->supplementaryActionsForEnvironment(NCNotificationActionEnvironmentDefault);
    ASSERT_EQ(actions.size(), 2u) << "an action without a button is left out";
    EXPECT_EQ(actions[0]->identifier(), "reply");
    EXPECT_EQ(actions[0]->title(), "Reply");
    EXPECT_EQ(actions[0]->behavior(), NCMutableNotificationAction::TextInput);
    EXPECT_TRUE(actions[0]->requiresAuthentication());
    EXPECT_FALSE(actions[0]->shouldDismissNotification());
    EXPECT_EQ(actions[1]->identifier(), "n-3");
    EXPECT_EQ(actions[1]->title(), "Archive");
    EXPECT_EQ(actions[1]->behavior(), NCMutableNotificationAction::Default);
    EXPECT_FALSE(actions[1]->requiresAuthentication());
    EXPECT_TRUE(actions[1]->shouldDismissNotification());
    EXPECT_EQ(actions[1]->actionRunner(), runner);
    EXPECT_EQ(asked, (std::vector<std::string>{"reply", ""}));
    TDBulletinServer::sharedInstance()->withdrawBulletinWithID("n");
}

TEST(NCNotificationPlateViewTests, TheHeaderShowsTheSenderAndHowLongAgo) {
    const Date now = Date::withTimeIntervalSinceReferenceDate(100000);
    const struct {
        double secondsAgo;
        const char* text;
    } cases[] = {{0, "now"}, {59, "now"}, {60, "1m ago"}, {3599, "59m ago"}, {3600, "1h ago"}, {86400 * 3, "3d ago"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NCNotificationPlateView::relativeDateText(now.dateByAddingTimeInterval(-c.secondsAgo), now), c.text)
            << c.secondsAgo;
    }

    const auto plate = NCNotificationPlateView::withFrame(Rect{{0, 0}, {359, 76}});
    NCNotificationContent content{"Lunch?", "", "At noon"};
    content.header = "Mail";
    content.date = Date::now();
    content.icon = TKImage::imageWithPixelSurfaceScaleOpaque(*TKPixelSurface::surfaceWithPixelSize(20, 20), 1, true);
    plate->setContent(content);
    EXPECT_EQ(plate->headerLabel()->text(), "Mail");
    EXPECT_EQ(plate->dateLabel()->text(), "now");
    EXPECT_EQ(plate->iconView()->image(), content.icon);
    EXPECT_EQ(plate->titleLabel()->text(), "Lunch?");
    content.date.reset();
    plate->setContent(content);
    EXPECT_EQ(plate->dateLabel()->text(), "") << "no date, no time";
}

TEST(NCNotificationPlateViewTests, AnExpandedPlateShowsTheWholeMessageUnderTheTitle) {
    const auto plate = NCNotificationPlateView::withFrame(Rect{{0, 0}, {359, 72}});
    plate->setContent(NCNotificationContent{
        "Ana", "", "Lunch at noon? Let me know soon, I need to book the table for all of us by eleven."});
    plate->layoutIfNeeded();
    const auto message = plate->messageLabel();
    EXPECT_EQ(message->numberOfLines(), 1) << "a short look keeps one line";
    const Rect oneLine = message->frame();

    plate->setFrame(Rect{{0, 0}, {359, 240}});
    plate->layoutIfNeeded();
    EXPECT_GT(message->numberOfLines(), 1);
    EXPECT_EQ(message->frame().origin.y, oneLine.origin.y) << "the text starts where it did, under the title";
    EXPECT_GT(message->frame().size.height, oneLine.size.height);
    EXPECT_LE(message->frame().maxY(), plate->bounds().maxY());
    const Size needed = message->sizeThatFits({message->frame().size.width, 0});
    EXPECT_LE(needed.height, message->frame().size.height) << "no line is cut off";
}
