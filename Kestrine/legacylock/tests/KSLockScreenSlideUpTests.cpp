/*
 * Drives the slide-up from the lock screen at several depths: the plain value logic of actions and
 * assisted velocities, the grabber view, the tap bounce, the sliding controller and the workspace
 * transaction behind a launch. Recording delegates stand in for the owners of the animator and the
 * controller, so a test acts through touches or gesture calls, lets the run loop advance, and then
 * reads what was recorded. In the controller tests a slide is begun at a point near the bottom
 * edge and ended with a velocity, and the effects of the ending are read after time has passed.
 * Authentication, the bulletin server, the profile connection and the status bar are reached
 * through shared objects, so tests that change them put them back. The last test joins the
 * controller to a running workspace and follows a handed-over web page to the launch intent it
 * produces.
 */
#include "base/KSBounceBehavior.h"
#include "base/KSShellServices.h"
#include "legacylock/KSBouncingItem.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenSlideUpToAppController.h"
#include "legacylock/KSLockScreenSlideUpToAppWorkspaceTransaction.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "legacylock/KSSlideUpAppGrabberViewTestApi.h"
#include "testsupport/KSTestShell.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "backlight/KSBacklightController.h"
#include "core/KSCommonInitialize.h"
#include "foundation/InternalInconsistencyException.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSBounceSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "workspace/KSAppSuggestionContinuation.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceTransaction.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"
#include "base/KSNotifications.h"
#include "pellis/PLSUserActivity.h"
#include "sillwork/SWTransaction.h"
#include "praxwarden/PWProfileConnection.h"
#include "foundation/NotificationCenter.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKPixelSurface.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "kestrineuiservices/KSUILegibilityView.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKExclusiveTouch.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A handed-over activity, with whatever the other device told of it.
class HandedOverActivity final : public KSBestAppSuggestion {
public:
    // This identifier differs from the one the cases pass to the action, so the two sources can be
    // told apart.
    std::string uniqueIdentifier() const override { return "6F9619FF-8B86-D011-B42D-00CF4FC964FF"; }
    std::string bundleIdentifier() const override { return "com.example.notes"; }
    std::string activityType() const override { return "com.example.notes.editing"; }
    std::string originatingDeviceName() const override { return deviceName; }
    std::string originatingDeviceType() const override { return "tablet"; }
    std::optional<Date> lastUpdateTime() const override { return Date(); }
    // Left empty, it stands for a device that did not give its name; it is the one answer of this
    // suggestion that the cases vary.
    std::string deviceName;
};

