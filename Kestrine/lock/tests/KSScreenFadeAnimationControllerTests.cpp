#include "base/KSShellServices.h"
#include "lock/KSScreenFadeAnimationController.h"

#include "assistant/KSAssistantController.h"
#include "assistant/tests/KSAssistantTesting.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/tests/KSBacklightTesting.h"
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSNotifications.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "foundation/NotificationCenter.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class KSScreenFadeAnimationControllerTests : public testing::Test {
protected:
    void SetUp() override { backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot); }

    static std::function<void()> counting(int& runs) {
        return [&runs] { ++runs; };
    }

    std::shared_ptr<KSBacklightController> backlight = KSShellServices::current().backlight().backlightController();
    std::shared_ptr<KSScreenFadeAnimationController> fade =
        KSShellServices::current().lock().screenFadeAnimationController();
};

TEST_F(KSScreenFadeAnimationControllerTests, AFadeOutDarkensTheScreenAboveEverythingAndCompletesOnce) {
    int runs = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(runs));
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    const auto window = fade->fadeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), KSScreenFadeAnimationController::kFadeWindowName);
    EXPECT_FALSE(window->isHidden());
    EXPECT_GT(window->windowLevel(), TKWindowLevelAlert);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(fade->overlayView()->superview(), window);
    EXPECT_EQ(fade->overlayView()->alpha(), 1.0) << "the overlay fades to opaque black";
    EXPECT_EQ(KSBacklightTesting::factorRequests().back(), std::make_pair(0.0, 0.5));

    RunLoop::advance(0.4);
    EXPECT_EQ(runs, 0);
    RunLoop::advance(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(backlight->screenIsOn());
    EXPECT_FALSE(fade->isFadeOutAnimationInProgress());
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(fade->overlayView()->superview(), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(KSScreenFadeAnimationControllerTests, AnInterruptedOrReplacedFadeOutEndsForItsCallerAtOnce) {
    EXPECT_FALSE(fade->interruptFadeOutIfNeeded()) << "no fade-out runs";

    int interrupted = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(interrupted));
    RunLoop::advance(0.2);
    EXPECT_TRUE(fade->interruptFadeOutIfNeeded());
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_FALSE(fade->interruptFadeOutIfNeeded());
    RunLoop::advance(1);
    EXPECT_EQ(interrupted, 1) << "the cut animations end nothing more";

    backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
    int replaced = 0;
    int replacing = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(replaced));
    RunLoop::advance(0.2);
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceIdleTimer, counting(replacing));
    EXPECT_EQ(replaced, 1);
    RunLoop::advance(1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(replacing, 1);
    EXPECT_FALSE(fade->isFadeOutAnimationInProgress());
}

TEST_F(KSScreenFadeAnimationControllerTests, ACompletionMayStartTheNextFadeOut) {
    int second = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, [this, &second] {
        backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
        fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(second));
    });
    RunLoop::advance(0.6);
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_FALSE(fade->fadeWindow()->isHidden()) << "the new fade keeps its window";
    RunLoop::advance(0.6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
}

TEST_F(KSScreenFadeAnimationControllerTests, InvertedColoursTurnTheOverlayWhite) {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, nullptr);
    const auto overlay = fade->overlayView();
    ASSERT_NE(overlay, nullptr);
    accessibility->setInvertColorsEnabled(true);
    EXPECT_DOUBLE_EQ(overlay->backgroundColor()->white(), 1.0)
        << "white shows as black on an inverted screen";
    accessibility->setInvertColorsEnabled(false);
    EXPECT_DOUBLE_EQ(overlay->backgroundColor()->white(), 0.0);
    RunLoop::advance(1);
}

// The lock screen whose views the fade hides and shows again.
class RecordingFadeDelegate final : public KSScreenFadeAnimationControllerDelegate {
public:
    void screenFadeAnimationControllerSetRelevantViewsHiddenForRequester(
        KSScreenFadeAnimationController&, bool hidden, const std::string& requester) override {
        calls.emplace_back(hidden, requester);
    }
    std::vector<std::pair<bool, std::string>> calls;
};

// Into a fade-in, whose slowest part here, the content's, is over some
// 0.125 s in (0.1 s late, at twice the speed).
constexpr double kIntoTheFadeIn = 0.05;

