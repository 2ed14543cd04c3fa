/*
 * Runs a locked cover over a moving-photo wallpaper and checks what a held finger does to
 * playback, to the cover's behavior and to the play counter. The fixture puts its own wallpaper
 * view into the cover, so each test can look at both ends: the view that plays and the cover that
 * reacts. Time passes by advancing the run loop, which makes the order of touches, advances and
 * checks part of what is tested. The later tests leave touches aside and cover the background
 * view's hosting and the color provider's lifetime.
 */
#include "KSFoyerLockedShellTest.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerView.h"
#include "lock/KSShimraWallpaperController.h"
#include "workspace/KSFoyerBehavior.h"

#include "base/KSDefaults.h"
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWallpaperDefaults.h"
#include "graphics/TKColor.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kPhotoDuration = 3;

class RecordingCoverDelegate : public KSFoyerViewControllerDelegate {
public:
    void foyerViewControllerRequestsTapmarkDisabledForReason(KSFoyerViewController&, bool, const std::string&) override {}
    void foyerViewControllerUnlockWithRequestCompletion(KSFoyerViewController&,
                                                        const std::shared_ptr<const KSLockScreenUnlockRequest>&,
                                                        std::function<void(bool)>) override {}
    void foyerViewControllerShimraPlayingDidFinish(KSFoyerViewController&) override { ++finished; }
    int finished = 0;
};

// The locked cover over a moving-photo wallpaper.
class KSFoyerShimraWallpaperTests : public KSFoyerLockedShellTest {
protected:
    // The base SetUp has to come first, because the wallpaper is handed to the cover on the lines
    // after it. The second of run loop time lets that change settle before a test touches the
    // screen.
    void SetUp() override {
        KSFoyerLockedShellTest::SetUp();
        wallpaper = KSFShimraWallpaperView::withFrameAndPlaybackDuration(TKScreen::mainScreen()->bounds(), kPhotoDuration);
        cover->shimraWallpaper().setWallpaperView(wallpaper);
        RunLoop::advance(1);
    }

    // A finger goes down in the middle of the screen and stays there.
    long press() {
        // ASSERT cannot be used in a helper that returns a value, so a failed touch is recorded
        // with EXPECT and 0 is returned in place of the finger's number.
        const auto finger = RWSTouchInjector::sharedInstance()->touchDown({187, 400});
        EXPECT_TRUE(finger);
        RunLoop::advance(0.5);
        return finger.value_or(0);
    }
    // Nothing here advances the clock by a set time, so a caller can still check the moment right
    // after the finger leaves, before the delayed end of the playing interface.
    static void lift(long finger) {
        EXPECT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(finger));
        RunLoop::runUntilIdle();
    }
    bool scrollingDisabled() const {
        return cover->behaviors().shimraBehavior()->scrollingStrategy() == KSFoyerScrollingStrategy::Disabled;
    }

    std::shared_ptr<KSFShimraWallpaperView> wallpaper;
};

} // namespace