// Each row takes one piece of knowledge away and names the settings keys that must remain. Without
// an identifier key 1 goes, and with an empty device name key 4 goes; the other keys stay in
// either case.
TEST(KSActivityContinuationActionTests, OnlyWhatIsKnownTravelsInTheSettings) {
    struct Case {
        // Passed to the action directly. When it is missing, the suggestion's own unique
        // identifier must not fill the gap: the third row expects key 1 to be absent although the
        // suggestion still has one.
        std::optional<std::string> identifier;
        std::string deviceName;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"6F9619FF", "Kitchen tablet", {"1", "2", "3", "4", "5", "6"}},
        {"6F9619FF", "", {"1", "2", "3", "5", "6"}},
        {std::nullopt, "Kitchen tablet", {"2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        auto suggestion = std::make_shared<HandedOverActivity>();
        suggestion->deviceName = c.deviceName;
        const auto action = KSActivityContinuationActionForSuggestion(
            c.identifier, std::string("com.example.notes.editing"), suggestion, KSLaunchSource::LockScreenCorner);
        // Keys are collected in the order the dictionary yields them and compared as a list, so
        // the check covers their order as well as their presence.
        std::vector<std::string> keys;
        for (const auto& [key, value] : action->settings().dictionaryValue()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys) << c.deviceName;
        // The action must hold the very suggestion it was made from, since shared pointers compare
        // by address.
        EXPECT_EQ(action->appSuggestion(), suggestion);
        EXPECT_EQ(action->launchSource(), KSLaunchSource::LockScreenCorner);
    }
}

// Upward velocities are negative here. With the window from 1450 to 2610 and at most 1050 of help,
// a release at -2000 becomes -2000 - 1050 = -3050, while -1000 is too slow, -3000 is already fast
// enough and 500 points downwards, so those three come back unchanged.
TEST(KSBounceBehaviorTests, UpwardReleasesAreAssistedOnlyInsideTheWindow) {
    const auto item = std::make_shared<KSBouncingItem>();
    item->setBounds(Rect::make(0, 0, 320, 568));
    // The behavior is given the item as well as its bounds because the help depends on where the
    // item is at the time of asking, as the check with the moved centre shows.
    KSBounceBehavior behavior(item, item->bounds());
    behavior.setMinVelocityToAssist(1450);
    behavior.setMaxVelocityToAssist(2610);
    behavior.setMaxVelocityAssistance(1050);
    struct Case {
        double velocity;
        double assisted;
    };
    for (const Case c : std::vector<Case>{{-2000, -3050}, {-1000, -1000}, {-3000, -3000}, {500, 500}}) {
        EXPECT_DOUBLE_EQ(behavior.assistedVelocity(c.velocity), c.assisted) << c.velocity;
    }
    // Half-way up, half the window and half the help.
    item->setCenter({160, 284 - 284});
    // Moving the centre up by 284, half of the 568 height, halves all three numbers: the window
    // starts at 725 and the help is 525. So -1000, refused at the bottom, is now lifted to -1525.
    EXPECT_DOUBLE_EQ(behavior.assistedVelocity(-1000), -1000 - 525);
    // Just under the halved lower limit of 725, so even here nothing is added.
    EXPECT_DOUBLE_EQ(behavior.assistedVelocity(-700), -700);
}

// Points are given in the grabber's own coordinates, where the icon covers 0 to 40 both ways.
// Negative values lie to the left or above, and values over 40 to the right or below.
TEST(KSSlideUpAppGrabberViewTests, TouchesAreTakenWellBeyondTheIconTowardsTheMiddle) {
    KSCommonInitialize();
    const double inset = KSFLockScreenMetrics::slideUpGrabberInset();
    const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
    grabber->setFrame(Rect::make(0, 0, 40, 40));
    EXPECT_TRUE(grabber->pointInsideWithEvent({-30, 20}, nullptr)) << "40 points to the left";
    // This point is 30 beyond the right edge. The reach on the narrow side comes from the device's
    // metrics, so the expected answer is worked out from the inset instead of being fixed.
    EXPECT_EQ(grabber->pointInsideWithEvent({70, 20}, nullptr), inset >= 30);
    EXPECT_TRUE(grabber->pointInsideWithEvent({20, -15}, nullptr));
    // Together with the line before, this puts the upper limit between 15 and 25 points above the
    // icon.
    EXPECT_FALSE(grabber->pointInsideWithEvent({20, -25}, nullptr));

    // Both flags are turned on here, so one view shows the two effects: inversion swaps the wide
    // and the narrow side, and the padding carries the reach above the icon from under 25 points
    // to at least 35.
    const auto inverted = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(true, true);
    inverted->setFrame(Rect::make(0, 0, 40, 40));
    EXPECT_TRUE(inverted->pointInsideWithEvent({70, 20}, nullptr)) << "the wide side moved right";
    EXPECT_TRUE(inverted->pointInsideWithEvent({20, -35}, nullptr)) << "the extra top padding";

    EXPECT_TRUE(TKViewIsExclusiveTouch(*grabber)) << "a finger on it is the only one in its window";
    // An opaque colour is set on purpose, since only a colour that would be visible can show that
    // the view keeps its background transparent.
    grabber->setBackgroundColor(TKColor::blackColor());
    ASSERT_NE(grabber->backgroundColor(), nullptr);
    EXPECT_EQ(grabber->backgroundColor()->alpha(), 0) << "the grabber's background stays clear";
}

// Walks one grabber from vibrant to plain and back, because the two looks exclude each other: the
// tint and backdrop belong to the first, the legibility shadow to the second. The order of the
// steps matters, as each part starts from the state the previous one left.
TEST(KSSlideUpAppGrabberViewTests, WithVibrancyItTakesABackdropAndATintAndWithoutItALegibilityShadow) {
    KSCommonInitialize();
    const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
    grabber->setFrame(Rect::make(0, 0, 40, 40));
    // The rest of the test needs vibrancy to be available, so it stops here where it is not.
    ASSERT_TRUE(KSSlideUpAppGrabberViewTestApi::usesVibrancy(*grabber)) << "full graphics quality";
    const auto light = std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor());
    // The three components average 0.5, and a fifth more gives the 0.6 expected below. They differ
    // from each other so that a tint that kept the hue would fail the grayscale check, and the
    // alpha of 0.8 must pass through unchanged.
    const auto reference = TKColor::withRedGreenBlueAlpha(0.5, 0.25, 0.75, 0.8);
    grabber->setVibrantSettings(
        KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(reference, 0.3, light));
    auto tint = grabber->tintView()->backgroundColor();
    ASSERT_TRUE(tint);
    EXPECT_NEAR(tint->red(), 0.6, 1e-6) << "the tint's brightness, lifted by a fifth";
    EXPECT_TRUE(tint->isGrayscale());
    EXPECT_DOUBLE_EQ(tint->alpha(), 0.8);
    // Without a reference colour there is no brightness to derive a tint from, so the view falls
    // back to black at an alpha of 0.1.
    grabber->setVibrantSettings(KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        nullptr, 0, light));
    tint = grabber->tintView()->backgroundColor();
    EXPECT_EQ(tint->red(), 0);
    EXPECT_NEAR(tint->alpha(), 0.1, 1e-6) << "a faint dimming without a reference colour";

    const auto first = std::make_shared<TKView>(Rect{});
    const auto second = std::make_shared<TKView>(Rect{});
    grabber->setBackgroundView(first);
    EXPECT_EQ(grabber->subviews().front(), first) << "behind the glyph";
    EXPECT_EQ(first->frame(), grabber->bounds());
    // Replacing the backdrop must take the old one out of the hierarchy as well as put the new one
    // in; otherwise backdrops would pile up behind the glyph.
    grabber->setBackgroundView(second);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(grabber->subviews().front(), second);
    // A strength given while vibrant must not bring up a shadow, as strength only shows in the
    // legibility look.
    grabber->setStrength(0.7);
    EXPECT_FALSE(grabber->legibilityView()) << "no shadow while vibrant";

    grabber->setVibrancyAllowed(false);
    // With vibrancy off the setter ignores the new view and keeps the old value, so the second
    // backdrop is still the one reported.
    grabber->setBackgroundView(first);
    EXPECT_EQ(grabber->backgroundView(), second) << "backdrops only while vibrant";
    // The strength is set before there is a shadow to carry it. The view has to remember the 0.4
    // and hand it over once the legibility settings cause the shadow to be made.
    grabber->setStrength(0.4);
    grabber->setLegibilitySettings(light);
    const auto shadow = grabber->legibilityView();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(grabber->subviews().front(), shadow);
    EXPECT_DOUBLE_EQ(shadow->strength(), 0.4);
    EXPECT_EQ(shadow->legibilitySettings(), light);
    // A later change of strength must reach the existing shadow view; making another would leave
    // two in the hierarchy or lose the first.
    grabber->setStrength(0.5);
    EXPECT_EQ(grabber->legibilityView(), shadow) << "made once";
    // Turning vibrancy on again drops the shadow from the property and from its superview. The
    // local pointer keeps the view alive so that the second of these can be checked.
    grabber->setVibrancyAllowed(true);
    EXPECT_FALSE(grabber->legibilityView());
    EXPECT_FALSE(shadow->superview());

    // No application with this identifier is set up here, yet the corner radius must still follow
    // the icon format, since it comes from the variant and the screen scale and not from a loaded
    // icon.
    grabber->setGrabberImageFromAppWithBundleIdentifierWithIconFormat("com.example.none", 2);
    const auto variant = IAIconVariant::forFormatScale(2, TKScreen::mainScreen()->scale());
    ASSERT_TRUE(variant);
    EXPECT_DOUBLE_EQ(grabber->layer()->cornerRadius(), variant->cornerRadius()) << "rounded as the icon";
}