class KSScreenFadeInTests : public KSScreenFadeAnimationControllerTests {
protected:
    void SetUp() override {
        backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceBoot);
        KSSetScreenBlanked(false);
    }
    void TearDown() override { KSSetScreenBlanked(false); }

    void prepare(KSBacklightChangeSource source, double dateAlpha, std::function<void()> completion) {
        fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
            source, 1.0, dateAlpha, 0.8, delegate, dateView, std::move(completion));
    }

    std::shared_ptr<RecordingFadeDelegate> delegate = std::make_shared<RecordingFadeDelegate>();
    std::shared_ptr<KSLockScreenDateView> dateView =
        KSLockScreenDateView::initForFoyerWithFrame(true, Rect::make(0, 40, 320, 120));
};

TEST_F(KSScreenFadeInTests, AFadeInCoversTheLockScreenThenFadesItInAsTheBacklightComesUp) {
    int runs = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(runs));
    EXPECT_TRUE(fade->isFadeInAnimationInProgress());
    EXPECT_TRUE(fade->isFadeInAnimationInProgressForSource(KSBacklightChangeSourceHomeButton));
    const auto window = fade->fadeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 20);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(fade->overlayView()->superview(), window);
    EXPECT_TRUE(dateView->isHidden()) << "the real date gives way to its copy";
    const auto copy = fade->fakeFadeAnimationDateView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->superview(), window);
    EXPECT_EQ(delegate->calls.front(), std::make_pair(true, std::string("ScreenFadeAnimation")));
    const auto assertion = fade->statusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion->level(), 5U);
    EXPECT_EQ(assertion->reason(), "screenFadeAnimationController");
    EXPECT_EQ(KSBacklightTesting::factorRequests().back(), std::make_pair(1.0, 0.25))
        << "a fade-in runs at twice the speed";
    EXPECT_EQ(copy->contentAlpha(), 1.0) << "the copied time fades to its final alpha";
    EXPECT_TRUE(copy->isSubtitleVisible());

    RunLoop::advance(30);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fade->isFadeInAnimationInProgress());
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(fade->fakeFadeAnimationDateView(), nullptr);
    EXPECT_EQ(copy->superview(), nullptr);
    EXPECT_FALSE(dateView->isHidden());
    EXPECT_EQ(delegate->calls.back(), std::make_pair(false, std::string("ScreenFadeAnimation")));
    EXPECT_FALSE(assertion->isValid());
    EXPECT_EQ(fade->statusBarAssertion(), nullptr);
}

TEST_F(KSScreenFadeInTests, ABlankedScreenWaitsForTheBacklightBeforeFading) {
    KSSetScreenBlanked(true);
    const std::size_t requestsBefore = KSBacklightTesting::factorRequests().size();
    int runs = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(runs));
    RunLoop::advance(1);
    EXPECT_EQ(KSBacklightTesting::factorRequests().size(), requestsBefore) << "nothing ramps yet";
    EXPECT_TRUE(fade->isFadeInAnimationInProgress());
    EXPECT_EQ(fade->overlayView()->alpha(), 1.0);

    NotificationCenter::defaultCenter()->post("KSBacklightPreFadeBacklightActivationCompleteNotification");
    EXPECT_EQ(KSBacklightTesting::factorRequests().back(), std::make_pair(1.0, 0.25));
    RunLoop::advance(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
}

TEST_F(KSScreenFadeInTests, AFadeOutCutsAPreparedFadeInShortAndAFadeInCutsAFadeOutShort) {
    KSSetScreenBlanked(true);
    int fadeIns = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(fadeIns));
    int fadeOuts = 0;
    backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(fadeOuts));
    EXPECT_EQ(fadeIns, 1) << "the fade-in ends for its caller first";
    EXPECT_FALSE(fade->isFadeInAnimationInProgress());
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_GT(fade->fadeWindow()->windowLevel(), TKWindowLevelAlert) << "a new window for the fade-out";
    EXPECT_EQ(fade->statusBarAssertion(), nullptr);
    EXPECT_FALSE(dateView->isHidden());
    NotificationCenter::defaultCenter()->post("KSBacklightPreFadeBacklightActivationCompleteNotification");
    EXPECT_EQ(fadeIns, 1) << "a late backlight notice starts nothing";

    RunLoop::advance(30);
    EXPECT_EQ(fadeOuts, 1);

    // A fade-in while the screen is half dark and shows the lock screen: no
    // black-out, no copy of the date, the lock screen's views stay.
    KSSetScreenBlanked(false);
    backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(fadeOuts));
    RunLoop::advance(0.2);
    ASSERT_TRUE(fade->isFadeOutAnimationInProgress());
    delegate->calls.clear();
    int second = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(second));
    EXPECT_EQ(fadeOuts, 2);
    EXPECT_EQ(fade->fakeFadeAnimationDateView(), nullptr);
    EXPECT_EQ(fade->statusBarAssertion(), nullptr);
    EXPECT_TRUE(std::none_of(delegate->calls.begin(), delegate->calls.end(), [](const auto& call) {
        return call.first;
    })) << "nothing of the lock screen is hidden";
    EXPECT_TRUE(fade->isFadeInAnimationInProgress());
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_EQ(fade->fadeWindow()->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 20);
    RunLoop::advance(30);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
}

