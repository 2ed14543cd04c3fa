#include "animations/KSUIAnimationZoomDownApp.h"
#include "base/KSShellServices.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/KSUIAnimationSideAppSlide.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/tests/KSHeldLayoutTransitionFixture.h"
#include "scenes/tests/KSSceneLayoutTesting.h"
#include "wallpaper/KSWallpaperController.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "welkin/WKSceneHostView.h"
#include "sillwork/SWAnimationSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KSSceneLayoutTesting;

constexpr double kDuration = 0.4;

std::shared_ptr<KSUIAnimationSideAppSlide> sideSlideOf(const KSUIAnimationController& animation) {
    for (const auto& child : animation.childTransactions()) {
        if (auto slide = std::dynamic_pointer_cast<KSUIAnimationSideAppSlide>(child)) return slide;
    }
    return nullptr;
}

// Notes on screen, and the scrunch gesture's transition back to the home
// screen held while the layout is between the two.
class KSUIAnimationZoomDownAppTests : public KSHeldLayoutTransitionFixture {
protected:
    virtual bool sideBySide() const { return false; }
    void SetUp() override {
        install(sideBySide());
        run(sideBySide() ? std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps))
                         : transactionFor(kNotes));
        request = requestFor(nullptr);
        holdLayoutTransitionForRequest(request);
    }

    std::shared_ptr<KSUIAnimationZoomDownApp> zoomDown() const {
        auto animation = std::make_shared<KSUIAnimationZoomDownApp>(request);
        animation->setTransitionContextProvider(
            std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
                nullptr, KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes))));
        animation->setAnimationSettings(SWAnimationSettings::settingsWithDuration(kDuration));
        return animation;
    }

    std::shared_ptr<KSWorkspaceTransitionRequest> request;
};

// The same from notes with maps beside it on a side-by-side tablet.
class KSUIAnimationZoomDownAppSideBySideTests : public KSUIAnimationZoomDownAppTests {
protected:
    bool sideBySide() const override { return true; }
};

} // namespace

TEST_F(KSUIAnimationZoomDownAppTests, TheApplicationShrinksToNothingAtTheScreenCentreAndFades) {
    const auto animation = zoomDown();
    EXPECT_FALSE(animation->_prefersSceneSnapshot());
    EXPECT_EQ(sideSlideOf(*animation), nullptr) << "no side application rides along on its own";
    animation->begin();
    RunLoop::advance(0.01);
    const auto view = animation->primaryAppView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(animation->containerView(), nullptr);
    EXPECT_EQ(view->superview(), animation->containerView());
    EXPECT_EQ(view->appView()->application(), registry->applicationWithBundleIdentifier(kNotes));
    // The live application shrinks: its model values are the end ones at once.
    EXPECT_EQ(view->appView()->displayMode(), KSAppViewDisplayMode::LiveContent);
    ASSERT_NE(view->appView()->contextHostView(), nullptr);
    EXPECT_TRUE(view->appView()->contextHostView()->isHosting()) << "the scene's live layers shrink with it";
    const Rect bounds = animation->containerView()->bounds();
    EXPECT_DOUBLE_EQ(view->center().x, bounds.midX());
    EXPECT_DOUBLE_EQ(view->center().y, bounds.midY());
    EXPECT_DOUBLE_EQ(view->transform().a, KSUIAnimationZoomDownApp::kVanishingScale);
    EXPECT_DOUBLE_EQ(view->transform().d, KSUIAnimationZoomDownApp::kVanishingScale);
    EXPECT_EQ(view->alpha(), 0.0);

    RunLoop::advance(kDuration + 0.1);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(animation->primaryAppView(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(view->appView()->isInvalidated());
    EXPECT_FALSE(KSShellServices::current().wallpaper().wallpaperController()->shouldDelayHomescreenStyleUpdates());
}

TEST_F(KSUIAnimationZoomDownAppTests, TheLeavingApplicationKeepsItsLastPictureAsItsSuspendSnapshot) {
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    const auto sceneSnapshots = [&] {
        std::vector<std::shared_ptr<VGApplicationSnapshot>> taken;
        for (const auto& snapshot :
             KSApplicationTestApi::snapshotManifest(*notes)->snapshotsForGroupIDMatchingPredicate(
                 notes->scenes().mainSceneID(), nullptr)) {
            if (snapshot->contentType() == 0) taken.push_back(snapshot);
        }
        return taken;
    };
    ASSERT_TRUE(sceneSnapshots().empty());
    const auto animation = zoomDown();
    animation->begin();
    RunLoop::advance(0.01);
    // Without it the switcher's card of the suspended application showed the plain launch image.
    const auto taken = sceneSnapshots();
    ASSERT_EQ(taken.size(), 1u);
    const auto image = taken.front()->imageForInterfaceOrientation(taken.front()->interfaceOrientation());
    ASSERT_NE(image, nullptr);
    const TKPixelBuffer& pixels = *image->pixelBuffer();
    EXPECT_NE(pixels.pixelAt(pixels.width() / 2, pixels.height() / 2), (TKPixel{255, 255, 255, 255}))
        << "the picture is of the application, not a white ground";
    RunLoop::advance(kDuration + 0.1);
}

TEST_F(KSUIAnimationZoomDownAppTests, WithoutASideApplicationNoSteppedChildIsAdded) {
    const auto animation = zoomDown();
    animation->enableSteppingWithAnimationSettings(animation->animationSettings());
    animation->setupInteractiveSideAppAnimationIfNecessary();
    animation->begin();
    RunLoop::advance(0.01);
    EXPECT_EQ(sideSlideOf(*animation), nullptr);
    animation->finishSteppingForwardToEnd();
    RunLoop::advance(1);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSUIAnimationZoomDownAppSideBySideTests, TheSideApplicationSlidesAwaySteppedWithTheZoom) {
    const auto animation = zoomDown();
    animation->enableSteppingWithAnimationSettings(animation->animationSettings());
    animation->setupInteractiveSideAppAnimationIfNecessary();
    animation->begin();
    RunLoop::advance(0.01);
    const auto side = sideSlideOf(*animation);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->isStepped());
    EXPECT_EQ(side->animationSettings(), animation->animationSettings());
    animation->finishSteppingForwardToEnd();
    RunLoop::advance(1);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}