// Runs over three icon formats and checks size and colour by reading the pixels of the mark.
// Formats 0 and 2 give a square of 44, and format 5 one of 48.
TEST(KSSlideUpAppGrabberViewTests, TheAssistantShowsItsOwnMarkInWhiteInEachOrientation) {
    KSCommonInitialize();
    struct Case {
        int iconFormat;
        double side;
    };
    for (const Case& expected : {Case{0, 44}, Case{2, 44}, Case{5, 48}}) {
        SCOPED_TRACE(expected.iconFormat);
        const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
        grabber->setGrabberImageFromAppWithBundleIdentifierWithIconFormat(KSBestAppSuggestion::kVeskaBundleIdentifier,
                                                                          expected.iconFormat);
        const auto image = grabber->grabberImage();
        ASSERT_TRUE(image) << "the assistant has no home-screen icon: its mark stands in";
        EXPECT_DOUBLE_EQ(image->size().width, expected.side);
        EXPECT_EQ(grabber->bounds().size, image->size()) << "sized to the mark";
        // The upright buffer is read so that the loops can go by its own width and height, which
        // are in pixels and need not equal the image size in points.
        const auto& pixels = *image->uprightPixelBuffer();
        int visible = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const TKPixel pixel = pixels.pixelAt(x, y);
                // Wholly transparent pixels show nothing, so their colour says nothing about the
                // mark and they are left out.
                if (pixel.alpha == 0) {
                    continue;
                }
                // Counting the pixels that were looked at keeps an entirely transparent image from
                // passing, as the colour check would then never run.
                ++visible;
                // Equal channels mean a pixel without hue, which also admits the softened pixels
                // at the edges whether or not their colour is scaled by alpha.
                ASSERT_TRUE(pixel.red == pixel.green && pixel.green == pixel.blue) << pixel.description();
            }
        }
        EXPECT_GT(visible, 0);
    }
}

// Makes an opaque image of 30 by 30 pixels at scale 1, hence 30 by 30 points. The tests need a
// grabber with a known size, not a particular picture.
std::shared_ptr<TKImage> smallImage() {
    const auto surface = TKPixelSurface::surfaceWithPixelSize(30, 30);
    return TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 1, true);
}

// Hears what a bounce tells its coordinator.
class RecordingPresentingDelegate final : public KSPresentingDelegate {
public:
    // Both questions are answered with yes, so that whether a tap leads to a bounce depends on the
    // animator alone.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(KSCoordinatedPresenting*,
                                                                 const std::shared_ptr<TKGestureRecognizer>&,
                                                                 const std::shared_ptr<TKTouch>&) override {
        return true;
    }
    bool
    presentingControllerGestureRecognizerShouldBegin(KSCoordinatedPresenting*,
                                                     const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }
    void presentingControllerWillHandleGesture(KSCoordinatedPresenting*,
                                               const std::shared_ptr<TKGestureRecognizer>&) override {
        ++willHandle;
    }
    void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) override {
        finished.push_back(controller);
    }
    int willHandle = 0;
    // Raw pointers kept for comparison only and never followed. A null entry is a valid record:
    // the animator reports a presentation that ended without a controller in this way.
    std::vector<KSCoordinatedPresenting*> finished;
};

// Puts a grabber of 30 by 30 at (20, 500) in a visible window and attaches the animator to it.
// Taps go through the event dispatcher, so hit testing and the recognizers take part, and the
// animator's blocks count what comes out.
class KSLockScreenBounceAnimatorTests : public testing::Test {
protected:
    void SetUp() override {
        KSCommonInitialize();
        window = std::make_shared<TKWindow>();
        window->setFrame(TKScreen::mainScreen()->bounds());
        window->setHidden(false);
        grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
        grabber->setAppStyleGrabberImage(smallImage());
        grabber->setFrame(Rect::make(20, 500, 30, 30));
        window->addSubview(grabber);
        animator = KSLockScreenBounceAnimator::withView(grabber);
        // The bounce runs with the settings the device itself uses, so the tests check outcomes
        // such as rising and falling back and avoid exact heights.
        animator->setSettings(KSShellServices::current()
                                  .settings().prototypeController()
                                  ->rootSettings()
                                  ->lockScreenSettings()
                                  ->verticalBounceSettings());
        animator->setPresentingDelegate(delegate);
        // The blocks refer to this fixture by its bare address, so they may only run while the
        // test object lives.
        animator->setPrepareBlock([this](const std::shared_ptr<TKGestureRecognizer>&) { ++prepared; });
        // Keeps the largest offset seen, since by the time a test looks the content has come to
        // rest and its present offset would tell nothing.
        animator->setTranslateBlock([this](double offset) { highest = std::max(highest, offset); });
        animator->setCanceledBlock([this] { ++cancelled; });
        animator->setCompletedBlock([this] { ++completed; });
        RunLoop::runUntilIdle();
    }
    void TearDown() override { window->setHidden(true); }

