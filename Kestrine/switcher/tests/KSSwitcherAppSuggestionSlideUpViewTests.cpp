/*
 * Checks the view that slides a suggested application's picture up in the app switcher. Each test
 * boots a shell, builds the view from a suggestion that supplies a bundle identifier, and reads
 * back what the view chose. The identifier decides the path: an installed application gets an app
 * view and its own wallpaper style, one that is not installed gets no app view and a fixed style.
 * The rotation lock decides the orientation and is set before the view is made.
 */
#include "base/KSShellServices.h"
#include "switcher/KSSwitcherAppSuggestionSlideUpView.h"

#include "applications/KSApplication.h"
#include "applications/KSBestAppSuggestion.h"
#include "backlight/KSOrientationLockManager.h"
#include "scenes/KSAppView.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Overrides the bundle identifier and leaves the other answers to the base class, so the
// identifier is the one thing the tests vary.
class Suggestion final : public KSBestAppSuggestion {
public:
    explicit Suggestion(std::string bundleIdentifier) : _bundleIdentifier(std::move(bundleIdentifier)) {}
    std::string bundleIdentifier() const override { return _bundleIdentifier; }

private:
    std::string _bundleIdentifier;
};

class KSSwitcherAppSuggestionSlideUpViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
    }
    static std::shared_ptr<KSSwitcherAppSuggestionSlideUpView> slideUp(const std::string& bundleIdentifier) {
        // The frame starts at y 667, a full screen height down, so the view lies just below a 375
        // by 667 screen, where a slide up begins.
        return KSSwitcherAppSuggestionSlideUpView::withFrameAppSuggestion(
            Rect::make(0, 667, 375, 667), std::make_shared<Suggestion>(bundleIdentifier));
    }

    KSTestShell shell;
};

} // namespace

TEST_F(KSSwitcherAppSuggestionSlideUpViewTests, AnInstalledApplicationSlidesUpAsAStillPictureOverItsWallpaper) {
    const auto view = slideUp("com.orvane.maps");
    ASSERT_NE(view->appView(), nullptr);
    EXPECT_EQ(view->appView()->displayMode(), KSAppViewDisplayMode::StaticContent);
    EXPECT_EQ(view->appView()->orientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(view->appView()->referenceSize(), (Size{375, 667}));
    EXPECT_EQ(view->wallpaperStyle(), view->appView()->application()->wallpaperStyle());
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_EQ(view->appViewRequesterIdentifier(*view->appView()), "KSAppSwitcherAppSuggestionSlideUpViewHostRequester");
    // Invalidating the view has to reach the app view it holds. The view still returns that app
    // view afterwards, which is how the next check can ask it.
    view->invalidate();
    EXPECT_TRUE(view->appView()->isInvalidated());
}

TEST_F(KSSwitcherAppSuggestionSlideUpViewTests, TheOwnersRotationLockChoosesTheOrientationOfThePicture) {
    KSShellServices::current().backlight().orientationLockManager()->lock(TKInterfaceOrientation::LandscapeLeft);
    const auto view = slideUp("com.orvane.maps");
    ASSERT_NE(view->appView(), nullptr);
    EXPECT_EQ(view->resultingOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(view->appView()->orientation(), TKInterfaceOrientation::LandscapeLeft);
    // Asks for portrait after the lock has chosen landscape; the wallpaper keeps to the lock.
    view->setOrientation(TKInterfaceOrientation::Portrait);
    EXPECT_EQ(view->desiredWallpaperOrientation(), TKInterfaceOrientation::LandscapeLeft);
    view->invalidate();
}

TEST_F(KSSwitcherAppSuggestionSlideUpViewTests, AnApplicationNotInstalledShowsOnlyTheDarkTintedWallpaper) {
    const auto view = slideUp(KSBestAppSuggestion::kVeskaBundleIdentifier);
    EXPECT_EQ(view->appView(), nullptr);
    EXPECT_EQ(view->wallpaperStyle(), KSSwitcherAppSuggestionSlideUpView::kNotInstalledWallpaperStyle);
    EXPECT_TRUE(view->subviews().size() <= 1) << "at most the wallpaper";
}