TEST_F(KSScreenFadeInTests, AFadeOutCutsARunningFadeInShortOnce) {
    int fadeIns = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(fadeIns));
    const std::weak_ptr<KSLockScreenDateView> copy = fade->fakeFadeAnimationDateView();
    RunLoop::advance(kIntoTheFadeIn);
    ASSERT_TRUE(fade->isFadeInAnimationInProgress()) << "the copied date is still fading in";

    int fadeOuts = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(fadeOuts));
    EXPECT_EQ(fadeIns, 1);
    EXPECT_EQ(copy.lock(), nullptr) << "the copy goes, and its labels' animations with it";
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress());
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_FALSE(fade->fadeWindow()->isHidden());
    RunLoop::advance(30);
    EXPECT_EQ(fadeIns, 1);
    EXPECT_EQ(fadeOuts, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
}

TEST_F(KSScreenFadeInTests, ANewFadeInEndsTheFormerForItsCaller) {
    int first = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(first));
    const auto firstAssertion = fade->statusBarAssertion();
    ASSERT_NE(firstAssertion, nullptr);
    RunLoop::advance(0.1);
    int second = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(firstAssertion->isValid());
    ASSERT_NE(fade->statusBarAssertion(), nullptr) << "the new fade holds the status bar hidden";
    EXPECT_TRUE(fade->statusBarAssertion()->isValid());
    RunLoop::advance(30);
    EXPECT_EQ(first, 1) << "the first fade's layers end nothing of the second";
    EXPECT_EQ(second, 1);
}

void postLockBit(bool locked) {
    Value::Dictionary userInfo;
    userInfo[std::string(kKSNotificationKeyDeviceLockState)] = locked;
    NotificationCenter::defaultCenter()->post(std::string(KSDeviceLockStateChangedNotification), nullptr,
                                              Value(std::move(userInfo)));
}

TEST_F(KSScreenFadeInTests, UnlockingEndsARunningFadeInAtOnce) {
    int runs = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(runs));
    const auto window = fade->fadeWindow();
    const std::weak_ptr<KSLockScreenDateView> copy = fade->fakeFadeAnimationDateView();
    const auto assertion = fade->statusBarAssertion();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(copy.lock(), nullptr);
    ASSERT_NE(assertion, nullptr);
    RunLoop::advance(kIntoTheFadeIn);
    postLockBit(true);
    ASSERT_TRUE(fade->isFadeInAnimationInProgress()) << "locking again leaves the fade alone";

    postLockBit(false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fade->isFadeInAnimationInProgress());
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_TRUE(window->isHidden()) << "nothing of the lock screen stays over what follows it";
    EXPECT_EQ(copy.lock(), nullptr);
    EXPECT_FALSE(dateView->isHidden());
    EXPECT_EQ(delegate->calls.back(), std::make_pair(false, std::string("ScreenFadeAnimation")));
    EXPECT_FALSE(assertion->isValid());
    RunLoop::advance(30);
    EXPECT_EQ(runs, 1) << "the cut layers end nothing more";

    backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceBoot);
    int fadeOuts = 0;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, counting(fadeOuts));
    postLockBit(false);
    EXPECT_TRUE(fade->isFadeOutAnimationInProgress()) << "an unlock leaves a fade-out to the lock button";
    RunLoop::advance(30);
    EXPECT_EQ(fadeOuts, 1);
}

TEST_F(KSScreenFadeInTests, UnlockingBeforeTheBacklightComesUpLightsTheScreen) {
    KSSetScreenBlanked(true);
    int runs = 0;
    prepare(KSBacklightChangeSourceHomeButton, 1.0, counting(runs));
    ASSERT_TRUE(fade->isFadeInAnimationInProgress());

    postLockBit(false);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(fade->fadeWindow(), nullptr);
    EXPECT_EQ(KSBacklightTesting::factorRequests().back(), std::make_pair(1.0, 0.0))
        << "the fade no longer brings the backlight up: it comes on at once";
    const std::size_t requests = KSBacklightTesting::factorRequests().size();
    NotificationCenter::defaultCenter()->post("KSBacklightPreFadeBacklightActivationCompleteNotification");
    EXPECT_EQ(KSBacklightTesting::factorRequests().size(), requests)
        << "a late backlight notice starts nothing";
    EXPECT_EQ(runs, 1);
}