    // Sends a finger down and up at a point in window coordinates, then lets the run loop deliver
    // what the recognizer has to say. No time passes on purpose, so a bounce it starts is still
    // under way on return.
    void tap(const Point& point) {
        const auto dispatcher = TKEventDispatcher::sharedInstance();
        const auto touch = dispatcher->touchDown(point, nullptr, TKTouchType::Direct);
        dispatcher->touchUp(touch);
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSSlideUpAppGrabberView> grabber;
    std::shared_ptr<KSLockScreenBounceAnimator> animator;
    std::shared_ptr<RecordingPresentingDelegate> delegate = std::make_shared<RecordingPresentingDelegate>();
    int prepared = 0;
    int cancelled = 0;
    int completed = 0;
    double highest = 0;
};

// A tap gives a push that is too weak to open anything: the content rises, falls back and ends as
// cancelled, never as completed.
TEST_F(KSLockScreenBounceAnimatorTests, ATapKicksTheContentUpAndItFallsBack) {
    const auto itemBefore = animator->item();
    // The grabber spans 20 to 50 across and 500 to 530 down, so this point is its centre.
    tap({35, 515});
    EXPECT_EQ(delegate->willHandle, 1);
    EXPECT_TRUE(animator->isAnimating());
    EXPECT_EQ(prepared, 1);
    tap({35, 515});
    EXPECT_EQ(prepared, 1) << "a second kick during the bounce prepares nothing again";
    // Far longer than the bounce needs, so that the checks after it see the content at rest.
    RunLoop::advance(15);
    EXPECT_GT(highest, 10) << "the content rose";
    EXPECT_FALSE(animator->isAnimating());
    EXPECT_EQ(cancelled, 1) << "it fell back";
    EXPECT_EQ(completed, 0);
    // The item is compared by identity. It has to survive a cancelled bounce so that the next tap
    // can use the same simulation.
    EXPECT_EQ(animator->item(), itemBefore) << "a bounce that falls back keeps its simulation";
}

// The gesture is still announced to the coordinator, so the coordinator must also be told that it
// is over, though no bounce was prepared or started.
TEST_F(KSLockScreenBounceAnimatorTests, ATapInAnExcludedZoneOnlyEndsThePresentation) {
    // The zone is measured in the grabber's own coordinates. The tap at (35, 515) in the window is
    // (15, 15) in the grabber and so falls inside, while the window point itself would lie far
    // outside the rectangle.
    animator->addTapExcludedZone(Rect::make(0, 0, 30, 30));
    tap({35, 515});
    EXPECT_EQ(delegate->willHandle, 1);
    EXPECT_FALSE(animator->isAnimating());
    EXPECT_EQ(prepared, 0);
    ASSERT_EQ(delegate->finished.size(), 1U);
    EXPECT_EQ(delegate->finished.front(), nullptr);
    // Turning the bounce off must withdraw the recognizer from the list of gestures, so that a
    // coordinator asking for them gets none.
    animator->setBounceEnabled(false);
    EXPECT_TRUE(animator->gestures().empty());
}

// The legacy lock-screen controller's side of a slide-up controller.
class RecordingSlideUpDelegate final : public KSLockScreenSlideUpToAppControllerDelegate {
public:
    // Keeps the animated flag of each launch, so the length of the list tells how many launches
    // there were and its contents how they were asked for.
    void prepareForSlideUpAppLaunchAnimated(bool animated) override { launches.push_back(animated); }
    // An arbitrary number that the controller has to pass on unchanged; one test reads it back
    // through the controller.
    std::int64_t presentingControllerIdentifierForController(KSLockScreenSlideUpToAppController&) override {
        return 2;
    }
    void addGrabberViewToLockScreenViewForController(const std::shared_ptr<TKView>& view,
                                                     const std::shared_ptr<KSLockScreenView>&,
                                                     KSLockScreenSlideUpToAppController&) override {
        // Only remembered, not added to the lock-screen view. The controller gets the same view
        // back when it asks for its grabber, so both answers have to agree.
        grabber = view;
    }
    std::shared_ptr<TKView>
    grabberViewInLockScreenViewForController(const std::shared_ptr<KSLockScreenView>&,
                                             KSLockScreenSlideUpToAppController&) override {
        return grabber;
    }
    void adjustWallpaperForVerticalScrollPercentage(double) override {}
    bool controllerShouldUseAdditionalTopPadding(KSLockScreenSlideUpToAppController&) override {
        return false;
    }
    // Chosen so that the grabber's wide side is on the right, which lets a test see that the
    // delegate's answer reaches the view.
    bool controllerShouldInvertVerticalPadding(KSLockScreenSlideUpToAppController&) override { return true; }
    bool isAnotherSlideUpControllerBlockingController(KSLockScreenSlideUpToAppController&) override {
        return false;
    }
    void passcodeViewDidBecomeActiveForController(bool active, KSLockScreenSlideUpToAppController&) override {
        // Records the order of changes too, so a page that opened and closed reads as true
        // followed by false.
        passcodeActive.push_back(active);
    }
    std::shared_ptr<TKViewController> viewControllerToUseAsParent() override { return nullptr; }
    bool lockScreenIsActive() override { return true; }

    std::shared_ptr<TKView> grabber;
    std::vector<bool> launches;
    std::vector<bool> passcodeActive;
};

// Sets up a controller with an unlocked device, a visible lock-screen view and Notes as its
// target, ready for a slide. Tests that need a locked device or another suggestion change this
// state themselves and then carry on from there.
class KSLockScreenSlideUpToAppControllerTests : public testing::Test {
protected:
    void SetUp() override {
        KSCommonInitialize();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        window = std::make_shared<TKWindow>();
        window->setFrame(TKScreen::mainScreen()->bounds());
        window->setHidden(false);
        lockScreenView = KSLockScreenView::withFrame(window->bounds());
        window->addSubview(lockScreenView);
        application =
            KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile("com.example.notes"));
        controller = KSLockScreenSlideUpToAppController::create();
        // The delegates come before the target and the lock-screen view, because the grabber is
        // handed out through the delegate and would otherwise have nowhere to go.
        controller->setDelegate(delegate);
        controller->setPresentingDelegate(presenting);
        controller->setGrabberViewImage(smallImage());
        controller->setTargetAppWithAppSuggestion(application, nullptr);
        controller->setLockScreenViewForce(lockScreenView, true);
        // Kept because positions are counted from the top while the slide starts at the bottom:
        // height - 100 means a finger 100 points up.
        height = lockScreenView->bounds().size.height;
    }
    void TearDown() override {
        // The controller lets go of the slide and its views while the window is still showing, and
        // only then is the window hidden.
        controller->deactivate();
        window->setHidden(true);
    }

