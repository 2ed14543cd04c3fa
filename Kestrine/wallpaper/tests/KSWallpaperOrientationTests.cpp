/*
 * Drives the wallpaper controller's orientation through its different entry points and reads the
 * result from its orientation, the container view's transform and the logs. Which source may turn
 * the wallpaper depends on two inputs: the active source, set on the controller, and the home
 * screen's rotation style, answered by a models host that the fixture installs. Foreground
 * applications, also answered by that host, decide whether a change of the active orientation is
 * followed. Crossfades and animations are moved on by advancing the run loop by hand.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "applications/tests/KSApplicationRecordTesting.h"
#include "wallpaper/KSWallpaperControllerTestApi.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include "dispatch/RunLoop.h"
#include "graphics/AffineTransform.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Source = KSWallpaperOrientationSource;
// Interface orientations as the controller numbers them. The missing value 2 is the half turn,
// which the rotation test passes as a literal.
constexpr std::int64_t kPortrait = 1;
constexpr std::int64_t kLandscapeRight = 3;
constexpr std::int64_t kLandscapeLeft = 4;

// Answers how the home screen rotates and what is in front, as the test sets them.
class OrientationHost final : public KSWallpaperTestModelsHost {
public:
    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override { return foreground; }
    int homeScreenRotationStyle() override { return rotationStyle; }

    // With style 1 the default source accepts changes, which most tests here rely on. Setting 0
    // makes the controller refuse every source.
    int rotationStyle = 1;
    std::vector<std::shared_ptr<KSApplication>> foreground;
};

// Keeps the variants in the order they arrive, so the length of the list is also the number of
// notices.
class GeometryObserver final : public KSWallpaperObserver {
public:
    void wallpaperGeometryDidChangeForVariant(std::int64_t variant) override { variants.push_back(variant); }
    std::vector<std::int64_t> variants;
};

// Red rises by 6 per column and ends at 39 * 6 = 234, which still fits in a byte, so the gradient
// does not wrap.
std::shared_ptr<TKImage> picture() {
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) pixels->setPixelAt(x, y, TKPixel{static_cast<std::uint8_t>(x * 6), 90, 40, 255});
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

// An application that may choose its background, opaque or showing the wallpaper through.
std::shared_ptr<KSApplication> applicationThatIsOpaque(bool opaque) {
    auto application = KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile(
        opaque ? "com.example.opaque" : "com.example.glass", 2, {},
        {{"com.orvane.kestrine.appbackgroundstyle", Value(true)}}));
    // Both kinds of record carry the flag that lets them choose a background, so apart from the
    // identifier they differ in this request. Without it the application stays opaque.
    if (!opaque)
        application->setBackgroundStyleForRequestedBackgroundStyle(1);
    return application;
}

class KSWallpaperOrientationTests : public ::testing::Test {
protected:
    // The host goes in before the controller is fetched, so the controller finds this test's
    // answers from the start. The earlier host is kept because the icon services are shared beyond
    // the fixture.
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Pad));
        _previousHost = KSShellServices::current().icons().modelsHost();
        KSShellServices::current().icons().setModelsHost(host);
        controller = KSShellServices::current().wallpaper().wallpaperController();
    }
    void TearDown() override {
        KSShellServices::current().icons().setModelsHost(_previousHost);
        TKScreen::setMainScreen(_previousScreen);
    }

    AffineTransform containerTransform() const { return controller->wallpaperContainerView()->transform(); }

    // A new fixture object is built for each test, so a rotation style or foreground list changed
    // in one test does not leak into the next.
    std::shared_ptr<OrientationHost> host = std::make_shared<OrientationHost>();
    std::shared_ptr<KSWallpaperController> controller;

private:
    std::shared_ptr<TKScreen> _previousScreen;
    std::shared_ptr<KSModelsHost> _previousHost;
};

} // namespace

// Runs through a table of rotation style and active source, and asks the controller about all five
// sources for each row.
TEST_F(KSWallpaperOrientationTests, EachActiveSourceAcceptsItselfAndAtRestTheHomeScreenAndActiveOrientation) {
    struct Case {
        int rotationStyle;
        Source active;
        // The index is the numeric value of the source, so the order of the entries matters.
        std::vector<bool> accepted; // sources 0 to 4
    };
    // Style 0 refuses everything, even the active source. With style 1 the default source lets in
    // 0, 1 and 2. With the lock screen active just 4 gets through, and with the switcher just 3.
    const std::vector<Case> cases = {
        {0, Source::Default, {false, false, false, false, false}},
        {0, Source::LockScreen, {false, false, false, false, false}},
        {1, Source::Default, {true, true, true, false, false}},
        {2, Source::LockScreen, {false, false, false, false, true}},
        {1, Source::Switcher, {false, false, false, true, false}},
    };
    for (const Case& entry : cases) {
        host->rotationStyle = entry.rotationStyle;
        // The active source has to be set before the question is asked, because acceptance is
        // judged against it. The orientation passed is the same in each row, so what differs is
        // the style and the source.
        controller->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(entry.active, kPortrait,
                                                                                         false);
        EXPECT_EQ(controller->activeOrientationSource(), entry.active);
        for (std::int64_t source = 0; source <= 4; ++source) {
            EXPECT_EQ(KSWallpaperControllerTestApi::isAcceptingOrientationChangesFromSource(
                          *controller, static_cast<Source>(source)),
                      entry.accepted[source])
                << "style " << entry.rotationStyle << ", active " << static_cast<int>(entry.active)
                << ", source " << source;
        }
    }
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Set wallpaper orientation source to LockScreen").empty());
}

// Follows the notices as well as the transform: each real turn adds one entry to the observer, and
// a repeated orientation adds none.
TEST_F(KSWallpaperOrientationTests, ARotationTurnsTheContainerAndTellsTheHomeVariantOnceAfterward) {
    controller->setWallpaperImageForVariant(picture(), KSWallpaperVariantHomeScreen);
    const auto observer = std::make_shared<GeometryObserver>();
    controller->addObserverForVariant(observer, KSWallpaperVariantHomeScreen);

    controller->willAnimateRotationToInterfaceOrientationDuration(kLandscapeRight, 0.3);
    EXPECT_EQ(controller->orientation(), kLandscapeRight);
    EXPECT_EQ(containerTransform(), AffineTransform::makeRotation(M_PI_2));
    // The container must still cover the window after a quarter turn. The frame is compared
    // because it describes the view as turned, which its own bounds do not.
    EXPECT_EQ(controller->wallpaperContainerView()->frame(), controller->_window()->bounds());
    // One entry, with coalescing already over, shows that the geometry changes within the turn
    // were gathered into a single notice before the call returned.
    EXPECT_EQ(observer->variants, std::vector<std::int64_t>{KSWallpaperVariantHomeScreen});
    EXPECT_FALSE(controller->isCoalescingGeometryChanges());
    // The view stays in its rotating state after the call, even though the orientation and
    // transform already have their final values. A separate did-rotate call has to end it.
    EXPECT_TRUE(controller->homescreenWallpaperView()->isRotating());

    // A source's did-rotate ends the rotating state, whatever the source.
    controller->orientationSourceDidRotateFromInterfaceOrientation(Source::Switcher, kPortrait);
    EXPECT_FALSE(controller->homescreenWallpaperView()->isRotating());

    // The orientation it already has: logged, nothing changes.
    controller->willAnimateRotationToInterfaceOrientationDuration(kLandscapeRight, 0);
    EXPECT_EQ(observer->variants.size(), 1u);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("Not animating wallpaper orientation to 3 in 0.00 because it's already in "
                                        "that orientation")
                     .empty());

    // Left turns the opposite way from right, and 2 is the half turn. With the first turn to the
    // right that makes three notices; the repeated request in between is not counted.
    controller->willAnimateRotationToInterfaceOrientationDuration(kLandscapeLeft, 0);
    EXPECT_EQ(containerTransform(), AffineTransform::makeRotation(-M_PI_2));
    controller->willAnimateRotationToInterfaceOrientationDuration(2, 0);
    EXPECT_EQ(containerTransform(), AffineTransform::makeRotation(M_PI));
    EXPECT_EQ(observer->variants.size(), 3u);
}

TEST_F(KSWallpaperOrientationTests, TheLockScreenPutsTheWallpaperInPortraitAtOnceOrThroughBlack) {
    // Starts from landscape, so that the move to portrait below is a real change and not the
    // orientation the controller already had.
    controller->willAnimateRotationToInterfaceOrientationDuration(kLandscapeRight, 0);
    controller->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(Source::LockScreen, kPortrait,
                                                                                     false);
    EXPECT_EQ(controller->orientation(), kPortrait);
    EXPECT_TRUE(containerTransform().isIdentity());

    // Back at rest in landscape, through black: out for 0.2 s, turned, in for 0.2 s.
    const auto container = controller->wallpaperContainerView();
    controller->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(Source::Default,
                                                                                     kLandscapeRight, true);
    // The alpha reads 0 at once because it gives the animation's target, not its progress. The
    // orientation must wait, or the turn would be seen before the wallpaper has faded out.
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_EQ(controller->orientation(), kPortrait);
    // At 0.25 s the fade out, due at 0.2 s, is over and the turn has been made. The fade in runs
    // until 0.4 s, yet alpha already reads its target of 1. The next step reaches 0.5 s, past the
    // end of both.
    RunLoop::advance(0.25);
    EXPECT_EQ(controller->orientation(), kLandscapeRight);
    EXPECT_EQ(container->alpha(), 1);
    RunLoop::advance(0.25);
    EXPECT_EQ(container->alpha(), 1);

    // A source that is not accepted only becomes the active one.
    host->rotationStyle = 0;
    controller->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(Source::LockScreen, kPortrait,
                                                                                     false);
    EXPECT_EQ(controller->orientation(), kLandscapeRight);
    EXPECT_EQ(controller->activeOrientationSource(), Source::LockScreen);
}

TEST_F(KSWallpaperOrientationTests, TheActiveOrientationIsFollowedUnlessAnOpaqueApplicationCoversTheWallpaper) {
    // The orientation being left is read from the controller at each call, so the helper stays
    // correct after a change that was refused.
    const auto change = [this](std::int64_t to) {
        controller->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
            static_cast<TKInterfaceOrientation>(to), 0.4, static_cast<TKInterfaceOrientation>(controller->orientation()));
    };
    change(kLandscapeRight);
    EXPECT_EQ(controller->orientation(), kLandscapeRight) << "nothing in front";

    host->foreground = {applicationThatIsOpaque(true)};
    change(kPortrait);
    EXPECT_EQ(controller->orientation(), kLandscapeRight) << "an opaque application hides the wallpaper";

    // The opaque application stays in the list, so one translucent application is enough for the
    // change to be followed.
    host->foreground.push_back(applicationThatIsOpaque(false));
    change(kPortrait);
    EXPECT_EQ(controller->orientation(), kPortrait) << "the wallpaper shows through a translucent one";
    // Lets the 0.4 s rotation finish before the active source is changed.
    RunLoop::advance(0.5);

    // While the lock screen holds the orientation, the active orientation is not followed.
    host->foreground.clear();
    controller->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(Source::LockScreen, kPortrait,
                                                                                     false);
    change(kLandscapeLeft);
    EXPECT_EQ(controller->orientation(), kPortrait);
    // The same refusal by another route: a named source asks directly, is turned away because the
    // lock screen is active, and is logged by name.
    controller->orientationSourceWillAnimateRotationToInterfaceOrientationDuration(Source::KSUIController,
                                                                                 kLandscapeLeft, 0);
    EXPECT_EQ(controller->orientation(), kPortrait);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("Not accepting changes from alternate orientation source: KSUIController")
                     .empty());
}

TEST_F(KSWallpaperOrientationTests, TheForcedUpdateIgnoresAcceptanceAndRunsWhenBlackStopsCoveringTheWallpaper) {
    // Style 0 accepts no source, so an update that asked for acceptance would leave the wallpaper
    // in landscape and fail at the end.
    host->rotationStyle = 0;
    controller->setWallpaperImageForVariant(picture(), KSWallpaperVariantHomeScreen);
    // This direct call turns the wallpaper although no source is accepted, so it does not consult
    // acceptance itself. It sets up an orientation that the forced update has to undo.
    controller->willAnimateRotationToInterfaceOrientationDuration(kLandscapeRight, 0);
    const std::int64_t priority = 5;
    // Covering the wallpaper with black changes no orientation; the update comes when the black is
    // taken away. The removal has to name the same priority, 5, and the same variant to reach this
    // style.
    controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(KSWallpaperStyleBlack, priority,
                                                                          KSWallpaperVariantHomeScreen, nullptr);
    EXPECT_EQ(controller->orientation(), kLandscapeRight);
    controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(priority, KSWallpaperVariantHomeScreen,
                                                                             nullptr);
    EXPECT_EQ(controller->orientation(), kPortrait) << "the shell's active orientation, without a shell portrait";
    // The log names the active orientation as the source, which shows that the turn came through
    // the forced path and not from an accepted change.
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("Force wallpaper rotation with alternate orientation source: ActiveOrientation")
            .empty());
}