TEST_F(KSScreenFadeInTests, LiftToWakeSwallowsTouchesUntilLitAndAZeroDateAlphaKeepsTheSubtitleHidden) {
    int runs = 0;
    bool interactiveAtCompletion = true;
    prepare(KSBacklightChangeSourceLiftToWake, 0.0, [&] {
        ++runs;
        interactiveAtCompletion = fade->fadeWindow() && fade->fadeWindow()->isUserInteractionEnabled();
    });
    ASSERT_NE(fade->fadeWindow(), nullptr);
    EXPECT_TRUE(fade->fadeWindow()->isUserInteractionEnabled()) << "the fade window takes the touches";
    ASSERT_NE(fade->fakeFadeAnimationDateView(), nullptr);
    EXPECT_FALSE(fade->fakeFadeAnimationDateView()->isSubtitleVisible());
    RunLoop::advance(30);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(interactiveAtCompletion);
}

TEST_F(KSScreenFadeInTests, TheCopiedDateFollowsTheSlidingLockScreenAndStopsWhereItIsShown) {
    prepare(KSBacklightChangeSourceHomeButton, 1.0, nullptr);
    const auto copy = fade->fakeFadeAnimationDateView();
    ASSERT_NE(copy, nullptr);
    const Rect placed = copy->frame();
    fade->updateDateFrameHorizontalOffsetVerticalOffset(0, -120);
    EXPECT_EQ(copy->frame(),
              Rect::make(placed.origin.x, placed.origin.y - 120, placed.size.width, placed.size.height));
    fade->updateDateFrameHorizontalOffsetVerticalOffset(5, -10);
    EXPECT_EQ(copy->frame().origin, (Point{placed.origin.x + 5, placed.origin.y - 10}))
        << "offsets count from where the copy was placed";

    TKView::animateWithDurationAnimations(
        1, [this] { fade->updateDateFrameHorizontalOffsetVerticalOffset(0, -200); });
    RunLoop::advance(kIntoTheFadeIn);
    const Rect shown = copy->layer()->presentationLayer()->frame();
    EXPECT_NE(shown, copy->frame());
    fade->abortAnimatedDateFrameChange();
    EXPECT_EQ(copy->frame(), shown) << "the copy stays where it was shown";
    EXPECT_EQ(copy->layer()->animationForKey("position"), nullptr);
}

TEST_F(KSScreenFadeInTests, TheAssistantComingUpTakesTheCopiedTimeAway) {
    const auto plugin = KSAssistantTestingInstallPlugin();
    prepare(KSBacklightChangeSourceHomeButton, 1.0, nullptr);
    const auto copy = fade->fakeFadeAnimationDateView();
    ASSERT_NE(copy, nullptr);

    NotificationCenter::defaultCenter()->post(std::string(KSAssistantVisibilityDidChangeNotification));
    EXPECT_EQ(fade->finalTimeAlpha(), 1.0) << "an assistant that is not up changes nothing";

    plugin->setVisible(true);
    NotificationCenter::defaultCenter()->post(std::string(KSAssistantVisibilityDidChangeNotification));
    EXPECT_EQ(fade->finalTimeAlpha(), 0.0);
    EXPECT_EQ(copy->contentAlpha(), 0.0);
    EXPECT_TRUE(copy->isSubtitleVisible()) << "the subtitle keeps the date alpha's visibility";
    plugin->setVisible(false);
}

TEST_F(KSScreenFadeInTests, WhileALockScreenDisableAssertionIsHeldTheStatusBarKeepsItsAlpha) {
    const auto disable = std::make_shared<KSLockScreenDisableAssertion>("car");
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isLockScreenDisabledForAssertion());
    prepare(KSBacklightChangeSourceHomeButton, 1.0, nullptr);
    const auto assertion = fade->statusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_NE(assertion->settings()->alpha(), 0.8) << "not the lock screen's alpha";
    EXPECT_DOUBLE_EQ(assertion->settings()->alpha(), TKStatusBar::applicationStatusBar().alpha())
        << "the alpha the status bar has";
    RunLoop::advance(30);
    disable->invalidate();

    prepare(KSBacklightChangeSourceHomeButton, 1.0, nullptr);
    ASSERT_NE(fade->statusBarAssertion(), nullptr);
    EXPECT_DOUBLE_EQ(fade->statusBarAssertion()->settings()->alpha(), 0.8);
    RunLoop::advance(30);
}

} // namespace