    // Begins a slide with the finger already at the given height. This starts a presentation anew
    // each time, so moving a slide that is under way goes through the update call instead.
    void dragTo(double y) {
        controller->beginPresentationWithTouchLocationPresentationBegunHandler({200, y}, nullptr);
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSLockScreenView> lockScreenView;
    std::shared_ptr<KSApplication> application;
    std::shared_ptr<KSLockScreenSlideUpToAppController> controller;
    std::shared_ptr<RecordingSlideUpDelegate> delegate = std::make_shared<RecordingSlideUpDelegate>();
    std::shared_ptr<RecordingPresentingDelegate> presenting = std::make_shared<RecordingPresentingDelegate>();
    double height = 0;
};

TEST_F(KSLockScreenSlideUpToAppControllerTests, TheTargetGetsAGrabberWithABounceAndTheHintIsUpFromTheBottom) {
    const auto grabber = std::dynamic_pointer_cast<KSSlideUpAppGrabberView>(delegate->grabber);
    ASSERT_NE(grabber, nullptr);
    // Negative insets widen the area that takes touches, so the smaller value is the one with the
    // longer reach.
    EXPECT_LT(grabber->hitTestEdgeInsets().right, grabber->hitTestEdgeInsets().left)
        << "inverted: the wide side right";
    ASSERT_NE(controller->bounceAnimator(), nullptr);
    EXPECT_EQ(controller->bounceAnimator()->view(), grabber);
    EXPECT_EQ(controller->gestures().size(), 1U);
    EXPECT_EQ(controller->coordinatedPresentingControllerIdentifier(), 2);
    EXPECT_EQ(controller->hintEdge(), 4U);
    // Negative because the hint moves upwards, as all upward distances and velocities do in these
    // tests.
    EXPECT_EQ(controller->hintDisplacement(), -30);
}

TEST_F(KSLockScreenSlideUpToAppControllerTests, TheForegroundFollowsTheFingerAndUncoversTheApplication) {
    // The sliding bar is a copy made when the slide begins. The colour and style therefore have to
    // be on the real bar before the drag, or the copy could not show that it took them over.
    auto& realBar = TKStatusBar::applicationStatusBar();
    realBar.setForegroundColor(TKColor::blackColor(), false);
    realBar.setLegibilityStyle(2);
    dragTo(height - 100);
    ASSERT_TRUE(controller->slidingStatusBarView());
    const auto& copied = controller->slidingStatusBarView()->subviews();
    // An empty list yields null here, so a missing copy fails the assertion below instead of
    // reading the front of an empty list.
    const auto snapshot = copied.empty() ? nullptr : std::dynamic_pointer_cast<KSFakeStatusBarView>(copied.front());
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->showsForegroundView()) << "the copy of the status bar shows its items";
    ASSERT_TRUE(snapshot->styleRequest());
    EXPECT_EQ(snapshot->styleRequest()->legibilityStyle(), 2);
    EXPECT_TRUE(ObjectsEqual(snapshot->styleRequest()->foregroundColor().get(), TKColor::blackColor().get()));
    // The real bar is shared, so it gets its plain look back as soon as the copy has been checked.
    realBar.setForegroundColor(nullptr, false);
    realBar.setLegibilityStyle(0);
    EXPECT_TRUE(controller->isPresentingControllerTransitioning());
    EXPECT_TRUE(controller->isCurrentlySliding());
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), -100);
    // The uncovered strip is exactly as high as the drag is long: 100 points, starting at height -
    // 100 and reaching down to the bottom edge.
    EXPECT_EQ(controller->clippingView()->frame(),
              Rect::make(0, height - 100, lockScreenView->bounds().size.width, 100));
    // The background lies inside the clipping view, so its offset has to undo that view's own.
    // With a height of 568 the clipping view starts at 468 and the background at -468, which puts
    // it at the top of the screen however far the strip has opened.
    EXPECT_EQ(controller->appBackgroundView()->frame().origin.y, 100 - height)
        << "the application stays still";
    controller->updateTransitionWithTouchLocationVelocity({200, height - 250}, {0, 0});
    // The translation follows the finger's position and is not added up from the moves: going from
    // 100 to 250 points gives -250, not -350.
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), -250);
}

// While the screen fades in, the date on show is a copy held by the fade controller and not part
// of the lock-screen foreground. A slide begun at that moment has to move the copy too, or the
// date would stand still while the rest goes up.
TEST_F(KSLockScreenSlideUpToAppControllerTests, TheCopiedDateOfAFadeInRidesWithTheForeground) {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // The fade starts from a dark screen, so the backlight is taken down first.
    backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceBoot);
    const auto dateView = KSLockScreenDateView::initForFoyerWithFrame(true, Rect::make(0, 40, 320, 120));
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        KSBacklightChangeSourceHomeButton, 1, 1, 1, nullptr, dateView, nullptr);
    ASSERT_TRUE(fade->isFadeInAnimationInProgress());
    const auto copy = fade->fakeFadeAnimationDateView();
    ASSERT_NE(copy, nullptr);
    // The place is read before the drag, so the test asks only for a shift by the length of the
    // drag and not for a given layout.
    const double placed = copy->frame().origin.y;
    dragTo(height - 80);
    EXPECT_DOUBLE_EQ(copy->frame().origin.y, placed - 80);
    // Gives the fade time to run out before the fixture is taken down.
    RunLoop::advance(30);
}

// The decision rests on velocity alone, with 450 upwards as the first value that opens. A long
// drag of 300 points released at 449 falls back, and a short one of 10 points released at 450 goes
// through.
TEST_F(KSLockScreenSlideUpToAppControllerTests, OnlyAFastEnoughUpwardReleaseOpensTheApplication) {
    dragTo(height - 300);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -449}, false, nullptr);
    RunLoop::advance(15);
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), 0)
        << "it fell back, however far it was dragged";
    EXPECT_FALSE(controller->isCurrentlySliding());
    EXPECT_FALSE(controller->isPresentingControllerTransitioning());
    EXPECT_TRUE(delegate->launches.empty());
    // A slide that falls back reports its end once, and with the controller itself, unlike the
    // bounce's tap in an excluded zone.
    ASSERT_EQ(presenting->finished.size(), 1U);
    EXPECT_EQ(presenting->finished.front(), controller.get());

    // The same controller is used again, which also shows that a slide that fell back leaves it
    // able to start another.
    dragTo(height - 10);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -450}, false, nullptr);
    RunLoop::advance(15);
    // The foreground ends a full height up, out of sight, and stays there while the controller
    // waits for the launch to take over.
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), -height);
    EXPECT_EQ(delegate->launches, std::vector<bool>{false}) << "launched at once, without animation";
    EXPECT_TRUE(controller->isWaitingToDeactivateForActivityLaunch());
    EXPECT_FALSE(controller->wantsToShowStatusBar());
}

// The views on show belong to the old target while the finger is down, so the new one is held back
// and taken up when the slide ends, even when it ends by being cancelled.
TEST_F(KSLockScreenSlideUpToAppControllerTests, ATargetChangeDuringASlideWaitsForItsEnd) {
    const auto other =
        KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile("com.example.maps"));
    dragTo(height - 100);
    controller->setTargetAppWithAppSuggestion(other, nullptr);
    EXPECT_EQ(controller->targetApp(), application);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, 0}, true, nullptr);
    RunLoop::advance(15);
    EXPECT_EQ(controller->targetApp(), other);
}

