/*
 * Drives the slide that takes a person from the locked cover straight into a suggested
 * application, a call or the assistant. A target comes from the lock screen's test switch or from
 * a prediction and makes the controller Ready; a slide then either falls back to Ready or goes on
 * to a launch, a passcode request or the assistant. Most tests set the state to Sliding and feed
 * translations and a release velocity through the test API, while two use injected touches.
 * Animations and launches finish only as the run loop is advanced, so checks placed before an
 * advance look at the state in between. Derived fixtures add a passcode or the assistant's plug-in
 * before the common setup runs.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerSlideUpToAppController.h"
#include "cover/KSFoyerSlideUpToAppControllerTestApi.h"
#include "cover/KSFoyerView.h"
#include "cover/tests/KSFoyerLockedShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShippedPlugIns.h"

#include "applications/KSApplication.h"
#include "applications/KSBestAppSuggestion.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantWindow.h"
#include "applications/KSApplicationController.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSuggestionManager.h"
#include "testing/KSPellisTestSuggestions.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "augur/AGRPrediction.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "pellis/PLSUserActivity.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using State = KSFoyerSlideUpToAppController::State;

constexpr const char* kPasscode = "1357";

std::shared_ptr<KSLockScreenSettings> lockScreenSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
}

// The cover, locked, with the lock screen's test switch offering the music
// application on the slide-up grabber.
class KSFoyerSlideUpToAppTests : public KSFoyerLockedShellTest {
protected:
    void SetUp() override {
        KSFoyerLockedShellTest::SetUp();
        slideUp = cover->slideUpToAppController();
        ASSERT_TRUE(slideUp);
    }

    // The icon type is written before the switch is turned on, so the first target offered is
    // already the music application. Type 0 gives that application, 1 the assistant's hand-over
    // and 2 a call. A failed ASSERT in here leaves only this helper, not the test that called it.
    void offerMusic() {
        lockScreenSettings()->pellisIconType = 0;
        lockScreenSettings()->showPellisIcon = true;
        ASSERT_EQ(slideUp->_state(), State::Ready);
    }

    // The finger has moved the content up by `distance` and lets go at `velocity` (upward negative).
    void slideAndRelease(double distance, double velocity, bool cancelled = false) {
        // Sliding can be entered only once a target has made the controller Ready; from Inactive
        // this call throws. The slide begins and ends at the same translation, so a distance of
        // 200 is passed as -200 both times and the finger's speed comes from the velocity argument
        // alone.
        slideUp->_setState(State::Sliding);
        KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, -distance);
        KSFoyerSlideUpToAppControllerTestApi::endSlideWithYTranslationVelocityCancelled(*slideUp, -distance,
                                                                                        velocity, cancelled);
    }

    static double screenHeight() { return TKScreen::mainScreen()->bounds().size.height; }

    // The screen goes dark and the owner lights it again with the home button:
    // the suggestion manager's predictions run.
    void litByTheOwner() {
        shell.perform("press lock");
        RunLoop::advance(1);
        shell.perform("press home");
        RunLoop::advance(1);
        // Predictions are fed in right after this helper, so it checks that the manager is
        // listening; otherwise a lost prediction would only show up later as a missing target.
        ASSERT_TRUE(KSShellServices::current().switcher().appSuggestionManager()->isListeningForAugurCenterSuggestion());
    }

    static std::shared_ptr<const AGRPredictionResult> predictionOf(const std::string& bundleIdentifier) {
        // One entry with one item is enough: the item carries the bundle identifier, and the
        // category is taken from the manager's own constant so that the entry is one it accepts.
        return std::make_shared<AGRPredictionResult>(
            "R1", 0, Value(),
            std::vector<AGRPredictionResult::Entry>{
                {KSAppSuggestionManager::kSupportedAugurCenterCategories, std::make_shared<AGRItem>(bundleIdentifier)}});
    }

    static constexpr const char* kCalendar = "com.orvane.calendar";
    // How the predictions' feedback names the lock screen.
    static constexpr std::int64_t kLockScreenLaunchSource = 4;

    std::shared_ptr<KSFoyerSlideUpToAppController> slideUp;
};

TEST_F(KSFoyerSlideUpToAppTests, NothingSuggestedLeavesTheSlideInactiveWithItsWindowHidden) {
    EXPECT_EQ(slideUp->_state(), State::Inactive);
    EXPECT_FALSE(slideUp->targetApp());
    ASSERT_TRUE(cover->foyerView());
    // The clipping view is part of the cover from the start and is merely hidden while there is no
    // target, so hiding, not removal, is what an inactive slide looks like.
    EXPECT_EQ(cover->foyerView()->slideUpToAppView(), slideUp->clippingView());
    EXPECT_TRUE(slideUp->clippingView()->isHidden());
    EXPECT_EQ(slideUp->participantState(), KSFoyerParticipantState::Inactive);
}

TEST_F(KSFoyerSlideUpToAppTests, TheTestSwitchChoosesTheStandInTarget) {
    offerMusic();
    ASSERT_TRUE(slideUp->targetApp());
    EXPECT_EQ(slideUp->targetApp()->bundleIdentifier(), KSApplicationController::kMusicApplicationBundleIdentifier);
    EXPECT_FALSE(slideUp->targetAppInfo());

    // Changing the type while Ready swaps the target without passing through a visible change of
    // state. The music target has an application and no suggestion; the call has a suggestion and
    // no application, so code that reads the target must cope with either one being null.
    lockScreenSettings()->pellisIconType = 2;
    EXPECT_EQ(slideUp->_state(), State::Ready);
    EXPECT_FALSE(slideUp->targetApp());
    ASSERT_TRUE(slideUp->targetAppInfo());
    EXPECT_TRUE(slideUp->targetAppInfo()->isCallPellisSuggestion());
    EXPECT_FALSE(slideUp->targetAppInfo()->uniqueIdentifier().empty());

    // Device management does not explicitly allow the assistant: its hand-over is ignored.
    lockScreenSettings()->pellisIconType = 1;
    // The refused type leaves the earlier target standing: the call chosen by type 2 is still
    // there, and the slide does not fall back to Inactive.
    EXPECT_TRUE(slideUp->targetAppInfo()->isCallPellisSuggestion());

    lockScreenSettings()->showPellisIcon = false;
    EXPECT_EQ(slideUp->_state(), State::Inactive);
    EXPECT_TRUE(slideUp->clippingView()->isHidden());
}

TEST_F(KSFoyerSlideUpToAppTests, ThePredictionOfTheLitLockScreenWinsOverTheTestSwitchAndItsSourceHearsItWasLeft) {
    // The switch offers a call at the same time, so finding the calendar as the target shows that
    // the prediction was preferred and not merely the only choice.
    lockScreenSettings()->showPellisIcon = true;
    lockScreenSettings()->pellisIconType = 2;
    const auto calendar =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kCalendar);
    ASSERT_TRUE(calendar);
    litByTheOwner();
    AGRConsumer::predict(predictionOf(kCalendar));
    RunLoop::runUntilIdle();
    EXPECT_EQ(slideUp->targetApp(), calendar);
    ASSERT_TRUE(slideUp->targetAppInfo());
    EXPECT_EQ(slideUp->targetAppInfo()->bundleIdentifier(), kCalendar);
    EXPECT_EQ(slideUp->_state(), State::Ready);

    // The list is held by reference and keeps growing, while its size is copied, so the entries
    // added from here on can be told apart from older ones.
    const auto& told = AGRFeedbackProvider::sharedInstance()->feedback();
    const std::size_t before = told.size();
    // The switch goes off before the prediction is withdrawn. With it still on, the test target
    // would be there to take the prediction's place, and the state would have no reason to reach
    // Inactive.
    lockScreenSettings()->showPellisIcon = false;
    AGRConsumer::predict(nullptr);
    RunLoop::runUntilIdle();
    EXPECT_EQ(slideUp->_state(), State::Inactive);
    EXPECT_FALSE(slideUp->targetAppInfo());
    ASSERT_EQ(told.size(), before + 1);
    EXPECT_FALSE(told.back().engaged);
    EXPECT_EQ(told.back().metadata[AGRFeedbackLaunchSourceKey].integerValue(), kLockScreenLaunchSource);
}

TEST_F(KSFoyerSlideUpToAppTests, ASlidUpPredictionOpensItsApplicationAndItsSourceHearsItWasTaken) {
    litByTheOwner();
    AGRConsumer::predict(predictionOf(kCalendar));
    RunLoop::runUntilIdle();
    ASSERT_EQ(slideUp->_state(), State::Ready);
    const auto& told = AGRFeedbackProvider::sharedInstance()->feedback();
    const std::size_t before = told.size();
    slideAndRelease(screenHeight() * 0.5, -3000);
    RunLoop::advance(5);
    EXPECT_FALSE(manager->isUILocked());
    const auto front = KSWorkspaceForegroundPrimaryApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), kCalendar);
    // More than one entry may follow the launch, so only the first new one, at index `before`, is
    // checked for being engaged. The test for an ignored prediction expects exactly one.
    ASSERT_GT(told.size(), before);
    EXPECT_TRUE(told[before].engaged) << "the source first hears the prediction was taken";
    EXPECT_EQ(told[before].metadata[AGRFeedbackLaunchSourceKey].integerValue(), kLockScreenLaunchSource);
    // The prediction is given through a static call and not through the fixture, so the test
    // withdraws it itself.
    AGRConsumer::predict(nullptr);
}

// The content is slid up by 90% of the screen in each case, so distance would favor completing if
// it counted. A release at -449 still falls back and one at -450 completes, which puts the
// threshold at 450 points per second upward, inclusive. A cancelled slide falls back even at
// -3000.
TEST_F(KSFoyerSlideUpToAppTests, OnlyTheReleaseSpeedDecides) {
    struct Case {
        double velocity;
        bool cancelled;
        bool completes;
    };
    // The completing case last: the call's URL opens the phone application, over the cover.
    for (const Case& c : {Case{-449, false, false}, Case{-3000, true, false}, Case{-450, false, true}}) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velocity << (c.cancelled ? " cancelled" : ""));
        // Each round starts from a rested slide. Turning the switch off and on again offers the
        // call afresh, whatever the round before left behind.
        slideUp->reset();
        lockScreenSettings()->showPellisIcon = false;
        lockScreenSettings()->pellisIconType = 2;
        lockScreenSettings()->showPellisIcon = true;
        ASSERT_EQ(slideUp->_state(), State::Ready);
        slideAndRelease(screenHeight() * 0.9, c.velocity, c.cancelled);
        RunLoop::advance(3);
        if (c.completes) {
            const auto front = KSWorkspaceForegroundPrimaryApplication();
            ASSERT_TRUE(front) << "the slide went up to the call";
            EXPECT_EQ(front->bundleIdentifier(), "com.orvane.mobilephone");
        } else {
            // Falling back has to undo everything the slide set up: the offset is zero, the
            // application's picture is gone and the cover no longer counts as transitioning, while
            // the target stays offered.
            EXPECT_EQ(slideUp->_state(), State::Ready);
            EXPECT_DOUBLE_EQ(slideUp->currentYOffset(), 0);
            EXPECT_FALSE(slideUp->appDefaultImageView());
            EXPECT_FALSE(cover->isTransitioning());
        }
    }
}

TEST_F(KSFoyerSlideUpToAppTests, WhileSlidingTheCoverGetsOutOfTheWay) {
    offerMusic();
    slideUp->_setState(State::Sliding);
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, -100);
    // During a slide the cover refuses other ways of leaving it: the home button cannot unlock, a
    // second slide may not begin and the pages do not scroll. Otherwise two gestures could move
    // the same content at once.
    EXPECT_TRUE(cover->isTransitioning());
    EXPECT_FALSE(cover->canUIUnlockFromSource(KSUnlockSource::HomeButton));
    EXPECT_FALSE(slideUp->delegate()->slideControllerShouldBeginSliding(*slideUp));
    EXPECT_FALSE(slideUp->clippingView()->isHidden());
    // The clipping view is a strip at the bottom edge that grows with the finger: after 100 points
    // of travel it is 100 high and starts 100 above the bottom.
    const Rect clip = slideUp->clippingView()->frame();
    EXPECT_DOUBLE_EQ(clip.size.height, 100);
    EXPECT_DOUBLE_EQ(clip.origin.y, screenHeight() - 100);
    const auto slideable = cover->activeAppearance()->componentForTypeIdentifier(KSFoyerComponentType::SlideableContent,
                                                                       "(active)");
    ASSERT_TRUE(slideable);
    // The cover's content rises with the finger.
    EXPECT_DOUBLE_EQ(slideable->offset().y, -100);
    EXPECT_EQ(cover->activeBehavior()->scrollingStrategy(), KSFoyerScrollingStrategy::Disabled);
}

TEST_F(KSFoyerSlideUpToAppTests, TheApplicationFadesInOverTheFirstThreeQuarters) {
    offerMusic();
    slideUp->_setState(State::Sliding);
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, 0);
    ASSERT_TRUE(slideUp->appDefaultImageView());
    // The picture starts at a quarter of its opacity and gains as much as the share of the screen
    // travelled: 0.25 + 0.375 = 0.625 halfway through the fade, and 0.25 + 0.75 = 1 at its end.
    EXPECT_DOUBLE_EQ(slideUp->appDefaultImageView()->alpha(), 0.25);
    slideUp->_updateSlideWithYTranslation(-screenHeight() * 0.375);
    EXPECT_DOUBLE_EQ(slideUp->appDefaultImageView()->alpha(), 0.625);
    slideUp->_updateSlideWithYTranslation(-screenHeight() * 0.75);
    EXPECT_DOUBLE_EQ(slideUp->appDefaultImageView()->alpha(), 1);
    // The content stays still on screen while the window over it grows.
    EXPECT_DOUBLE_EQ(slideUp->appDefaultImageView()->frame().origin.y, screenHeight() * 0.75 - screenHeight());
}

TEST_F(KSFoyerSlideUpToAppTests, ATargetChangeWaitsForTheSlideDown) {
    offerMusic();
    const auto music = slideUp->targetApp();
    slideUp->_setState(State::Sliding);
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, -100);
    // The new choice arrives in the middle of a slide. Replacing the target at once would change
    // what the person is uncovering, so the music application stays until the release at velocity
    // 0 has brought the content back down; only then does the call take over.
    lockScreenSettings()->pellisIconType = 2;
    EXPECT_EQ(slideUp->targetApp(), music);
    KSFoyerSlideUpToAppControllerTestApi::endSlideWithYTranslationVelocityCancelled(*slideUp, -100, 0, false);
    RunLoop::advance(3);
    EXPECT_FALSE(slideUp->targetApp());
    ASSERT_TRUE(slideUp->targetAppInfo());
    EXPECT_TRUE(slideUp->targetAppInfo()->isCallPellisSuggestion());
}

TEST_F(KSFoyerSlideUpToAppTests, AChangeTheStateMachineDoesNotAllowIsRefused) {
    // Without a target the controller is Inactive, and neither Sliding nor TransitioningToApp can
    // be reached from there. Setting Inactive again is accepted, so a repeated reset to the same
    // state does no harm. From Ready, the passcode state cannot be entered directly either.
    EXPECT_THROW(slideUp->_setState(State::Sliding), InternalInconsistencyException);
    EXPECT_THROW(slideUp->_setState(State::TransitioningToApp), InternalInconsistencyException);
    EXPECT_NO_THROW(slideUp->_setState(State::Inactive));
    offerMusic();
    EXPECT_THROW(slideUp->_setState(State::Passcode), InternalInconsistencyException);
}

TEST_F(KSFoyerSlideUpToAppTests, UnlockedTheApplicationLaunchesWithoutAnimation) {
    offerMusic();
    // No passcode is set in this fixture, so a fast release leads to the launch without asking for
    // anything.
    slideAndRelease(200, -2000);
    // The launch waits for the content to reach the top.
    EXPECT_FALSE(cover->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));
    RunLoop::advance(0.2);
    EXPECT_TRUE(cover->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));
    EXPECT_TRUE(cover->boolForDeactivationSetting(kKSDeactivationSettingAlertDisableAnimating));
    // The launch is looked at while it is still running, 0.2 seconds after the release; five
    // seconds later the application is in front and the slide must have let go of its launch
    // transaction.
    const auto launch = KSTestRunningLaunch();
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->bundleIdentifier, KSApplicationController::kMusicApplicationBundleIdentifier);
    EXPECT_EQ(launch->source, KSLaunchSource::Cover);
    RunLoop::advance(5);
    const auto front = KSWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), KSApplicationController::kMusicApplicationBundleIdentifier);
    EXPECT_FALSE(slideUp->isTransitioning());
    EXPECT_FALSE(slideUp->launchAppTransaction());
}

// A person drags the grabber up from the bottom edge and flicks.
TEST_F(KSFoyerSlideUpToAppTests, AFlickFromTheGrabberOpensTheApplication) {
    offerMusic();
    // The grabber takes the icon's size at the next layout.
    RunLoop::advance(0.1);
    const auto grabber =
        cover->pages().mainPageViewController()->contentViewController()->slideUpAppGrabberView();
    ASSERT_TRUE(grabber && grabber->window());
    const Rect frame = grabber->convertRectToView(grabber->bounds(), nullptr);
    // The swipe starts at the grabber's center, since a slide has to begin on the grabber. It
    // covers 400 points in 4 steps, so the first step alone moves the finger 100 points.
    const Point start{frame.midX(), frame.midY()};
    // A quick flick: the finger is far past the grabber by the first step.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe(start, {start.x, start.y - 400}, 0.1, 4));
    RunLoop::advance(5);
    const auto front = KSWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), KSApplicationController::kMusicApplicationBundleIdentifier);
}

TEST_F(KSFoyerSlideUpToAppTests, AFlickAwayFromTheGrabberSlidesNothing) {
    offerMusic();
    const double w = TKScreen::mainScreen()->bounds().size.width;
    // This flick is long and fast as well but starts 200 points above the bottom edge, away from
    // the grabber. The cover stays locked and the slide stays Ready, so where the touch begins
    // matters as much as its speed.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({w / 2, screenHeight() - 200}, {w / 2, 100}, 0.15, 10));
    RunLoop::advance(5);
    EXPECT_EQ(slideUp->_state(), State::Ready);
    EXPECT_TRUE(manager->isUILocked());
}

class KSFoyerSlideUpWithPasscodeTests : public KSFoyerSlideUpToAppTests {
protected:
    void SetUp() override {
        // The passcode is set before the common setup, so that it already exists when the locked
        // cover comes up.
        KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
        KSFoyerSlideUpToAppTests::SetUp();
    }
};

TEST_F(KSFoyerSlideUpWithPasscodeTests, LockedTheUnlockIsAskedAsTheContentRises) {
    offerMusic();
    slideAndRelease(200, -2000);
    // Before the animation has run.
    EXPECT_EQ(slideUp->_state(), State::Passcode);
    RunLoop::advance(2);
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    shell.typePasscode(kPasscode);
    RunLoop::advance(5);
    const auto front = KSWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), KSApplicationController::kMusicApplicationBundleIdentifier);
    // The launch after the passcode was animated: the cover was not told to go without.
    EXPECT_FALSE(cover->boolForDeactivationSetting(kKSDeactivationSettingAlertDisableAnimating));
}

TEST_F(KSFoyerSlideUpWithPasscodeTests, AResetTakesThePasscodeAwayAndRestsTheSlide) {
    offerMusic();
    slideAndRelease(200, -2000);
    RunLoop::advance(2);
    ASSERT_TRUE(cover->isPasscodeLockVisible());
    // The reset comes while the passcode is on screen and has to take back both the request and
    // the content's offset. The slide ends Ready and not Inactive because the switch still offers
    // the music application.
    slideUp->reset();
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    EXPECT_EQ(slideUp->_state(), State::Ready);
    EXPECT_DOUBLE_EQ(slideUp->currentYOffset(), 0);
}

} // namespace

// The cover with the assistant's plug-in loaded from its bundle, as the
// simulated device ships it, and device management allowing the assistant
// while locked: the lock screen's test switch offers its hand-over.
class KSFoyerSlideUpToAssistantTests : public KSFoyerSlideUpToAppTests {
protected:
    void SetUp() override {
        // The plug-ins and the management settings must be in place before the common setup, which
        // brings up the shell that reads them. A fatal failure inside the helper only returns from
        // the helper, so it is checked for here to stop the setup.
        KSTestUseShippedPlugIns();
        ASSERT_FALSE(HasFatalFailure());
        setAssistantAllowed(PWRestrictedBoolValue::Yes);
        KSFoyerSlideUpToAppTests::SetUp();
        ASSERT_TRUE(KSShellServices::current().assistant().assistantController()->pluginController());
        lockScreenSettings()->pellisIconType = 1;
        lockScreenSettings()->showPellisIcon = true;
        ASSERT_EQ(slideUp->_state(), State::Ready);
    }
    void TearDown() override { setAssistantAllowed(PWRestrictedBoolValue::Unset); }

    // Both settings are written together, because the hand-over is offered on a locked screen and
    // needs the assistant to be allowed in general and while locked. The connection is shared by
    // the process, so the value has to be put back to Unset after the test.
    static void setAssistantAllowed(PWRestrictedBoolValue value) {
        const auto profiles = PWProfileConnection::sharedConnection();
        profiles->setEffectiveBoolValueForSetting(value, "allowAssistant");
        profiles->setEffectiveBoolValueForSetting(value, "allowAssistantWhileLocked");
    }
};

TEST_F(KSFoyerSlideUpToAssistantTests, TheHandOverIsRevealedByTheFingerAndTheAssistantTakesOverAtTheTop) {
    ASSERT_TRUE(slideUp->targetAppInfo());
    EXPECT_TRUE(slideUp->targetAppInfo()->isVeskaSuggestion());
    slideUp->_setState(State::Sliding);
    // A translation of 0 already creates the content, before the finger has uncovered anything. It
    // is the view of a child controller of the cover, placed inside the clipping view, and not a
    // still picture as with an application.
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, 0);
    const auto content = slideUp->appDefaultImageView();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->superview(), slideUp->clippingView());
    EXPECT_FALSE(content->isUserInteractionEnabled()) << "the finger moves the view; it takes no touches yet";
    const auto children = cover->childViewControllers();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                            [&](const auto& child) { return child->isViewLoaded() && child->view() == content; }));

    KSFoyerSlideUpToAppControllerTestApi::endSlideWithYTranslationVelocityCancelled(
        *slideUp, -screenHeight() / 4, -3000, false);
    RunLoop::advance(3);
    // Unlike a launch, a completed hand-over keeps the content at the top, a full screen height
    // up, and the state stays Sliding. The cover is therefore still in the middle of a slide for
    // as long as the assistant is showing.
    EXPECT_DOUBLE_EQ(slideUp->currentYOffset(), -screenHeight());
    EXPECT_TRUE(content->isUserInteractionEnabled());
    EXPECT_TRUE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen))
        << "the hand-over brings the assistant up";
    EXPECT_EQ(slideUp->_state(), State::Sliding) << "the slide holds until the assistant goes";

    // The assistant goes: its last picture slides back down and the slide rests.
    KSShellServices::current().assistant().assistantController()->dismissAssistantViewIfNecessary(
        KSAssistantViewTypeMainScreen);
    RunLoop::advance(2);
    EXPECT_FALSE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen));
    EXPECT_DOUBLE_EQ(slideUp->currentYOffset(), 0);
    EXPECT_EQ(slideUp->_state(), State::Ready);
    EXPECT_FALSE(slideUp->appDefaultImageView());
    const auto after = cover->childViewControllers();
    // The variable `content` keeps the old view alive, so this comparison can only match that same
    // view and not a new one that happens to sit at its address.
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [&](const auto& child) { return child->isViewLoaded() && child->view() == content; }));
}

// The screen shows the assistant's last picture in place of its window
// before anything slides: the frame that takes the window away already holds
// the picture, at the top.
TEST_F(KSFoyerSlideUpToAssistantTests, TheAssistantsWindowLeavesTheScreenInTheFrameItsPictureTakesItsPlace) {
    slideUp->_setState(State::Sliding);
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, 0);
    KSFoyerSlideUpToAppControllerTestApi::endSlideWithYTranslationVelocityCancelled(
        *slideUp, -screenHeight() / 4, -3000, false);
    RunLoop::advance(3);
    const auto assistant = KSShellServices::current().assistant().assistantController();
    ASSERT_TRUE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen));
    const auto window = assistant->window();
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->isHidden());
    // Changes left from the slide up are committed first, so that the frame recorded below belongs
    // to the dismissal and not to earlier work.
    TKLayerTransaction::flush();

    struct Frame {
        bool windowHidden;
        bool pictureShown;
        double offset;
    };
    // It stays empty until a commit happens, which lets the test tell "no frame was committed"
    // apart from a frame with wrong contents.
    std::optional<Frame> first;
    // The values are read at the moment of the commit, because that is what reaches the screen.
    // Looking only after the dismissal has returned would not show a frame in which both the
    // window and its picture were missing.
    TKLayerTransaction::addCommitHandler([&] {
        const auto& picture = slideUp->appDefaultImageView();
        first = Frame{window->isHidden(), picture && picture->superview() == slideUp->clippingView(),
                      slideUp->currentYOffset()};
    });
    assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeMainScreen);
    ASSERT_TRUE(first) << "the window's going reaches the screen before the call returns";
    EXPECT_TRUE(first->windowHidden);
    EXPECT_TRUE(first->pictureShown);
    EXPECT_DOUBLE_EQ(first->offset, -screenHeight()) << "the slide down starts in a later frame";

    RunLoop::advance(2);
    EXPECT_DOUBLE_EQ(slideUp->currentYOffset(), 0);
    EXPECT_EQ(slideUp->_state(), State::Ready);
}

TEST_F(KSFoyerSlideUpToAssistantTests, AHandOverSlidBackLeavesTheCover) {
    // A release at -100 is upward but slower than the 450 needed, so the content goes back down
    // from a quarter of the screen. The assistant must not come up, and its plug-in controller
    // must no longer be a child of the cover.
    slideAndRelease(screenHeight() / 4, -100);
    RunLoop::advance(3);
    EXPECT_EQ(slideUp->_state(), State::Ready);
    EXPECT_FALSE(KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen));
    const auto children = cover->childViewControllers();
    EXPECT_TRUE(std::none_of(children.begin(), children.end(), [](const auto& child) {
        return std::dynamic_pointer_cast<KSUIPluginViewController>(child) != nullptr;
    }));
}

namespace {

// The assistant's hand-over of an activity begun on another device.
class HandedOverAssistantActivity final : public KSBestAppSuggestion {
public:
    // The identifier is fixed because it is the key: the activity is stored under it, and the
    // assistant's hand-over can find it again only by the same string.
    std::string uniqueIdentifier() const override { return "6F1D2C3B-0000-4000-8000-00000000A55E"; }
    std::string bundleIdentifier() const override { return kVeskaBundleIdentifier; }
    std::string activityType() const override { return "com.orvane.veska.conversation"; }
};

// The hand-over slid up in one flick: the context the assistant came up with
// (none when it did not come up).
std::shared_ptr<KSUIPluginActivationContext> handOver(const std::shared_ptr<KSFoyerSlideUpToAppController>& slideUp,
                                                      const std::shared_ptr<KSBestAppSuggestion>& suggestion) {
    KSFoyerSlideUpToAppControllerTestApi::setTargetAppWithAppSuggestion(*slideUp, nullptr, suggestion);
    // If the controller did not take the suggestion as its target, the slide would run with the
    // target it had before, so the helper gives up here. Null thus covers a refused suggestion, an
    // assistant that did not appear and a context of another type.
    if (slideUp->targetAppInfo() != suggestion) {
        return nullptr;
    }
    const double height = TKScreen::mainScreen()->bounds().size.height;
    slideUp->_setState(State::Sliding);
    KSFoyerSlideUpToAppControllerTestApi::beginSlideWithYTranslation(*slideUp, -height / 4);
    KSFoyerSlideUpToAppControllerTestApi::endSlideWithYTranslationVelocityCancelled(*slideUp, -height / 4,
                                                                                    -3000, false);
    RunLoop::advance(3);
    if (!KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<KSUIPluginActivationContext>(
        KSShellServices::current().assistant().assistantController()->pluginController()->activationContext());
}

} // namespace

TEST_F(KSFoyerSlideUpToAssistantTests, TheAssistantTakesOverWithTheActivityItWasHandedAndUsesItUp) {
    const auto suggestion = std::make_shared<HandedOverAssistantActivity>();
    const Value userInfo{{"utterance", "Remind me to water the plants"}};
    PLSUserActivity::receiveUserActivity(
        std::make_shared<PLSUserActivity>(suggestion->uniqueIdentifier(), suggestion->activityType(), userInfo));
    // Fetching the activity does not use it up, as the hand-over below still finds it. The test
    // keeps this pointer so that it can see the activity become invalid afterwards, when the store
    // no longer returns it.
    const auto activity = PLSUserActivity::fetchUserActivityWithUUID(suggestion->uniqueIdentifier());
    ASSERT_TRUE(activity);
    const auto activation = handOver(slideUp, suggestion);
    ASSERT_TRUE(activation);
    EXPECT_EQ(activation->activationEvent(), KSUIPluginActivationEventHandoff);
    EXPECT_EQ(activation->options(), userInfo);
    EXPECT_FALSE(activity->isValid());
    EXPECT_FALSE(PLSUserActivity::fetchUserActivityWithUUID(suggestion->uniqueIdentifier()))
        << "a handed-over activity is taken once";
}

TEST_F(KSFoyerSlideUpToAssistantTests, AHandOverWhoseActivityNeverCameBringsTheAssistantUpWithoutIt) {
    // No activity was received under this identifier, so there is nothing to pass on. The
    // assistant still comes up with a context, whose options are null, so a reader of the options
    // has to allow for that.
    const auto activation = handOver(slideUp, std::make_shared<HandedOverAssistantActivity>());
    ASSERT_TRUE(activation);
    EXPECT_TRUE(activation->options().isNull());
}
