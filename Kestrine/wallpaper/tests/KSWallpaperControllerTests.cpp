/*
 * Drives the wallpaper controller through its public calls, its configuration manager and the
 * notifications it listens to, then reads the outcome from its views, layers, style info and
 * observers. The fixture gives a small phone screen at scale 1, so a 40 by 80 picture covers it
 * pixel for pixel and expected colours can be worked out by hand. Time passes only when a test
 * runs the loop, which lets a test look at an animation halfway. Screen, accessibility, battery
 * and blanking states are shared by the process, so tests that change them put them back.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "backlight/KSBacklightFactor.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScreen.h"
#include "wallpaper/KSWallpaperControllerTestApi.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"
#include "wallpaper/KSWallpaperTallydLogger.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes both calls into one list, so a test can check the order of will and did as well as their
// number. Registered for two variants, the same object also shows which variant was told first.
class RecordingObserver final : public KSWallpaperObserver {
public:
    void wallpaperWillChangeForVariant(std::int64_t variant) override {
        events.push_back("will " + std::to_string(variant));
    }
    void wallpaperDidChangeForVariant(std::int64_t variant) override {
        events.push_back("did " + std::to_string(variant));
    }
    std::vector<std::string> events;
};

// Left half `left`, right half black, so a blur shows at the edge between them.
std::shared_ptr<TKImage> pictureOfSize(int width, int height, TKPixel left = TKPixel{255, 255, 255, 255},
                                       double scale = 1) {
    // The split uses whole-number division: at a width of 40, columns 0 to 19 take the left colour
    // and columns 20 to 39 are black. The average of the whole is therefore half the left colour,
    // which later checks rely on.
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, x < width / 2 ? left : TKPixel{0, 0, 0, 255});
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, scale, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

std::shared_ptr<TKImage> solidPicture(TKPixel pixel) {
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) pixels->setPixelAt(x, y, pixel);
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

// Counts calls and ignores the sender, so a test using it should attach it to one provider at a
// time if the count is to mean anything.
class CountingDelegate final : public KSFLegibilitySettingsProviderDelegate {
public:
    void providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider&) override { ++changes; }
    int changes = 0;
};

constexpr std::int64_t kLock = KSWallpaperVariantLockScreen;
constexpr std::int64_t kHome = KSWallpaperVariantHomeScreen;
// The controller takes priorities as plain integers, while the enumeration is scoped and does not
// convert by itself. The cast is kept here so that the tests can use the names.
constexpr auto priority(KSWallpaperStylePriority value) {
    return static_cast<std::int64_t>(value);
}

class KSWallpaperControllerTests : public ::testing::Test {
protected:
    // The main screen is replaced before the controller is fetched, so that whatever the
    // controller measures from then on comes from the 40 by 80 screen. The old screen is kept
    // because the main screen is a global setting that outlives the test.
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSShellServices::current().wallpaper().wallpaperController();
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    // Separate pictures for the two variants.
    void useSeparateWallpapers() {
        // The two pictures differ in their left half, white for the lock screen and red for the
        // home screen. A colour read back thus tells which picture a view holds, and the variants
        // cannot be taken to share one wallpaper.
        controller->setWallpaperImageForVariant(pictureOfSize(40, 80), kLock);
        controller->setWallpaperImageForVariant(pictureOfSize(40, 80, TKPixel{255, 0, 0, 255}), kHome);
    }
    void useSharedWallpaper() {
        // One configuration object is stored for both locations in a single call. Setting an image
        // for each variant in turn would be two separate changes, with a moment between them when
        // the variants differ.
        auto configuration = std::make_shared<const KSFWallpaperConfiguration>(
            KSFWallpaperTypeStatic, pictureOfSize(40, 80), KSFWallpaperOptions());
        controller->wallpaperConfigurationManager()->setWallpaperConfigurationForLocations(configuration,
                                                                                          KSFWallpaperLocationBoth);
    }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

} // namespace

// Checks the window's place and the state before any wallpaper is set. The level starts three
// below normal and can be moved later, and the window takes no touches, so it does not catch input
// meant for what lies above it.
TEST_F(KSWallpaperControllerTests, LivesInItsOwnWindowBelowTheShellAndStartsOnTheHomeVariant) {
    EXPECT_EQ(controller->variant(), kHome);
    const auto window = controller->_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal - 3);
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(controller->wallpaperContainerView()->superview(), window);
    // Without a configuration there is no view; only the window's black shows.
    EXPECT_EQ(controller->_activeWallpaperView(), nullptr);

    controller->setWindowLevel(TKWindowLevelNormal - 1);
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal - 1);
}

TEST_F(KSWallpaperControllerTests, PostsTheExternalChangeOnceWhenMadeAndOnceForEachStoredChange) {
    const auto center = SystemNotificationCenter::sharedInstance();
    int posts = 0;
    // Delivery goes through the main queue, so the count moves only once the run loop has been
    // given a turn. The handler holds a reference to the local counter, which is why the token
    // must be cancelled before the test returns.
    const int token = center->registerDispatch(std::string(KSFWallpaperExternalChangeNotification),
                                               DispatchQueue::main(), [&](int) { ++posts; });
    // This second controller stays alive to the end of the test. The count still rises from 1 to 2
    // for one stored picture, so a stored change is posted once and not once per controller.
    const auto made = KSWallpaperController::withOrientationVariant(1, kHome);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 1) << "the wallpapers it first shows";

    const auto picture = pictureOfSize(40, 80);
    controller->setWallpaperImageForVariant(picture, kLock);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(controller->wallpaperImageForVariant(kLock), picture);

    // Nothing stored changes: nothing is posted.
    controller->setWallpaperImageForVariant(picture, kLock);
    controller->wallpaperConfigurationManager()->restoreDefaultWallpaperForAllVariantsAndNotify(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 2);
    center->cancel(token);
}

TEST_F(KSWallpaperControllerTests, SeparateWallpapersGetOneViewEachAndObserversHearTheirVariant) {
    auto lock = std::make_shared<RecordingObserver>();
    controller->addObserverForVariant(lock, kLock);
    // Variants other than 0 and 1 are ignored.
    controller->addObserverForVariant(std::make_shared<RecordingObserver>(), 2);
    // This stores the lock picture and then the home picture. The lock observer hears one will and
    // did pair, from the first store, and nothing from the second.
    useSeparateWallpapers();

    EXPECT_EQ(lock->events, (std::vector<std::string>{"will 0", "did 0"}));
    ASSERT_NE(controller->lockscreenWallpaperView(), nullptr);
    ASSERT_NE(controller->homescreenWallpaperView(), nullptr);
    EXPECT_EQ(controller->sharedWallpaperView(), nullptr);
    EXPECT_EQ(controller->_activeWallpaperView(), controller->homescreenWallpaperView());
    // The home picture is half red, half black.
    const auto home = controller->averageColorForVariant(kHome);
    ASSERT_NE(home, nullptr);
    // Twenty of the forty columns are fully red and the rest black, so the mean red is 20 / 40 =
    // 0.5 while green stays at 0.
    EXPECT_NEAR(home->red(), 0.5, 0.01);
    EXPECT_NEAR(home->green(), 0, 0.01);
    // An unknown variant is treated differently by the two calls: adding an observer for it does
    // nothing, but asking for its legibility settings throws, since there is no answer to give.
    EXPECT_THROW(controller->legibilitySettingsForVariant(2), std::invalid_argument);
}

TEST_F(KSWallpaperControllerTests, ReducedTransparencyIsAChangeOfBothVariantsWallpaperLockFirst) {
    useSeparateWallpapers();
    const auto observer = std::make_shared<RecordingObserver>();
    controller->addObserverForVariant(observer, kLock);
    controller->addObserverForVariant(observer, kHome);
    const auto settings = TKAccessibilitySettings::sharedInstance();
    // The list is emptied on each pass, so turning the setting off has to produce the full
    // sequence again by itself. Each variant's pair is complete before the next begins: will 0,
    // did 0, will 1, did 1.
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced" : "back");
        observer->events.clear();
        settings->setReduceTransparencyEnabled(reduced);
        EXPECT_EQ(observer->events, (std::vector<std::string>{"will 0", "did 0", "will 1", "did 1"}));
    }
}

TEST_F(KSWallpaperControllerTests, OneSharedConfigurationReplacesBothSeparateViews) {
    useSeparateWallpapers();
    auto lock = std::make_shared<RecordingObserver>();
    auto home = std::make_shared<RecordingObserver>();
    controller->addObserverForVariant(lock, kLock);
    controller->addObserverForVariant(home, kHome);

    // The configuration is read back from the lock variant and stored for both, so the picture on
    // the lock side stays the same and only the home side gets a new one. That difference is what
    // the two observers are compared on.
    auto lockConfiguration = controller->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(kLock);
    controller->wallpaperConfigurationManager()->setWallpaperConfigurationForLocations(lockConfiguration,
                                                                                      KSFWallpaperLocationBoth);
    ASSERT_TRUE(controller->variantsShareWallpaper());
    EXPECT_NE(controller->sharedWallpaperView(), nullptr);
    EXPECT_EQ(controller->lockscreenWallpaperView(), nullptr);
    EXPECT_EQ(controller->homescreenWallpaperView(), nullptr);
    // The lock view already showed that picture; the home view did not.
    EXPECT_TRUE(lock->events.empty());
    EXPECT_EQ(home->events, (std::vector<std::string>{"will 1", "did 1"}));
    // Both variants now answer with the same settings, because one view serves them. That view
    // still has to know which variant it stands for, and the controller is on the home variant
    // here.
    EXPECT_EQ(controller->legibilitySettingsForVariant(kLock), controller->legibilitySettingsForVariant(kHome));
    EXPECT_EQ(controller->sharedWallpaperView()->variant(), kHome);
}

TEST_F(KSWallpaperControllerTests, SwitchingToTheLockVariantShowsItsLockOnlyAlpha) {
    useSeparateWallpapers();
    controller->setLockscreenOnlyWallpaperAlpha(0.4);
    bool finished = false;
    // The durations differ on purpose. At 0.25 seconds the outgoing part of 0.2 is over and the
    // incoming part of 0.3 is not; at 0.35 both are over. The completion waits for the longer one,
    // and sampling and rasterization return to normal with it.
    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        kLock, SWUIAnimationFactory::factoryWithDuration(0.2), SWUIAnimationFactory::factoryWithDuration(0.3),
        [&](bool done) { finished = done; });
    EXPECT_EQ(controller->variant(), kLock);
    EXPECT_TRUE(controller->isColorSamplingSuspended());
    EXPECT_FALSE(controller->wallpaperContainerView()->layer()->shouldRasterize());
    RunLoop::advance(0.25);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(controller->homescreenWallpaperView()->isHidden()) << "a see-through picture holds nothing beneath";
    RunLoop::advance(0.1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(controller->isColorSamplingSuspended());
    EXPECT_TRUE(controller->wallpaperContainerView()->layer()->shouldRasterize());
    // The alpha of 0.4 was set while the home variant was showing. It is remembered and applied to
    // the lock view once that variant is shown, and because the lock picture is then see-through,
    // the home view must not remain beneath it.
    EXPECT_DOUBLE_EQ(controller->lockscreenWallpaperView()->alpha(), 0.4);
    EXPECT_TRUE(controller->homescreenWallpaperView()->isHidden());

    // The variant shown completes at once and holds nothing.
    bool again = false;
    // No time passes between this call and the check, although the factory asks for one second.
    // Asking for the variant already shown must call the completion directly, or a caller waiting
    // on it would be held up for nothing.
    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        kLock, nullptr, SWUIAnimationFactory::factoryWithDuration(1), [&](bool) { again = true; });
    EXPECT_TRUE(again);
    EXPECT_FALSE(controller->isColorSamplingSuspended());
}

// A quick out beside a slow in: the opaque incoming picture comes in over the
// outgoing one, which stays whole beneath it until it is in; a switch back
// meanwhile keeps the picture it brings back.
TEST_F(KSWallpaperControllerTests, AnOpaquePictureComesInOverTheOutgoingOneWhichGoesOnceItIsIn) {
    useSeparateWallpapers();
    controller->setVariant(kLock);
    const auto lock = controller->lockscreenWallpaperView();
    const auto home = controller->homescreenWallpaperView();
    // Reads the opacity as it is on screen at this moment. The layer's own value already stands at
    // the end of an animation when the animation starts, so it could not show a picture that is
    // halfway in.
    const auto opacity = [](const std::shared_ptr<KSFWallpaperView>& view) {
        return view->layer()->presentationLayer()->opacity();
    };
    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        kHome, SWUIAnimationFactory::factoryWithDuration(0.05), SWUIAnimationFactory::factoryWithDuration(0.5),
        nullptr);
    // At 0.2 seconds the outgoing factory's 0.05 has long run out, while the incoming picture is
    // still on its way through 0.5. Were the lock picture faded by its own factory, it would be
    // gone by now and the black window would show through.
    RunLoop::advance(0.2);
    EXPECT_GT(opacity(home), 0);
    EXPECT_LT(opacity(home), 1);
    EXPECT_FALSE(lock->isHidden());
    EXPECT_DOUBLE_EQ(opacity(lock), 1) << "whole beneath the incoming picture";
    // The total is now 0.55 seconds, past the 0.5 of the incoming picture, so the outgoing view
    // may be hidden.
    RunLoop::advance(0.35);
    EXPECT_DOUBLE_EQ(opacity(home), 1);
    EXPECT_TRUE(lock->isHidden());

    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        kLock, SWUIAnimationFactory::factoryWithDuration(0.05), SWUIAnimationFactory::factoryWithDuration(0.5),
        nullptr);
    RunLoop::advance(0.2);
    // This switch back comes 0.2 seconds into a 0.5 second change and is not animated. The wait of
    // one second that follows runs past the end of the interrupted change, whose late finish must
    // not hide the home view that has been brought back.
    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(kHome, nullptr, nullptr, nullptr);
    RunLoop::advance(1);
    EXPECT_FALSE(home->isHidden()) << "brought back before the lock picture was in";
    EXPECT_DOUBLE_EQ(opacity(home), 1);
    EXPECT_TRUE(lock->isHidden());
}

// One view serves both variants here, so applying the lock alpha to it would dim the home screen's
// picture too. The view does follow the switch in its variant, but its alpha stays at 1 and not
// 0.4.
TEST_F(KSWallpaperControllerTests, WithASharedViewTheLockOnlyAlphaLeavesTheViewAlone) {
    useSharedWallpaper();
    controller->setLockscreenOnlyWallpaperAlpha(0.4);
    controller->setVariant(kLock);
    EXPECT_DOUBLE_EQ(controller->sharedWallpaperView()->alpha(), 1);
    EXPECT_EQ(controller->sharedWallpaperView()->variant(), kLock);
}

// A wallpaper read from a file lets go of its decoded pixels while its
// variant is hidden, after the turn that last read them, and decodes them
// again to be read or shown.
TEST_F(KSWallpaperControllerTests, TheHiddenVariantsPictureIsLetGoAndDecodedAgainWhenNeeded) {
    // The picture is encoded as PNG first, because an image can drop its decoded pixels only if it
    // has data to decode them from again.
    const auto purgeable = [](TKPixel left) {
        return TKImage::purgeableImageWithDataScale(*pictureOfSize(40, 80, left)->pngData(), 1);
    };
    const auto lockPicture = purgeable(TKPixel{255, 255, 255, 255});
    const auto homePicture = purgeable(TKPixel{255, 0, 0, 255});
    controller->setWallpaperImageForVariant(lockPicture, kLock);
    controller->setWallpaperImageForVariant(homePicture, kHome);
    RunLoop::advance(0.1);
    // Weak pointers watch the decoded buffer without keeping it alive. The shared pointer returned
    // by the call dies at the end of the statement, so the buffer lasts only if something else,
    // such as the image, holds it.
    std::weak_ptr<const TKPixelBuffer> homePixels = homePicture->pixelBuffer();
    const std::weak_ptr<const TKPixelBuffer> lockPixels = lockPicture->pixelBuffer();
    EXPECT_FALSE(homePixels.expired()) << "the home variant shows";

    controller->setVariant(kLock);
    // Letting go happens after the turn of the loop and not inside the call that hides the view,
    // so time has to pass before the pointers are checked.
    RunLoop::advance(0.1);
    ASSERT_TRUE(controller->homescreenWallpaperView()->isHidden());
    EXPECT_TRUE(homePixels.expired());
    EXPECT_FALSE(lockPixels.expired());

    const auto& view = controller->homescreenWallpaperView();
    // Reading a colour from the hidden view must still work, which forces the pixels to be decoded
    // again. The red of 0.5 shows that the new pixels are the real picture and not an empty
    // buffer.
    const auto home = view->averageColorInRectWithSmudgeRadius(view->bounds(), 0);
    ASSERT_NE(home, nullptr);
    EXPECT_NEAR(home->red(), 0.5, 0.01) << "read from the pixels decoded again";
    // The old weak pointer refers to a buffer that is gone for good and cannot come back to life.
    // It has to be taken anew to watch the freshly decoded one.
    homePixels = homePicture->pixelBuffer();
    RunLoop::advance(0.1);
    EXPECT_TRUE(homePixels.expired()) << "let go again once read";

    controller->setVariant(kHome);
    RunLoop::advance(0.1);
    // Taken anew for the same reason as before, but now with the home view showing. The same wait
    // that emptied the hidden picture must leave this one in place.
    homePixels = homePicture->pixelBuffer();
    RunLoop::advance(0.1);
    EXPECT_FALSE(homePixels.expired()) << "shown, the picture is kept";
    EXPECT_TRUE(lockPicture->pixelBuffer() != nullptr);
}

TEST_F(KSWallpaperControllerTests, TheHighestPriorityRequestShowsAndComesBackWhenAHigherOneEnds) {
    useSeparateWallpapers();
    const auto recoil = priority(KSWallpaperStylePriority::Recoil);
    const auto alert = priority(KSWallpaperStylePriority::Alert);

    // The result tells whether the request changed anything, so the identical request that follows
    // answers false. Passing no factory makes the change take effect without animation.
    EXPECT_TRUE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlur, recoil,
                                                                                      kHome, nullptr));
    // The same state again at the same priority changes nothing.
    EXPECT_FALSE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlur, recoil,
                                                                                       kHome, nullptr));
    EXPECT_TRUE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlack, alert,
                                                                                      kHome, nullptr));
    // The style info reports the winning request, which is Black from the higher priority. The
    // effect view's own state is a different thing: it records the way from Blur to Black, with a
    // fraction of 1 for a finished change.
    const auto info = controller->homescreenStyleInfo();
    EXPECT_EQ(info->styleTransitionState().startStyle, KSWallpaperStyleBlack);
    ASSERT_NE(info->wallpaperEffectView(), nullptr);
    // The blur's effect view is reused and animated on to Black.
    EXPECT_TRUE(KSWallpaperStyleTransitionStateEqualToState(
        info->wallpaperEffectView()->transitionState(),
        KSWallpaperStyleTransitionStateMake(KSWallpaperStyleBlur, KSWallpaperStyleBlack, 1)));

    // The blur request was never withdrawn, only outranked, so removing the alert request is
    // enough to bring Blur back without anyone asking for it again.
    EXPECT_TRUE(controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(alert, kHome, nullptr));
    EXPECT_EQ(info->styleTransitionState().startStyle, KSWallpaperStyleBlur);
    // A removed entry keeps its last state.
    EXPECT_FALSE(info->priorityInfoForPriority(alert).valid);
    EXPECT_EQ(info->priorityInfoForPriority(alert).styleTransitionState.startStyle, KSWallpaperStyleBlack);

    // Removing the last request fades the effect view out and removes it when done.
    const auto effectView = info->wallpaperEffectView();
    EXPECT_TRUE(controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        recoil, kHome, SWUIAnimationFactory::factoryWithDuration(0.3)));
    // The info gives up the effect view at once, while the view itself stays in the hierarchy
    // until the fade of 0.3 seconds is over. The pointer was taken before the removal because the
    // info can no longer supply it. The alpha already reads 0, since the property holds the
    // animation's end value from the start.
    EXPECT_EQ(info->wallpaperEffectView(), nullptr);
    EXPECT_DOUBLE_EQ(effectView->alpha(), 0);
    EXPECT_NE(effectView->superview(), nullptr);
    RunLoop::advance(0.35);
    EXPECT_EQ(effectView->superview(), nullptr);
    EXPECT_DOUBLE_EQ(controller->homescreenWallpaperView()->alpha(), 1);

    // The exception is caught by hand because its reason text is checked too, not just its type.
    // Fourteen is the first value past the allowed range.
    try {
        controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlur, 14, kHome,
                                                                               nullptr);
        FAIL() << "a priority above 13 must raise";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(), "invalid wallpaper style priority (14)");
    }
}

TEST_F(KSWallpaperControllerTests, HiddenHidesTheVariantUnlessTheWallpaperIsRequired) {
    useSeparateWallpapers();
    const auto application = priority(KSWallpaperStylePriority::Application);
    // A single Hidden request is enough to hide the home view, as nothing else has asked for a
    // style on this variant.
    EXPECT_TRUE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleHidden,
                                                                                      application, kHome, nullptr));
    EXPECT_TRUE(controller->homescreenWallpaperView()->isHidden());
    EXPECT_TRUE(KSWallpaperControllerTestApi::isWallpaperHiddenForVariant(*controller, kHome));

    // Requiring the wallpaper overrides the Hidden request without removing it. That is why the
    // view hides again as soon as the requirement ends, with no new request made.
    controller->beginRequiringWithReason("Zoom");
    EXPECT_FALSE(controller->homescreenWallpaperView()->isHidden());
    controller->endRequiringWithReason("Zoom");
    EXPECT_TRUE(controller->homescreenWallpaperView()->isHidden());

    // While required, Hidden counts as Normal.
    controller->beginRequiringWithReason("Zoom");
    // The request is removed first because setting the same state again at the same priority would
    // change nothing. Made afresh while the wallpaper is required, it is taken as Normal, so the
    // current state reads as zero and not as Hidden.
    controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(application, kHome, nullptr);
    controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleHidden, application, kHome,
                                                                          nullptr);
    EXPECT_TRUE(KSWallpaperStyleTransitionStateIsZero(controller->currentHomescreenStyleTransitionState()));
    EXPECT_FALSE(controller->homescreenWallpaperView()->isHidden());
}

TEST_F(KSWallpaperControllerTests, DelayedHomeStyleChangesTakeEffectWhenTheLastReasonEnds) {
    useSeparateWallpapers();
    // Two reasons are held so that the test can tell a set of names from a simple switch. Ending
    // one must leave the delay in force for the other.
    controller->beginDelayingHomescreenStyleChangesForReason("Zoom");
    controller->beginDelayingHomescreenStyleChangesForReason("Folder");
    // The call answers true because the request is accepted and stored, although the current state
    // does not move until the delay is over.
    EXPECT_TRUE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleBlack, priority(KSWallpaperStylePriority::Trellis), kHome, nullptr));
    EXPECT_TRUE(KSWallpaperStyleTransitionStateIsZero(controller->currentHomescreenStyleTransitionState()));
    controller->endDelayingHomescreenStyleChangesForReasonAnimationFactory("Zoom", nullptr);
    // A reason that was never begun is ignored. If ends were merely counted, this second end would
    // use up the place of Folder and release the change too early.
    controller->endDelayingHomescreenStyleChangesForReasonAnimationFactory("Absent", nullptr);
    EXPECT_TRUE(KSWallpaperStyleTransitionStateIsZero(controller->currentHomescreenStyleTransitionState()));
    controller->endDelayingHomescreenStyleChangesForReasonAnimationFactory("Folder", nullptr);
    EXPECT_EQ(controller->currentHomescreenStyleTransitionState().startStyle, KSWallpaperStyleBlack);
    // An empty reason is refused when the delay begins, since a delay must have a name that its
    // end can be matched with.
    EXPECT_THROW(controller->beginDelayingHomescreenStyleChangesForReason(""), InternalInconsistencyException);
}

TEST_F(KSWallpaperControllerTests, OnlyAFullDarkBlurSuspendsMotionEffects) {
    useSeparateWallpapers();
    const auto base = priority(KSWallpaperStylePriority::Default);
    // A fraction of 0.5 is half of the way from Normal to the dark blur, where the wallpaper still
    // shows and may go on moving. Only the fraction of 1 further down suspends motion.
    controller->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleTransitionStateMake(KSWallpaperStyleNormal, KSWallpaperStyleDarkBlurOnly, 0.5), base, kHome,
        nullptr);
    // The controller's own flag and the shared motion effects are both checked, because the flag
    // alone would not show that the views' tilt has really stopped.
    const auto& motion = *TKMotionEffects::sharedInstance();
    EXPECT_FALSE(controller->isSuspendingMotionEffectsForBlur());
    EXPECT_FALSE(motion.isSuspendedForReason("KSWallpaperViewHasDarkBlurReason"));
    controller->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleTransitionStateMake(KSWallpaperStyleNormal, KSWallpaperStyleDarkBlurOnly, 1), base, kHome,
        nullptr);
    EXPECT_TRUE(controller->isSuspendingMotionEffectsForBlur());
    EXPECT_TRUE(motion.isSuspendedForReason("KSWallpaperViewHasDarkBlurReason")) << "the views' tilt stops";
    // The loop is not run after this call, so the one second animation has only begun. Motion has
    // to resume now, because the wallpaper becomes visible again while the blur fades.
    controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleNormal, base, kHome,
                                                                          SWUIAnimationFactory::factoryWithDuration(1));
    // Ends as the animation starts.
    EXPECT_FALSE(controller->isSuspendingMotionEffectsForBlur());
    EXPECT_FALSE(motion.isSuspendedForReason("KSWallpaperViewHasDarkBlurReason"));
}

namespace {

// Stands in for the host that the icon services ask about battery saver. The answer is a plain
// field, so a test can flip it and then announce the change.
class BatterySaverHost final : public KSWallpaperTestModelsHost {
public:
    bool isBatterySaverModeActive() override { return active; }
    bool active = false;
};

} // namespace

// The models host belongs to the shared shell services, so the previous one is kept and put back
// at the end. The same loop body serves both directions, with each expectation derived from the
// flag.
TEST_F(KSWallpaperControllerTests, BatterySaverStopsTheWallpapersAnimationAndTheViewsTiltUntilItEnds) {
    useSeparateWallpapers();
    auto& icons = KSShellServices::current().icons();
    const auto previous = icons.modelsHost();
    const auto host = std::make_shared<BatterySaverHost>();
    icons.setModelsHost(host);
    const auto& motion = *TKMotionEffects::sharedInstance();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "battery saver on" : "battery saver off");
        // The flag is set before the notification is posted. The notification carries only its
        // name, so a listener has to ask the host for the state and would find the old one if the
        // order were reversed.
        host->active = active;
        NotificationCenter::defaultCenter()->post("KSBatterySaverModeDidChangeNotification");
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            active ? "Disabling dynamic wallpapers and parallax for battery saver mode"
                   : "Re-enabling dynamic wallpapers and parallax for battery saver mode"));
        EXPECT_EQ(controller->homescreenWallpaperView()->isWallpaperAnimationEnabled(), !active);
        EXPECT_EQ(motion.isSuspendedForReason("KSWallpaperViewBatterySaverReason"), active);
    }
    icons.setModelsHost(previous);
}

TEST_F(KSWallpaperControllerTests, ABlankedScreenHidesTheWallpaperUnlessItIsRequired) {
    useSeparateWallpapers();
    controller->beginRequiringWithReason("Unlock");
    // Setting the state and announcing it are two steps, in this order, because the notification
    // by itself does not say whether the screen is blanked.
    KSSetScreenBlanked(true);
    NotificationCenter::defaultCenter()->post(std::string(KSBlankScreenStateChangeNotification));
    EXPECT_FALSE(controller->homescreenWallpaperView()->isHidden());
    // No second notification is posted here. Ending the requirement must by itself look at the
    // blanked state again and hide the view.
    controller->endRequiringWithReason("Unlock");
    EXPECT_TRUE(controller->homescreenWallpaperView()->isHidden());
    KSSetScreenBlanked(false);
    NotificationCenter::defaultCenter()->post(std::string(KSBlankScreenStateChangeNotification));
    EXPECT_FALSE(controller->homescreenWallpaperView()->isHidden());
}

TEST_F(KSWallpaperControllerTests, SuspensionsAndRasterizationFollowTheirReasonSets) {
    useSeparateWallpapers();
    // Sampling is held back by a set of reasons. Scroll is resumed while Switcher is still held,
    // so sampling stays off; it returns when the last reason has gone.
    controller->suspendColorSamplingForReason("Scroll");
    controller->suspendColorSamplingForReason("Switcher");
    controller->resumeColorSamplingForReason("Scroll");
    EXPECT_FALSE(controller->homescreenWallpaperView()->isContinuousColorSamplingEnabled());
    controller->resumeColorSamplingForReason("Switcher");
    EXPECT_TRUE(controller->homescreenWallpaperView()->isContinuousColorSamplingEnabled());

    // Wallpaper animation has its own reasons, apart from those for colour sampling. The lock view
    // is checked although the home variant is showing, so the suspension reaches a view that is
    // not on display.
    controller->suspendWallpaperAnimationForReason("Veska");
    EXPECT_FALSE(controller->lockscreenWallpaperView()->isWallpaperAnimationEnabled());
    controller->resumeWallpaperAnimationForReason("Veska");
    EXPECT_TRUE(controller->lockscreenWallpaperView()->isWallpaperAnimationEnabled());

    const auto& layer = controller->wallpaperContainerView()->layer();
    EXPECT_TRUE(layer->shouldRasterize());
    // Only the displayed variant's reasons count.
    controller->setDisallowsRasterizationForVariantWithReason(true, kLock, "LockScreenScroll");
    // The home variant is showing, so a reason given for the lock variant is kept but does not
    // switch rasterization off. The same call made for the home variant does.
    EXPECT_TRUE(layer->shouldRasterize());
    controller->setDisallowsRasterizationForVariantWithReason(true, kHome, "IconDrag");
    EXPECT_FALSE(layer->shouldRasterize());
    controller->setDisallowsRasterizationForVariantWithReason(false, kHome, "IconDrag");
    EXPECT_TRUE(layer->shouldRasterize());

    // Ending a block that was not begun raises, because a count that went below zero would let a
    // later begin pass without effect.
    try {
        KSWallpaperControllerTestApi::endDisallowRasterizationBlock(*controller);
        FAIL() << "an unpaired end must raise";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(), "unpaired disallowRastrizationBlock decrement");
    }
}

TEST_F(KSWallpaperControllerTests, ZoomAlphaAndTheHostedOverlay) {
    useSeparateWallpapers();
    // The scale is checked twice, as the controller's stored value and as the view's zoom, since
    // one could change without the other.
    controller->setHomescreenWallpaperScale(1.2);
    EXPECT_DOUBLE_EQ(controller->homescreenWallpaperScale(), 1.2);
    EXPECT_DOUBLE_EQ(controller->homescreenWallpaperView()->zoomFactor(), 1.2);
    // A value above the range is brought back to its upper end: 1.7 is stored as 1.
    controller->setLockscreenOnlyWallpaperAlpha(1.7);
    EXPECT_DOUBLE_EQ(controller->lockscreenOnlyWallpaperAlpha(), 1);
    // With reduced motion neither wallpaper zooms.
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    controller->setHomescreenWallpaperScale(1.3);
    controller->setLockscreenWallpaperScale(1.3);
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
    // These values are read after reduced motion has been switched off again. They are still 1, so
    // the 1.3 was replaced when it was set and was not merely held back until motion returned.
    EXPECT_DOUBLE_EQ(controller->homescreenWallpaperScale(), 1);
    EXPECT_DOUBLE_EQ(controller->homescreenWallpaperView()->zoomFactor(), 1);
    EXPECT_DOUBLE_EQ(controller->lockscreenWallpaperScale(), 1);

    auto overlay = std::make_shared<TKView>();
    controller->startHostingWallpaperOverlay(overlay);
    EXPECT_EQ(overlay->frame(), controller->_window()->bounds());
    try {
        controller->startHostingWallpaperOverlay(std::make_shared<TKView>());
        FAIL() << "a second overlay must raise";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(),
                  "Cannot start hosting a new wallpaper overlay before the current one has been relinquished.");
    }
    // The first overlay comes back although a second was offered, so the refused call left the
    // hosting as it was. Giving it up also takes it out of the view hierarchy, and a further call
    // finds nothing to return.
    EXPECT_EQ(controller->relinquishHostingOfWallpaperOverlay(), overlay);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(controller->relinquishHostingOfWallpaperOverlay(), nullptr);
}

TEST_F(KSWallpaperControllerTests, ColourAndContrastAnswersFallBackWhenTheyCannotBeGiven) {
    // No wallpaper is set yet, so there are no pixels to judge. The contrast call answers with a
    // special unknown value and the colour call with null, and a caller has to expect both.
    EXPECT_EQ(controller->contrastForVariant(kHome), KSFWallpaperViewUnknownContrast);
    EXPECT_EQ(controller->averageColorForVariant(kHome), nullptr);
    useSeparateWallpapers();
    // An empty rectangle gives the variant's average colour.
    const auto whole = controller->averageColorForVariant(kLock);
    EXPECT_EQ(controller->averageColorInRectForVariant(Rect::make(5, 5, 0, 0), kLock), whole);
    const auto left = controller->averageColorInRectForVariant(Rect::make(0, 0, 10, 10), kLock);
    ASSERT_NE(left, nullptr);
    // The ten columns from the left edge lie inside the white half, which ends at column 20, so no
    // black enters the average.
    EXPECT_NEAR(left->white(), 1, 0.01);
    // White against black is full contrast; each half alone is flat.
    double within = -1, between = -1;
    // The two output variables start at -1, outside the values accepted below, so an output that
    // was not written would fail its check. Half white and half black gives 1 between the boxes
    // and 0 within them.
    EXPECT_NEAR(controller->contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(
                    Rect::make(0, 0, 40, 80), &within, &between, kLock),
                1, 0.01);
    EXPECT_NEAR(within, 0, 0.01);
    EXPECT_NEAR(between, 1, 0.01);
    // A null rectangle covers no pixels, so the contrast is 0. Unlike the empty rectangle given to
    // the colour call, it does not fall back to the whole picture.
    EXPECT_EQ(controller->contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(Rect::null(), &within,
                                                                                         &between, kLock),
              0);
}

TEST_F(KSWallpaperControllerTests, TheLightForegroundBlurImageIsAtLeastAHundredPixelsAndMapsRects) {
    struct Case {
        int width, height;
        Size expectedPixels;
    };
    // The backdrop is drawn at a quarter of the picture's resolution, then
    // grown to 100 pixels on its longer side.
    for (const Case& test : {Case{40, 30, {100, 80}}, Case{200, 50, {100, 26}}}) {
        controller->setWallpaperImageForVariant(pictureOfSize(test.width, test.height), kHome);
        const auto image = controller->homescreenLightForegroundBlurImage();
        ASSERT_NE(image, nullptr);
        // Asking again must return the same image object, so the drawing is done once for each
        // wallpaper. The loop's second picture then has to replace that kept image.
        EXPECT_EQ(controller->homescreenLightForegroundBlurImage(), image);
        EXPECT_EQ((Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())}),
                  test.expectedPixels)
            << test.width << "x" << test.height;
        // The image lies centred on the wallpaper: its own rectangle is the unit rectangle.
        const Size size = image->size();
        // The screen's centre is at 20, 40, and half the image's size is taken off to find its
        // corner. An image of 100 by 26 points would start at x = 20 - 50 = -30 and y = 40 - 13 =
        // 27, so the rectangle may reach beyond the screen.
        const Rect display =
            Rect::make(std::round(20 - size.width / 2), std::round(40 - size.height / 2), size.width, size.height);
        EXPECT_EQ(controller->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(display),
                  Rect::make(0, 0, 1, 1));
    }
}

TEST_F(KSWallpaperControllerTests, AHiddenWallpapersBlurredCopiesAreTheOnesItWouldShow) {
    // A hidden wallpaper (the home screen's under the lock screen) makes its
    // copies when they are first drawn; they are the copies it makes shown,
    // plain and with the light wash and tint, and are kept alike.
    const auto picture = pictureOfSize(120, 80, TKPixel{200, 120, 40, 255}, 2);
    // The picture is 120 by 80 pixels at scale 2, which makes 60 by 40 points. The frame matches
    // that exactly, so no cropping or scaling enters the comparison.
    const Rect frame = Rect::make(0, 0, 60, 40);
    const auto shown = KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(frame, picture, "", kHome, 0);
    const auto hidden = KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(frame, picture, "", kHome, 0);
    // The view is hidden before blurred images are turned on, so at no time does it make its
    // copies while showing.
    hidden->setHidden(true);
    for (const auto& view : {shown, hidden}) view->setGeneratesBlurredImages(true);
    // The parameters are made once, from the shown view's average colour, and given to both views.
    // Any difference in the results can then come only from one view being hidden.
    const auto tinted = KSWallpaperBackdropParametersForStyle(KSWallpaperStyleForegroundLightTintedBlur,
                                                              shown->averageColor());
    const auto hiddenPlain = hidden->blurredImage();
    const auto hiddenTinted = hidden->imageForBackdropParametersIncludeTint(tinted, true);
    ASSERT_TRUE(hiddenPlain && hiddenTinted);
    EXPECT_EQ(hidden->blurredImage(), hiddenPlain);
    EXPECT_EQ(hiddenPlain->size(), (Size{60, 40}));
    // Here the pixels are compared, not the pointers, because the two views may hold separate
    // images with equal content. The repeated request above compares pointers, since there the
    // same copy has to be returned.
    EXPECT_EQ(*hiddenPlain->pixelBuffer(), *shown->blurredImage()->pixelBuffer());
    EXPECT_EQ(*hiddenTinted->pixelBuffer(), *shown->imageForBackdropParametersIncludeTint(tinted, true)->pixelBuffer());
    // Guards the two equalities above: a view that handed out one picture for both requests could
    // pass them without applying any wash or tint.
    EXPECT_NE(*hiddenTinted->pixelBuffer(), *hiddenPlain->pixelBuffer());
}

TEST_F(KSWallpaperControllerTests, AWallpapersStatisticsFollowThePictureWhenItsFrameChanges) {
    // The statistics of a rectangle read again are kept, for as long as the
    // picture lies where it lay: the view made narrower moves the picture
    // under the same rectangle, from the orange half to the black one.
    const auto picture = pictureOfSize(120, 80, TKPixel{200, 120, 40, 255});
    const auto view =
        KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(Rect::make(0, 0, 60, 40), picture, "", kHome, 0);
    // In points the orange half covers x 0 to 30 and the black half x 30 to 60. This rectangle
    // covers x 20 to 28, all within the orange.
    const Rect rect = Rect::make(20, 10, 8, 20);
    const auto orange = view->averageColorInRectWithSmudgeRadius(rect, 0);
    ASSERT_TRUE(orange);
    EXPECT_NEAR(orange->red(), 200 / 255.0, 1e-9);
    // The tolerance is zero, so the second reading must give exactly the first value, whether it
    // was kept or worked out again.
    EXPECT_NEAR(view->averageColorInRectWithSmudgeRadius(rect, 0)->red(), orange->red(), 0);
    // If the picture keeps its height and stays centred, the width of 30 cuts 15 points from each
    // side. The rectangle at x 20 to 28 then lies over 35 to 43 of the picture, which is black,
    // and one at 0 to 8 lies over 15 to 23, which is orange.
    view->setFrame(Rect::make(0, 0, 30, 40));
    const auto black = view->averageColorInRectWithSmudgeRadius(rect, 0);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->red(), 0);
    EXPECT_NEAR(view->averageColorInRectWithSmudgeRadius(Rect::make(0, 10, 8, 20), 0)->red(), 200 / 255.0, 1e-9);
}

TEST_F(KSWallpaperControllerTests, TheLightForegroundBlurImageIsLighterThanTheWallpaper) {
    // Plates cut from it must stand out from the wallpaper around them.
    const TKPixel grey{90, 90, 90, 255};
    controller->setWallpaperImageForVariant(solidPicture(grey), kHome);
    const auto image = controller->homescreenLightForegroundBlurImage();
    ASSERT_NE(image, nullptr);
    // The centre pixel is taken so that effects at the edges of the blur do not count. The grey
    // sums to 270, so the plate must sum to more than 330, which is over 110 for each channel on
    // average.
    const TKPixel plate = image->uprightPixelBuffer()->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
    EXPECT_GT(plate.red + plate.green + plate.blue, grey.red + grey.green + grey.blue + 60) << plate.description();
}

TEST_F(KSWallpaperControllerTests, AFolderPlateStandsOutFromTheSwitchersHomeCardWallpaper) {
    // The home-screen card of the switcher shows the wallpaper in the
    // switcher's foreground style, a light tinted blur of the low stacking
    // level; the plates over it are cut from the light foreground image.
    const TKPixel grey{90, 90, 90, 255};
    controller->setWallpaperImageForVariant(solidPicture(grey), kHome);
    const auto plateImage = controller->homescreenLightForegroundBlurImage();
    ASSERT_NE(plateImage, nullptr);
    // The style is held in a variable and looked at again after the call, so a card drawn in
    // another style and reported that way would fail and not quietly spoil the comparison.
    KSWallpaperStyle style = 30;
    const auto card = controller->_getImageInRectWithZoomFactorForVariantStyle(Rect::make(0, 0, 40, 80), 1, kHome,
                                                                               style);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(style, 30) << "drawn in the switcher's foreground style";
    const auto sum = [](const TKPixel& pixel) { return pixel.red + pixel.green + pixel.blue; };
    const TKPixel plate =
        plateImage->uprightPixelBuffer()->pixelAt(plateImage->pixelWidth() / 2, plateImage->pixelHeight() / 2);
    const TKPixel behind = card->uprightPixelBuffer()->pixelAt(card->pixelWidth() / 2, card->pixelHeight() / 2);
    EXPECT_GT(sum(behind), sum(grey)) << "the card's wallpaper is washed lighter too: " << behind.description();
    // The steps must keep their order: the grey sums to 270, the card behind has to be above that,
    // and the plate at least 31 above the card. With a card at 300, the plate would need 331 or
    // more.
    EXPECT_GT(sum(plate), sum(behind) + 30) << plate.description() << " over " << behind.description();
}

TEST_F(KSWallpaperControllerTests, TellsItsDelegateOfItsOwnVariantOnly) {
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    const auto provider = KSWallpaperLegibilitySettingsProvider::initWithVariant(KSWallpaperVariantLockScreen);
    // The provider has no delegate yet and still answers with the controller's settings, so
    // reading them does not depend on listening.
    EXPECT_EQ(provider->legibilitySettings(), controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen));

    const auto delegate = std::make_shared<CountingDelegate>();
    // Without a delegate it does not listen.
    controller->setWallpaperImageForVariant(solidPicture({20, 20, 20, 255}), KSWallpaperVariantLockScreen);
    provider->setDelegate(delegate);
    controller->setWallpaperImageForVariant(solidPicture({255, 0, 0, 255}), KSWallpaperVariantHomeScreen);
    // A count of 0 covers two changes: the lock picture stored before the delegate was set, which
    // must not be reported late, and the home picture stored after it.
    EXPECT_EQ(delegate->changes, 0) << "the home wallpaper is not its variant";
    controller->setWallpaperImageForVariant(solidPicture({255, 255, 255, 255}), KSWallpaperVariantLockScreen);
    // At least one call is asked for, not exactly one, as a single new wallpaper may cause more
    // than one update of the settings.
    EXPECT_GT(delegate->changes, 0);
    EXPECT_EQ(provider->legibilitySettings(), controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen));

    // The count so far is the baseline, so the check that follows does not depend on how many
    // calls the earlier change caused.
    const int heard = delegate->changes;
    provider->setDelegate({});
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    EXPECT_EQ(delegate->changes, heard) << "with its delegate gone it stops listening";
}

TEST_F(KSWallpaperControllerTests, APasscodeViewFollowsTheLegibilityOfTheWallpaperBehindIt) {
    controller->setWallpaperImageForVariant(solidPicture({255, 255, 255, 255}), KSWallpaperVariantLockScreen);
    // The lock wallpaper is already white at this point, yet the new view has white content.
    // Without a provider it does not look at the wallpaper at all.
    const auto view = KSUIPasscodeLockView::withFrame(Rect::make(0, 0, 320, 568));
    EXPECT_EQ(*view->contentColor(), *TKColor::whiteColor()) << "light content without a provider";

    view->setBackgroundLegibilitySettingsProvider(
        KSWallpaperLegibilitySettingsProvider::initWithVariant(KSWallpaperVariantLockScreen));
    // Style 2 is the one that goes with dark content. It is asserted first, so a failure in
    // judging the wallpaper is not mistaken for one in the view. Colours are compared by value,
    // through the pointers.
    ASSERT_EQ(controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen)->style(), 2);
    EXPECT_EQ(*view->contentColor(), *TKColor::blackColor()) << "dark content over a light wallpaper";

    // A new lock wallpaper reaches the view through its provider.
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    EXPECT_EQ(*view->contentColor(), *TKColor::whiteColor());
}

namespace {

// Text over a wallpaper takes its style's own colour (light over dark, dark
// over light), not the wallpaper's average colour, which it would barely
// stand out from; the average colour stays the variant's own answer.
TEST_F(KSWallpaperControllerTests, LegibilityGivesTextTheStylesColourNotTheWallpapersAverage) {
    struct Case {
        TKPixel wallpaper;
        std::int64_t style;
        std::shared_ptr<const TKColor> text;
    };
    // The three cases are a dark, a light and a middling wallpaper. The last, with a red of 140,
    // is above half in one channel and still takes light text, so a single bright channel does not
    // decide the style.
    for (const Case& c : {Case{{40, 30, 90, 255}, 1, TKColor::whiteColor()},
                          Case{{230, 220, 200, 255}, 2, TKColor::blackColor()},
                          Case{{140, 90, 80, 255}, 1, TKColor::whiteColor()}}) {
        controller->setWallpaperImageForVariant(solidPicture(c.wallpaper), kLock);
        const auto settings = controller->legibilitySettingsForVariant(kLock);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->style(), c.style) << c.wallpaper.description();
        // The settings leave the content colour empty, and the label then takes the colour that
        // belongs to the style. A colour filled in here, such as the average, could replace that
        // choice.
        EXPECT_EQ(settings->contentColor(), nullptr) << c.wallpaper.description();
        // The lock screen's clock, date and call to action are legibility labels.
        const auto label = std::make_shared<KSUILegibilityLabel>(settings, 0);
        EXPECT_EQ(*label->textColor(), *c.text) << c.wallpaper.description();
        const auto average = controller->averageColorForVariant(kLock);
        ASSERT_NE(average, nullptr);
        // For the first wallpaper the expected red is 40 / 255, about 0.157. The tolerance of 0.01
        // allows for between two and three steps of 255.
        EXPECT_NEAR(average->red(), c.wallpaper.red / 255.0, 0.01) << c.wallpaper.description();
        EXPECT_NEAR(average->blue(), c.wallpaper.blue / 255.0, 0.01) << c.wallpaper.description();
    }
}

} // namespace

TEST_F(KSWallpaperControllerTests, AMovingPhotoShowsItsStillPictureWithAPlayerThatTakesPressesOnlyWhileLocked) {
    useSharedWallpaper();
    EXPECT_EQ(controller->shimraWallpaperView(), nullptr) << "a still picture has no player";
    // The update answers true even with a still picture, where there is no player to change.
    EXPECT_TRUE(controller->updateShimraWallpaperForUnlockedState());

    // The configuration is made modifiable, because the video address is added after it is built.
    // That is done before the manager receives it, so it is complete when it is stored.
    auto moving = std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeShimra, pictureOfSize(40, 80),
                                                              KSFWallpaperOptions());
    moving->setVideoURL("file:///var/mobile/Media/clip.mov");
    controller->wallpaperConfigurationManager()->setWallpaperConfigurationForLocations(moving,
                                                                                      KSFWallpaperLocationLockScreen);
    const auto player = controller->shimraWallpaperView();
    ASSERT_NE(player, nullptr);
    // Replacing the lock side alone ends the sharing that the test began with, so the lock screen
    // has a view of its own, and the player is placed in that view and fills it.
    EXPECT_EQ(player->superview(), controller->lockscreenWallpaperView());
    EXPECT_EQ(player->frame(), controller->lockscreenWallpaperView()->bounds());
    EXPECT_DOUBLE_EQ(player->playbackDuration(), KSWallpaperController::kShimraPlaybackDuration);
    // The still picture answers for legibility as a still wallpaper does.
    EXPECT_NE(controller->averageColorForVariant(kLock), nullptr);

    // Unlocked (and not playing) it turns still and takes no press; locked it plays again.
    EXPECT_TRUE(controller->updateShimraWallpaperForUnlockedState());
    // The mode and the recognizer are checked together in both directions. A recognizer left
    // enabled while unlocked would still take presses on a picture that is meant to stay still.
    EXPECT_EQ(controller->shimraWallpaperMode(), KSWallpaperController::kShimraModeStill);
    EXPECT_FALSE(player->shimraGestureRecognizer()->isEnabled());
    controller->updateShimraWallpaperForLockedState();
    EXPECT_EQ(controller->shimraWallpaperMode(), KSWallpaperController::kShimraModeInteractive);
    EXPECT_TRUE(player->shimraGestureRecognizer()->isEnabled());
    EXPECT_EQ(controller->wallpaperTallydLogger()->tallyd_shimraWallpaperEnabled(), 1);
}