// With the device locked the slide uncovers the passcode page in place of the application. The
// fling then completes as before, but the launch is kept in an action context until the unlock,
// and cancelling the page drops it.
TEST_F(KSLockScreenSlideUpToAppControllerTests, ALockedTargetOpensThroughThePasscodePage) {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    authentication->setPasscode("135790");
    authentication->setAuthenticated(false);
    // The controller was given its target while the device was unlocked, so the page has to follow
    // from the change of state and not from the setup.
    ASSERT_NE(controller->passcodeView(), nullptr) << "the application may not run while locked";
    // Being inside the clipping view, the page is uncovered by the slide in the same way as an
    // application's picture.
    EXPECT_EQ(controller->passcodeView()->superview(), controller->clippingView());

    dragTo(height - 10);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
    RunLoop::advance(15);
    EXPECT_TRUE(controller->isShowingPasscodeView());
    EXPECT_EQ(delegate->passcodeActive, std::vector<bool>{true});
    EXPECT_NE(controller->lockScreenActionContext(), nullptr) << "the launch waits for the unlock";
    EXPECT_TRUE(delegate->launches.empty());

    // Cancelling must undo three things together: the page goes, the delegate hears that it is no
    // longer active, and the waiting launch is forgotten so that a later unlock does not carry it
    // out.
    controller->passcodeLockViewCancelButtonPressed(*controller->passcodeView());
    RunLoop::advance(15);
    EXPECT_FALSE(controller->isShowingPasscodeView());
    EXPECT_EQ(delegate->passcodeActive, (std::vector<bool>{true, false}));
    EXPECT_EQ(controller->lockScreenActionContext(), nullptr);
    // The authentication controller is a shared instance, so the state set here is put back before
    // the test ends.
    authentication->setPasscode("");
    authentication->setAuthenticated(true);
}

// Suggestions that come up over the lock screen rather than open an application.
class HandedOverAssistantRequest final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return "3A1F5C2E-7B4D-4E8A-9C61-2D5F8B0E4A17"; }
    // This identifier is what marks the suggestion as the assistant's, the same constant that
    // gives the grabber its own mark.
    std::string bundleIdentifier() const override { return kVeskaBundleIdentifier; }
    std::string activityType() const override { return "com.orvane.Veska.request"; }
};

// The device-management profile lets the assistant come up over the locked screen while it lives.
struct AssistantAllowedWhileLocked {
    // Tied to the object's lifetime, so the permission is withdrawn on leaving the scope, also
    // when a failed assertion returns early. The object needs a name for this; an unnamed one
    // would give the permission up again at once.
    AssistantAllowedWhileLocked() { set(PWRestrictedBoolValue::Yes); }
    ~AssistantAllowedWhileLocked() { set(PWRestrictedBoolValue::Unset); }
    static void set(PWRestrictedBoolValue value) {
        PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(value, "allowAssistantWhileLocked");
    }
};

// Offers the same suggestion twice with only the profile changed between. A setting the profile
// leaves open counts as a no, so the first offer leaves no target info.
TEST_F(KSLockScreenSlideUpToAppControllerTests, TheAssistantIsOfferedOnlyWhereTheProfileAllowsItWhileLocked) {
    const auto assistant = std::make_shared<HandedOverAssistantRequest>();
    controller->setTargetAppWithAppSuggestion(application, assistant);
    EXPECT_EQ(controller->targetAppInfo(), nullptr) << "not said outright";
    const AssistantAllowedWhileLocked allowed;
    // The permission is looked at when a target is set, so the suggestion is offered again after
    // the profile has changed.
    controller->setTargetAppWithAppSuggestion(application, assistant);
    EXPECT_EQ(controller->targetAppInfo(), assistant);
}

// A call carried on from another device. It is told apart by its own flag and not by the activity
// type, which stays at the base class's answer.
class HandedOverCall final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return "9D2B7E41-6C3A-4F58-B1E0-7A4C9F2D8E63"; }
    std::string bundleIdentifier() const override { return "com.orvane.InCallService"; }
    bool isCallPellisSuggestion() const override { return true; }
};

// Neither suggestion opens an application, so neither needs the passcode page although the device
// is locked. They differ in what follows: after the assistant the lock screen stays visible and
// the controller is done waiting, while for the call it turns transparent and the controller waits
// to be deactivated.
TEST_F(KSLockScreenSlideUpToAppControllerTests, TheAssistantAndAContinuedCallComeUpOverTheLockedScreen) {
    const AssistantAllowedWhileLocked allowed;
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    authentication->setPasscode("135790");
    authentication->setAuthenticated(false);
    struct Case {
        const char* name;
        std::shared_ptr<KSBestAppSuggestion> suggestion;
        bool waitsToDeactivate;
        double lockScreenAlpha;
    };
    const auto assistant = std::make_shared<HandedOverAssistantRequest>();
    for (const Case& expected : {Case{"assistant", assistant, false, 1}, Case{"continued call", std::make_shared<HandedOverCall>(), true, 0}}) {
        SCOPED_TRACE(expected.name);
        // The activity is registered under the suggestion's identifier before the target is set,
        // so that the controller can find it by that identifier when the slide ends.
        PLSUserActivity::receiveUserActivity(std::make_shared<PLSUserActivity>(
            expected.suggestion->uniqueIdentifier(), expected.suggestion->activityType(), Value()));
        // Held from before the slide, so that its validity can still be asked after the controller
        // has dealt with it.
        const auto activity = PLSUserActivity::fetchUserActivityWithUUID(expected.suggestion->uniqueIdentifier());
        // Both cases share the fixture's controller and view, so what the last pass left behind,
        // such as the alpha or recorded launches, is cleared before the new suggestion goes in.
        controller->deactivate();
        lockScreenView->setAlpha(1);
        delegate->launches.clear();
        controller->setTargetAppWithAppSuggestion(application, expected.suggestion);
        controller->setLockScreenViewForce(lockScreenView, true);
        EXPECT_EQ(controller->passcodeView(), nullptr) << "no passcode page while locked";

        dragTo(height - 10);
        controller->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
        RunLoop::advance(15);
        EXPECT_FALSE(controller->isShowingPasscodeView());
        EXPECT_TRUE(delegate->launches.empty()) << "no application is opened";
        EXPECT_EQ(controller->isWaitingToDeactivateForActivityLaunch(), expected.waitsToDeactivate);
        EXPECT_DOUBLE_EQ(lockScreenView->alpha(), expected.lockScreenAlpha);
        ASSERT_TRUE(activity);
        // The call's activity must stay valid, while the assistant's is invalidated by its use and
        // cannot be taken up a second time.
        EXPECT_EQ(activity->isValid(), expected.suggestion != assistant) << "the assistant uses its activity up";
    }
    authentication->setPasscode("");
    authentication->setAuthenticated(true);
}

