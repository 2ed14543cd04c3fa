/*
 * Drives the main page's content controller through events, shared controllers and notification
 * requests, and checks what it then shows: the call to action, the notification list, the media
 * controls, the logout button and the user picture. The fixture presents it into a root in a
 * window, and the root records the actions and appearance updates that reach it. Many tests change
 * a setting or shared state first and then deliver the matching event by hand. Timed effects are
 * reached by advancing the run loop by set amounts.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageContentViewControllerTestApi.h"
#include "cover/KSFoyerMainPageView.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerNowPlayingController.h"
#include "cover/KSFoyerUserPictureViewController.h"
#include "cover/tests/KSFoyerTestControllers.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"
#include "toolkit/TKImageView.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds a new request on each call, so a test withdraws a notification with an equal request and
// not with the object it posted.
NCNotificationRequestRef request(const std::string& identifier, const std::string& title, const std::string& message) {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.orvane.messages";
    fields.content.title = title;
    fields.content.message = message;
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

std::shared_ptr<KSFoyerEvent> eventOfTypeValue(KSFoyerEventType type, Value value = Value()) {
    auto event = KSFoyerEvent::eventWithType(type);
    event->setValue(std::move(value));
    return event;
}

// A root whose active behaviour is the union of what it presents, as the cover's root is.
class ActiveRootViewController : public TestRootViewController {
public:
    std::shared_ptr<const KSFoyerBehavior> activeBehavior() const override { return behavior(); }
};

// The main page's content presented into a root shown in a window, as the
// main page presents it.
class KSFoyerMainPageContentViewControllerTests : public testing::Test {
protected:
    // The authentication controller is a shared instance and not part of the fixture, so its state
    // is set for each test, before the content is presented and first reads it.
    void SetUp() override {
        // A locked device with a passcode: the user has yet to prove who they are.
        KSUserAuthenticationController::sharedInstance()->setPasscode("1357");
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
        window = showInWindow(root);
        root->presentContentViewControllerAnimated(content, false);
        RunLoop::runUntilIdle();
    }

    std::string callToAction() {
        return KSFoyerMainPageContentViewControllerTestApi::foyerMainPageView(*content)
            ->callToActionLabel()
            ->text();
    }
    bool listIsPresented() const {
        const auto presented = content->presentedViewControllers();
        return std::find(presented.begin(), presented.end(), content->notificationListViewController()) != presented.end();
    }
    // Restricts through a second controller presented beside the content, because restrictions
    // reach the content by way of the root's active behavior. The order matters: the capabilities
    // are set first, the rebuild publishes them to the root, and the event then makes the content
    // look at the result.
    void restrict(KSFoyerCapability capabilities) {
        restriction->restricted = capabilities;
        root->presentContentViewControllerAnimated(restriction, false);
        restriction->rebuildBehavior();
        content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    }

    std::shared_ptr<ActiveRootViewController> root = std::make_shared<ActiveRootViewController>();
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSFoyerMainPageContentViewController> content =
        std::make_shared<KSFoyerMainPageContentViewController>();
    std::shared_ptr<TestContentViewController> restriction = std::make_shared<TestContentViewController>("restriction");
};

} // namespace

TEST_F(KSFoyerMainPageContentViewControllerTests, TheCallToActionFollowsAuthentication) {
    EXPECT_EQ(callToAction(), "Press home to unlock");
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    content->handleEvent(eventOfTypeValue(KSFoyerEventType::AuthenticationChanged, Value(true)));
    EXPECT_EQ(callToAction(), "Press home to open");
    // Authenticating also sends an action up to the root, and the idle timer reset is the latest
    // one there.
    ASSERT_FALSE(root->actions.empty());
    EXPECT_EQ(root->actions.back().action->type(), KSFoyerActionType::ResetIdleTimer);
}

TEST_F(KSFoyerMainPageContentViewControllerTests, OnlyTheLastFingerprintFailureRestoresTheText) {
    content->updateCallToActionForTesselMatchFailure();
    EXPECT_EQ(callToAction(), "Try Again");
    RunLoop::advance(1);
    content->updateCallToActionForTesselMatchFailure();
    // The first shake's timer would fire 1.5 s after the first shake ended; the text stays.
    RunLoop::advance(1.5);
    EXPECT_EQ(callToAction(), "Try Again");
    // The failures come at 0 s and 1 s. At 2.5 s the text still stands, and at 4 s, three seconds
    // after the second failure, it has been restored.
    RunLoop::advance(1.5);
    EXPECT_EQ(callToAction(), "Press home to unlock");
    EXPECT_FALSE(content->isTesselFailureTextActive());
}

TEST_F(KSFoyerMainPageContentViewControllerTests, AuthenticationDuringTheFailureTextWins) {
    content->updateCallToActionForTesselMatchFailure();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    content->handleEvent(eventOfTypeValue(KSFoyerEventType::AuthenticationChanged, Value(true)));
    EXPECT_EQ(callToAction(), "Press home to open");
    // Long enough for the failure's timer to have run out, which must not put the locked text back
    // over the new one.
    RunLoop::advance(5);
    EXPECT_EQ(callToAction(), "Press home to open");
}

TEST_F(KSFoyerMainPageContentViewControllerTests, AFingerThatDoesNotUnlockBringsTheCallToActionBack) {
    const auto label =
        KSFoyerMainPageContentViewControllerTestApi::foyerMainPageView(*content)->callToActionLabel();
    struct Case {
        bool biometrics;
        bool unlocks;
        double delay;
        double alpha;
    };
    // The label returns after 0.35 s without biometrics and after 1 s with them, and it stays
    // hidden if the finger unlocks. Each delay is bracketed by 0.05 s: for 0.35 the alpha is still
    // 0 at 0.30 s and is 1 at 0.40 s. The unlocking case has to come last, as nothing in the loop
    // takes the authentication back.
    for (const Case item : {Case{false, false, 0.35, 1}, Case{true, false, 1, 1}, Case{true, true, 1, 0}}) {
        KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(item.biometrics);
        label->setAlpha(0);
        content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::FingerOn));
        if (item.unlocks) {
            KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
            content->handleEvent(eventOfTypeValue(KSFoyerEventType::AuthenticationChanged, Value(true)));
            // Hidden again after the authentication event, so that a label seen later can only
            // have been raised by the finger's delayed step.
            label->setAlpha(0);
        }
        RunLoop::advance(item.delay - 0.05);
        EXPECT_EQ(label->alpha(), 0) << item.delay;
        RunLoop::advance(0.1);
        EXPECT_EQ(label->alpha(), item.alpha) << item.biometrics << item.unlocks;
    }
}

TEST_F(KSFoyerMainPageContentViewControllerTests, TheBacklightFadesTheCallToAction) {
    const auto label =
        KSFoyerMainPageContentViewControllerTestApi::foyerMainPageView(*content)->callToActionLabel();
    struct Case {
        double level;
        double alpha;
    };
    // The order of the cases is part of the test, because the result depends on the level before.
    // At 0.005 the label stays hidden when coming from 0, but stays visible when coming down from
    // 0.5. The second after each event lets a fade finish.
    for (const Case item : {Case{0, 0}, Case{0.005, 0}, Case{0.5, 1}, Case{0.005, 1}}) {
        content->handleEvent(eventOfTypeValue(KSFoyerEventType::BacklightChanged, Value(item.level)));
        RunLoop::advance(1);
        EXPECT_EQ(label->alpha(), item.alpha) << item.level;
    }
}

TEST_F(KSFoyerMainPageContentViewControllerTests, TheListIsPresentedWhileItHasContent) {
    EXPECT_FALSE(listIsPresented());
    content->postNotificationRequest(request("a", "Ada", "Lunch?"));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(listIsPresented());
    content->withdrawNotificationRequest(request("a", "Ada", "Lunch?"));
    // A withdrawal gets a full second, where draining the loop was enough for the list to appear.
    RunLoop::advance(1);
    EXPECT_FALSE(listIsPresented());
}

TEST_F(KSFoyerMainPageContentViewControllerTests, RestrictedCapabilitiesHideTheGrabberAndTheLogoutButton) {
    KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings()->showLogoutButton =
        true;
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    const auto pageView = KSFoyerMainPageContentViewControllerTestApi::foyerMainPageView(*content);
    ASSERT_NE(pageView->logoutButtonView(), nullptr);
    EXPECT_EQ(pageView->slideUpAppGrabberView()->superview(), pageView);

    restrict(KSFoyerCapabilityPellis | KSFoyerCapabilityLogout);
    EXPECT_EQ(pageView->logoutButtonView(), nullptr);
    EXPECT_EQ(content->logoutButtonViewController(), nullptr);
    // The two are hidden differently: the logout button and its controller are gone, while the
    // grabber view still exists and is just taken out of the page.
    EXPECT_EQ(pageView->slideUpAppGrabberView()->superview(), nullptr);
}

TEST_F(KSFoyerMainPageContentViewControllerTests, TheUserPictureHoldsTheListBackUntilItGoes) {
    content->postNotificationRequest(request("a", "Ada", "Lunch?"));
    RunLoop::runUntilIdle();
    ASSERT_TRUE(listIsPresented());

    const auto lockScreenSettings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    lockScreenSettings->showUserPicture = true;
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    ASSERT_NE(content->userPictureViewController(), nullptr);
    // It takes two events for the list to follow the picture. The first creates the picture, and
    // the second is handled with the picture in place, which disables notifications. The way back
    // is the same: one event removes the picture, the next lets the list return.
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    EXPECT_FALSE(listIsPresented()) << "notifications are disabled while the picture shows";

    lockScreenSettings->showUserPicture = false;
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    EXPECT_EQ(content->userPictureViewController(), nullptr);
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BehaviorChanged));
    EXPECT_TRUE(listIsPresented());
}

TEST_F(KSFoyerMainPageContentViewControllerTests, MediaControlsShowForPlaybackAndStayWhilePausedAfterIt) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    const auto controls = content->nowPlayingController()->controlsViewController();
    // Asks the content anew on each call, so one lambda serves every step below.
    const auto isPresented = [&] {
        const auto presented = content->presentedViewControllers();
        return std::find(presented.begin(), presented.end(), controls) != presented.end();
    };
    EXPECT_FALSE(content->isShowingMediaControls());
    media->setPlaying(true);
    EXPECT_TRUE(isPresented());
    media->setPlaying(false);
    EXPECT_TRUE(isPresented()) << "paused after playing keeps the controls";
    // The controls outlast playback by kPausedStateDuration, and the extra second takes the clock
    // clearly past that limit.
    RunLoop::advance(KSLockScreenNowPlayingController::kPausedStateDuration + 1);
    EXPECT_FALSE(isPresented()) << "and they go when the pause has lasted";

    // Playback starts again so that the controls have a reason to show, and their absence can only
    // come from the restriction.
    media->setPlaying(true);
    restrict(KSFoyerCapabilityMediaControls);
    EXPECT_FALSE(isPresented()) << "the restriction hides them even while playing";
}

TEST_F(KSFoyerMainPageContentViewControllerTests, TheControlsFollowTheScreenAndReportInteractions) {
    KSShellServices::current().statusBar().mediaController()->setPlaying(true);
    RunLoop::advance(1);
    const auto controls = content->nowPlayingController()->controlsViewController();
    const auto library = controls->mediaControlsViewController();
    // Sent to the controls directly, not through the content. The media controls inside them
    // disappear and appear with the screen, though nothing is dismissed.
    controls->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOff));
    EXPECT_EQ(library->appearState(), TKViewControllerAppearState::Disappeared);
    controls->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn));
    EXPECT_EQ(library->appearState(), TKViewControllerAppearState::Appeared);

    // Presenting the controls may already have sent actions, so only the difference counts: two
    // interactions give two actions, with none merged.
    const auto before = root->actions.size();
    library->noteInteraction();
    library->noteInteraction();
    ASSERT_EQ(root->actions.size(), before + 2);
    EXPECT_EQ(root->actions.back().action->type(), KSFoyerActionType::SignificantUserInteraction);
    EXPECT_FALSE(content->nowPlayingController()->artworkViewController()->artworkView()->isUserInteractionEnabled());
}

TEST_F(KSFoyerMainPageContentViewControllerTests, ScreenOnOverAnEmptyListTellsTheSystemOnce) {
    // A system-wide notice: other processes hear it, not only the shell.
    int posts = 0;
    const auto center = SystemNotificationCenter::sharedInstance();
    const int token = center->registerDispatch(
        std::string(KSFoyerMainPageContentViewController::kNotificationListEmptyAtScreenOnNotification),
        DispatchQueue::main(), [&posts](int) { ++posts; });
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn));
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 1);
    content->postNotificationRequest(request("a", "Ada", "Lunch?"));
    // The list has content now, so the same event posts nothing and the count stays at 1.
    content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn));
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 1);
    // The handler holds a reference to the local counter, so it has to be unregistered before the
    // test returns.
    center->cancel(token);
}

TEST_F(KSFoyerMainPageContentViewControllerTests, AFullScreenControllerPresentedOverThePageTakesTheBehavior) {
    content->presentViewControllerAnimatedCompletion(std::make_shared<TKViewController>(), false, nullptr);
    RunLoop::runUntilIdle();
    // Rebuilt by hand so that the behavior takes the presented controller into account: the page
    // no longer scrolls, and the idle timer runs at the deep interaction length with a warning.
    content->rebuildBehavior();
    const auto behavior = content->behavior();
    EXPECT_EQ(behavior->scrollingStrategy(), KSFoyerScrollingStrategy::Disabled);
    EXPECT_EQ(behavior->idleTimerDuration(), KSFoyerIdleTimerDuration::DeepInteraction);
    EXPECT_EQ(behavior->idleWarnMode(), KSFoyerIdleWarnMode::Warn);
}

TEST_F(KSFoyerMainPageContentViewControllerTests, UsingTheSameFakeBlurRebuildsNothing) {
    content->setUseFakeBlur(true);
    EXPECT_EQ(content->appearance()->backgroundStyle(), KSFoyerBackgroundStyle::MediumDark);
    // The count is taken after the first change, which did update the appearance. Setting the same
    // value again must leave it where it is.
    const int updates = root->appearanceUpdates;
    content->setUseFakeBlur(true);
    EXPECT_EQ(root->appearanceUpdates, updates);
}

TEST_F(KSFoyerMainPageContentViewControllerTests, TheMainPageWithNotificationsLooksRight) {
    root->view()->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.15, 0.3, 0.45, 1));
    // A dark wallpaper: light content.
    KSFoyerMainPageContentViewControllerTestApi::foyerMainPageView(*content)->updateForLegibilitySettings(
        std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    content->postNotificationRequest(request("a", "Ada", "Lunch at noon?"));
    content->postNotificationRequest(request("b", "Calendar", "Stand-up in 10 minutes"));
    content->statusTextViewController()->setOverrideFooterText("Asset TAG-7");
    // Gives the posted notifications and the footer a second to settle, and the layout after it
    // makes the picture independent of any pass still pending. The surface is drawn at scale 1, so
    // the golden image has one pixel per point and has to be made at that scale too.
    RunLoop::advance(1);
    window->layoutIfNeeded();
    const auto surface = TKRenderer::surfaceWithLayerScale(root->view()->layer(), 1);
    ASSERT_TRUE(surface);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(), FileManager::join(TestEnvironment::sourceDirectory(),
                                                  "Kestrine/cover/tests/goldens/KSFoyerMainPage-notifications.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}