TEST_F(KSFoyerShimraWallpaperTests, APressPlaysThePhotoHoldingTheIdleTimerAndThePagesTillItFinishes) {
    // The cover must host the very recognizer the wallpaper view owns; otherwise a touch on the
    // cover could not start this wallpaper, and the checks below would mean nothing.
    ASSERT_EQ(cover->foyerView()->shimraGestureRecognizer(), wallpaper->shimraGestureRecognizer());
    const auto delegate = std::make_shared<RecordingCoverDelegate>();
    cover->setDelegate(delegate);

    const long finger = press();
    EXPECT_EQ(wallpaper->shimraPlaybackState(), KSFShimraWallpaperView::Playing);
    EXPECT_EQ(cover->behaviors().shimraBehavior()->idleTimerMode(), KSFoyerIdleTimerMode::Disabled);
    EXPECT_TRUE(scrollingDisabled());
    EXPECT_TRUE(cover->shimraWallpaper().playerIsInteracting());
    EXPECT_EQ(cover->activeBehavior()->scrollingStrategy(), KSFoyerScrollingStrategy::Disabled);

    // Lifting the finger leaves the playing interface after a moment, not at once.
    lift(finger);
    EXPECT_FALSE(cover->shimraWallpaper().playerIsInteracting());
    EXPECT_TRUE(scrollingDisabled());
    RunLoop::advance(0.35);
    EXPECT_FALSE(scrollingDisabled());
    // Pressing again during playback enters it again at once.
    const long again = press();
    EXPECT_TRUE(scrollingDisabled());
    lift(again);

    // By now the clock has moved 0.5 + 0.35 + 0.5 = 1.35 seconds since the first touch, so 3 more
    // seconds go well past the end of the photo. One finish in total shows that the second press
    // joined the running playback and did not add a finish of its own.
    RunLoop::advance(kPhotoDuration);
    EXPECT_EQ(wallpaper->shimraPlaybackState(), KSFShimraWallpaperView::NotPlaying);
    EXPECT_EQ(cover->behaviors().shimraBehavior()->idleTimerMode(), KSFoyerIdleTimerMode::Inherit);
    EXPECT_FALSE(scrollingDisabled());
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(KSFoyerShimraWallpaperTests, ARestrictedMovingPhotoHostsNoReplacedRecognizer) {
    // The restriction is set before the recognizer is replaced, since the replacement is the
    // moment at which the cover's choice to host is tested. The old recognizer must also lose its
    // delegate, so that it no longer asks anyone whether it may begin.
    cover->behaviors().shimraBehavior()->addRestrictedCapabilities(KSFoyerCapabilityShimraphotos);
    const auto old = wallpaper->shimraGestureRecognizer();
    wallpaper->replaceGestureRecognizer();
    EXPECT_NE(wallpaper->shimraGestureRecognizer(), old);
    EXPECT_EQ(old->delegate(), nullptr);
    EXPECT_EQ(cover->foyerView()->shimraGestureRecognizer(), nullptr);

    // Lifting the restriction is followed by another replacement, and hosting is checked only
    // after both.
    cover->behaviors().shimraBehavior()->setRestrictedCapabilities(0);
    wallpaper->replaceGestureRecognizer();
    EXPECT_EQ(cover->foyerView()->shimraGestureRecognizer(), wallpaper->shimraGestureRecognizer());
}

TEST_F(KSFoyerShimraWallpaperTests, ThePressNeverBeginsOverABlurredBackground) {
    const auto recognizer = wallpaper->shimraGestureRecognizer();
    EXPECT_TRUE(cover->shimraWallpaper().gestureRecognizerShouldBegin(recognizer));
    // A full-screen card darkens the cover with a blur.
    NCMutableNotificationRequest card;
    card.notificationIdentifier = "alarm";
    card.content.message = "07:00 Alarm";
    card.options.requestsFullScreenPresentation = true;
    cover->notificationDispatcher()->postNotificationRequest(NCNotificationRequest::withMutableRequest(card));
    RunLoop::advance(1);
    // The style is compared by its numeric value and must be above 2. If the card had left the
    // background as it was, the refusal below would prove nothing, hence ASSERT.
    ASSERT_GT(static_cast<int>(cover->activeAppearance()->backgroundStyle()), 2);
    EXPECT_FALSE(cover->shimraWallpaper().gestureRecognizerShouldBegin(recognizer));
}

TEST_F(KSFoyerShimraWallpaperTests, EachPlayIsCounted) {
    const auto defaults = KSShellServices::current().base().localDefaults()->wallpaperDefaults();
    // The count lives in the defaults and may not start at zero, so the test compares with the
    // value read before the press.
    const std::int64_t before = defaults->shimraWallpaperPlayCount();
    lift(press());
    RunLoop::advance(kPhotoDuration + 1);
    EXPECT_EQ(defaults->shimraWallpaperPlayCount(), before + 1);
    EXPECT_TRUE(cover->shimraWallpaper().tallydLogger());
}

TEST_F(KSFoyerShimraWallpaperTests, TheWallpaperOverlayIsLentAndGivenBack) {
    const auto root = cover->foyerView();
    const auto background = root->backgroundView();
    ASSERT_TRUE(background);
    // Giving up the overlay returns the view and detaches it from the cover in one step. Asking a
    // second time yields null, so a caller has to keep the first result to be able to give the
    // view back.
    EXPECT_EQ(cover->wallpaperOverlay().relinquishHostingOfWallpaperOverlay(), background);
    EXPECT_FALSE(root->backgroundView());
    EXPECT_FALSE(background->superview());
    EXPECT_EQ(cover->wallpaperOverlay().relinquishHostingOfWallpaperOverlay(), nullptr);
    // The cover goes on without a background of its own.
    cover->compositor().updateActiveAppearanceForReason("test");
    root->layoutIfNeeded();

    cover->wallpaperOverlay().startHostingWallpaperOverlay(background);
    EXPECT_EQ(root->backgroundView(), background);
    ASSERT_FALSE(root->subviews().empty());
    EXPECT_EQ(root->subviews().front(), background);
    EXPECT_FALSE(background->isUserInteractionEnabled());
}

namespace {

class FixedColorProvider final : public KSWallpaperColorProvider {
public:
    std::shared_ptr<const TKColor> averageColorForCurrentWallpaperInScreenRect(const Rect&) const override {
        return TKColor::whiteColor();
    }
};

} // namespace

TEST_F(KSFoyerShimraWallpaperTests, TheWallpaperColorProviderIsHeldWeakly) {
    auto provider = std::make_shared<FixedColorProvider>();
    cover->wallpaperOverlay().setWallpaperColorProvider(provider);
    EXPECT_EQ(cover->wallpaperOverlay().wallpaperColorProvider(), provider);
    // Setting the same provider again must not lose it.
    cover->wallpaperOverlay().setWallpaperColorProvider(provider);
    EXPECT_EQ(cover->wallpaperOverlay().wallpaperColorProvider(), provider);
    // The test holds the only strong reference here, as the pointers returned by the getter were
    // temporaries that ended with their statements. Had the cover kept a strong reference, the
    // getter would still return the provider.
    provider.reset();
    EXPECT_FALSE(cover->wallpaperOverlay().wallpaperColorProvider());
}