// The foreground is a full height up after the slide and passing time does not bring it back; only
// the news that the assistant's visibility changed does. Coming back earlier would show the lock
// screen's content again before the assistant covers it.
TEST_F(KSLockScreenSlideUpToAppControllerTests, TheForegroundComesBackOnceTheAssistantShows) {
    const AssistantAllowedWhileLocked allowed;
    controller->setTargetAppWithAppSuggestion(application, std::make_shared<HandedOverAssistantRequest>());
    dragTo(height - 10);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
    RunLoop::advance(15);
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), -height);
    NotificationCenter::defaultCenter()->post(std::string(KSAssistantVisibilityDidChangeNotification));
    RunLoop::runUntilIdle();
    // No time is advanced after the notification, so the return has to be immediate and not an
    // animation.
    EXPECT_DOUBLE_EQ(lockScreenView->foregroundTranslationY(), 0);
    // The picture that stood in for the application during the slide has to go with the return.
    EXPECT_EQ(controller->appDefaultImageView(), nullptr);
}

// A notification the other device showed, handed over.
class HandedOverNotification final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return "C4E1A9B2-5D37-4F06-8A1B-3E9D7C2F5B80"; }
    std::string bundleIdentifier() const override { return "com.example.notes"; }
    bool isNotificationSuggestion() const override { return true; }
};

// A notification suggestion first looks for its bulletin and runs that bulletin's default action.
// Where the bulletin has no such action, or is no longer there, opening the application is what
// remains; the two outcomes exclude each other in each row.
TEST_F(KSLockScreenSlideUpToAppControllerTests, ANotificationSuggestionRunsItsBulletinsDefaultActionOrOpensItsApplication) {
    const auto suggestion = std::make_shared<HandedOverNotification>();
    struct Case {
        const char* name;
        bool published;
        bool withDefaultAction;
        bool opensTheApplication;
    };
    for (const Case& expected : {Case{"the bulletin's action", true, true, false},
                                 Case{"a bulletin without a default action", true, false, true},
                                 Case{"the bulletin gone", false, false, true}}) {
        SCOPED_TRACE(expected.name);
        // New for each pass. It records the origin handed to the action, so the checks tell both
        // that it ran once and where it was run from.
        std::vector<std::int64_t> origins;
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = "handed-over";
        bulletin->sectionID = suggestion->bundleIdentifier();
        // This is the link between the two: the bulletin's match identifier equals the
        // suggestion's unique identifier, while its own bulletin identifier is unrelated.
        bulletin->publisherMatchID = suggestion->uniqueIdentifier();
        if (expected.withDefaultAction) {
            TDBulletinAction action;
            action.handler = [&origins](std::int64_t origin) {
                origins.push_back(origin);
                return true;
            };
            bulletin->defaultAction = action;
        }
        const auto server = TDBulletinServer::sharedInstance();
        // The same bulletin identifier serves each pass, so it is withdrawn first. The last row
        // depends on this, as it needs the server to have nothing to match.
        server->withdrawBulletinWithID(bulletin->bulletinID);
        if (expected.published) {
            // Published to the lock screen's feed, after the action was attached, so the server
            // receives the bulletin complete.
            server->publishBulletin(bulletin, TDObserverFeedLockScreen);
        }
        controller->deactivate();
        delegate->launches.clear();
        controller->setTargetAppWithAppSuggestion(application, suggestion);
        controller->setLockScreenViewForce(lockScreenView, true);

        dragTo(height - 10);
        controller->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
        RunLoop::advance(15);
        EXPECT_EQ(origins, expected.withDefaultAction ? std::vector<std::int64_t>{4} : std::vector<std::int64_t>{})
            << "run from the slide-up";
        EXPECT_EQ(delegate->launches.size(), expected.opensTheApplication ? 1u : 0u);
        // The action's handler refers to this pass's list of origins, so the bulletin is taken
        // from the server before that list goes out of scope.
        server->withdrawBulletinWithID(bulletin->bulletinID);
    }
}

} // namespace

namespace {

const std::string kNotes = "com.example.notes";

// One slide-up's transaction, made by the workspace for a request for Notes.
class KSLockScreenSlideUpToAppWorkspaceTransactionTests : public testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // Notes is the one application installed, and the workspace is already running when this
        // returns, so requests can be made straight away.
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        RunLoop::runUntilIdle();
        notes = registry->applicationWithBundleIdentifier(kNotes);
        const auto request = workspace->createRequestForApplicationActivationOptions(
            KSWorkspaceApplication::entityForApplication(notes), 0);
        // The provider puts the slide-up transaction in place of the one the workspace would
        // choose, and keeps a pointer to it so that the tests can speak to the very object the
        // workspace runs.
        request->setTransactionProvider(
            [this](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
                transaction = std::make_shared<KSLockScreenSlideUpToAppWorkspaceTransaction>(request);
                return transaction;
            });
        ASSERT_TRUE(workspace->executeTransitionRequest(request));
        // The transaction is looked for only after the loop has run a little, so the tests do not
        // rely on the provider being called inside the request itself.
        RunLoop::advance(0.1);
        ASSERT_NE(transaction, nullptr);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<KSApplication> notes;
    std::shared_ptr<KSLockScreenSlideUpToAppWorkspaceTransaction> transaction;
};

// The transaction stays current for as long as the gesture is undecided, with no time limit within
// the five seconds tried here. A failed gesture without a cleanup transaction then ends it and
// frees the workspace.
TEST_F(KSLockScreenSlideUpToAppWorkspaceTransactionTests,
       TheWorkspaceWaitsForTheGestureAndItsOutcomeIsNotedOnce) {
    // The request itself asked for no options, so these settings were put on the application by
    // the transaction.
    EXPECT_TRUE(notes->boolForActivationSetting(kKSAppActivationSettingFromPellis));
    EXPECT_TRUE(notes->boolForActivationSetting(kKSAppActivationSettingFromLockScreenBottomCorner));
    EXPECT_EQ(workspace->currentTransaction(), transaction);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isRunning()) << "the finger is still down";
    EXPECT_TRUE(transaction->isWaitingForMilestone(
        KSLockScreenSlideUpToAppWorkspaceTransaction::kGestureCompletedMilestone));

    transaction->noteGestureCompletedSuccessfullyCleanupTransaction(false, nullptr);
    EXPECT_TRUE(transaction->isGestureCompleted());
    // An outcome may be noted once only. The second call throws even though it reports the
    // opposite result, and the first one stands, as the transaction completes below.
    EXPECT_THROW(transaction->noteGestureCompletedSuccessfullyCleanupTransaction(true, nullptr),
                 InternalInconsistencyException);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_NE(workspace->currentTransaction(), transaction);
}

// The final launch is a transaction in its own right, made by the workspace and handed over with
// the successful outcome. The slide-up adopts it as a child and counts as complete only when it
// has run.
TEST_F(KSLockScreenSlideUpToAppWorkspaceTransactionTests, ASuccessfulSlideRunsTheFinalLaunchAsAChild) {
    const auto launchRequest = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(notes), 0);
    const auto launch = workspace->transactionForTransitionRequestDeactivatingAlerts(launchRequest);
    ASSERT_NE(launch, nullptr);
    transaction->noteGestureCompletedSuccessfullyCleanupTransaction(true, launch);
    EXPECT_FALSE(transaction->isWaitingForMilestone(
        KSLockScreenSlideUpToAppWorkspaceTransaction::kLaunchCompletedMilestone))
        << "with no early launch the final one starts at once";
    // Looked at before time advances, because the child has to be there as soon as the outcome is
    // noted.
    const auto children = transaction->childTransactions();
    EXPECT_NE(std::find(children.begin(), children.end(), launch), children.end());
    RunLoop::advance(10);
    EXPECT_TRUE(launch->isComplete());
    EXPECT_TRUE(transaction->isComplete());
}

// A web page handed over from another device: the suggestion names no
// application activity to go on, only the page's address.
class HandedOverWebPage final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return "E27B4C19-3F5A-4D8E-A60C-91B2D7F48A35"; }
    std::string bundleIdentifier() const override { return kNotes; }
    std::string activityType() const override { return "com.example.notes.browsing"; }
    // This flag, and not the activity type, makes the slide open an address; the address comes
    // from the received activity with the same identifier.
    bool isOpenURLSuggestion() const override { return true; }
};

// The launch request the workspace is running, or the one a running slide-up
// transaction runs as its child.
std::shared_ptr<const KSLaunchIntent> runningLaunchIntent(const std::shared_ptr<KSMainWorkspace>& workspace) {
    // The list serves as a queue: children are added at the end, so the tree is searched level by
    // level and the intent nearest the top wins. A slide-up without an intent adds its launch
    // child, and the next turn finds the intent there.
    std::vector<std::shared_ptr<SWTransaction>> transactions{workspace->currentTransaction()};
    // Counts by index because the list grows inside the loop, which may move its storage and would
    // leave iterators dangling.
    for (std::size_t index = 0; index < transactions.size(); ++index) {
        const auto transaction = std::dynamic_pointer_cast<KSWorkspaceTransaction>(transactions[index]);
        // Covers the idle workspace as well: a null current transaction gives a null cast, and the
        // search ends with nothing found.
        if (!transaction) {
            continue;
        }
        const auto request = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(transaction->transitionRequest());
        if (request && request->launchIntent()) {
            return request->launchIntent();
        }
        const auto children = transaction->childTransactions();
        transactions.insert(transactions.end(), children.begin(), children.end());
    }
    return nullptr;
}

// Builds its own scene because it needs a running workspace and a lock-screen controller together,
// which neither fixture offers. The shell is declared first and so is destroyed last, after the
// objects that rely on its services.
TEST(KSLockScreenSlideUpOpenURLTests, AHandedOverWebPageOpensAtItsAddressWithoutAnActivity) {
    KSTestShell shell;
    const auto registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes});
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::runUntilIdle();
    const auto window = std::make_shared<TKWindow>();
    window->setFrame(TKScreen::mainScreen()->bounds());
    window->setHidden(false);
    const auto lockScreenView = KSLockScreenView::withFrame(window->bounds());
    window->addSubview(lockScreenView);
    const auto delegate = std::make_shared<RecordingSlideUpDelegate>();
    const auto presenting = std::make_shared<RecordingPresentingDelegate>();
    const auto controller = KSLockScreenSlideUpToAppController::create();
    controller->setDelegate(delegate);
    controller->setPresentingDelegate(presenting);
    controller->setGrabberViewImage(smallImage());
    const auto suggestion = std::make_shared<HandedOverWebPage>();
    // The address travels only with the activity. It has to be received before the slide, since
    // the suggestion itself knows no more than the identifier to find it by.
    PLSUserActivity::receiveUserActivity(std::make_shared<PLSUserActivity>(
        suggestion->uniqueIdentifier(), suggestion->activityType(), Value(), "https://example.com/notes/7"));
    controller->setTargetAppWithAppSuggestion(registry->applicationWithBundleIdentifier(kNotes), suggestion);
    controller->setLockScreenViewForce(lockScreenView, true);
    const double height = lockScreenView->bounds().size.height;

    std::shared_ptr<const KSLaunchIntent> intent;
    controller->beginPresentationWithTouchLocationPresentationBegunHandler({200, height - 10}, nullptr);
    controller->endTransitionWithVelocityWasCancelledCompletion({0, -2000}, false, nullptr);
    // The intent can be seen only while its transaction runs, so time goes forward in steps of 0.1
    // with a look after each, up to 15 in all. A single long advance could pass over the launch
    // entirely.
    for (int step = 0; step < 150 && !intent; ++step) {
        RunLoop::advance(0.1);
        intent = runningLaunchIntent(workspace);
    }
    ASSERT_NE(intent, nullptr) << "the slide opens Notes";
    EXPECT_EQ(intent->bundleIdentifier, kNotes);
    // The full address must arrive, not just the application's identifier, or Notes would open
    // without showing the page.
    EXPECT_EQ(intent->url, std::optional<std::string>("https://example.com/notes/7"));
    EXPECT_TRUE(intent->actions.empty()) << "no activity goes on";
    EXPECT_EQ(delegate->launches, std::vector<bool>{false}) << "without a passcode, not animated";
    // Lets the launch run to its end before the controller and the window are put away.
    RunLoop::advance(10);
    controller->deactivate();
    window->setHidden(true);
}

} // namespace
