#include "base/KSColorHelpers.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSAppViewController.h"
#include "scenes/KSAppViewBackgroundView.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "graphics/InterfaceOrientation.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "workspace/KSWorkspaceApplication.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/tests/WKScenePictureTesting.h"

#include "toolkit/TKDrawingFence.h"
#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneTransitionContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

using namespace KSSceneLayoutTesting;

// An owner of app views, as the switchers and cover pages are.
class TestRequester final : public KSAppViewHostRequester {
public:
    TestRequester(std::string identifier, std::int64_t priority)
        : identifier(std::move(identifier)), priority(priority) {}
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return identifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return priority; }
    std::string identifier;
    std::int64_t priority;
};

class KSAppViewTests : public Fixture {
protected:
    std::shared_ptr<KSApplication> application(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }

    std::shared_ptr<KSAppView> viewOf(const char* bundleIdentifier, const KSAppViewHostRequester* requester) {
        auto view = KSAppView::make(application(bundleIdentifier), WKSceneTesting::kScreenSize,
                                    TKInterfaceOrientation::Portrait, nullptr, requester);
        views.push_back(view);
        return view;
    }

    std::shared_ptr<KSAppContainerViewController> primaryContainer() const {
        return std::dynamic_pointer_cast<KSAppContainerViewController>(
            layoutController()->primaryLayoutElementController());
    }

    void TearDown() override {
        for (const auto& view : views) {
            view->invalidate();
        }
    }

    std::vector<std::shared_ptr<KSAppView>> views;
};

} // namespace

TEST_F(KSAppViewTests, EveryAppViewAsksForLiveContentUnderARequesterStringOfItsOwn) {
    const TestRequester switcher("DeckSwitcherRequester", 1);
    const auto first = viewOf(kNotes, &switcher);
    const auto second = viewOf(kNotes, &switcher);
    EXPECT_NE(first->contextHostingRequester(), second->contextHostingRequester());
    const auto own = KSAppView::make(application(kNotes), WKSceneTesting::kScreenSize, TKInterfaceOrientation::Portrait,
                                     nullptr);
    views.push_back(own);
    for (const auto& [view, prefix, priority] :
         {std::tuple{first, std::string("DeckSwitcherRequester:"), std::int64_t{1}},
          std::tuple{viewOf(kNotes, nullptr), std::string("KSAppView-"), std::int64_t{2}},
          std::tuple{own, std::string("KSAppView-"), std::int64_t{3}}}) {
        SCOPED_TRACE(view->contextHostingRequester());
        EXPECT_TRUE(view->contextHostingRequester().starts_with(prefix));
        EXPECT_EQ(view->contextHostingRequester().find("-KSAppView:") != std::string::npos, prefix != "KSAppView-");
        EXPECT_EQ(view->contextHostingPriority(), priority);
    }
}

TEST_F(KSAppViewTests, TheHighestPriorityShowsTheLiveSceneAndAScreenshotShowsTheApplication) {
    run(transactionFor(kNotes));
    const auto container = primaryContainer();
    ASSERT_NE(container, nullptr);
    const auto layoutView = container->appView();
    ASSERT_NE(layoutView, nullptr);
    ASSERT_EQ(layoutView->effectiveDisplayMode(), KSAppViewDisplayMode::LiveContent);
    ASSERT_NE(layoutView->contextHostView(), nullptr);
    EXPECT_TRUE(layoutView->contextHostView()->isHosting());

    // The display shows the application's own picture.
    const auto window = KSSceneManagerCoordinator::mainDisplaySceneManager()->window();
    ASSERT_FALSE(window->isHidden());
    window->layoutIfNeeded();
    const auto surface = TKRenderer::surfaceWithLayerScale(window->layer(), 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(WKSceneTesting::showsApplication(surface->pixelBuffer(), WKSceneTesting::kPlainX,
                                                 WKSceneTesting::kPlainY, kNotes));

    const TestRequester switcher("DeckSwitcherRequester", 1);
    const auto lower = viewOf(kNotes, &switcher);
    lower->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, nullptr, nullptr);
    const auto higher = KSAppView::make(application(kNotes), WKSceneTesting::kScreenSize,
                                        TKInterfaceOrientation::Portrait, nullptr);
    views.push_back(higher);
    higher->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, nullptr, nullptr);
    ASSERT_TRUE(lower->contextHostView() && higher->contextHostView());
    EXPECT_TRUE(higher->contextHostView()->isHosting());
    EXPECT_FALSE(layoutView->contextHostView()->isHosting());
    EXPECT_FALSE(lower->contextHostView()->isHosting());

    // When the highest gives up, the next one takes the live scene back.
    higher->invalidate();
    EXPECT_TRUE(layoutView->contextHostView()->isHosting());
    EXPECT_FALSE(lower->contextHostView()->isHosting());
}

TEST_F(KSAppViewTests, AnApplicationShownOutsideTheLayoutLeavesTheLiveSceneToTheLayout) {
    run(transactionFor(kNotes));
    const auto layoutView = primaryContainer()->appView();
    ASSERT_NE(layoutView, nullptr);
    ASSERT_TRUE(layoutView->contextHostView() && layoutView->contextHostView()->isHosting());

    const auto outside = std::make_shared<KSAppViewController>(
        "LockScreenPage", KSWorkspaceApplication::entityForApplication(application(kNotes)));
    outside->setAutomatesLifecycle(false);
    outside->setRequestedMode(KSAppViewControllerMode::Static);
    const auto& view = outside->appView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contextHostingPriority(), 1);
    EXPECT_EQ(view->contextHostingRequester().rfind("LockScreenPage:", 0), 0u) << view->contextHostingRequester();
    view->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, nullptr, nullptr);
    ASSERT_NE(view->contextHostView(), nullptr);
    EXPECT_FALSE(view->contextHostView()->isHosting());
    EXPECT_TRUE(layoutView->contextHostView()->isHosting());
    outside->invalidate();
}

TEST_F(KSAppViewTests, AnInvalidatedViewShowsTheInvalidColourAndRefusesModeChanges) {
    const auto view = viewOf(kNotes, nullptr);
    view->invalidate();
    ASSERT_NE(view->backgroundColor(), nullptr);
    EXPECT_GT(view->backgroundColor()->red(), 0.9);
    EXPECT_LT(view->backgroundColor()->green(), 0.5);
    EXPECT_EQ(view->backgroundView(), nullptr);
    EXPECT_THROW(view->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, nullptr, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSAppViewTests, FallingBackStepsDownToWhatCanBeShown) {
    // Maps is not running and has no picture of itself yet.
    struct Case {
        KSAppViewDisplayMode requested;
        std::uint64_t options;
        KSAppViewDisplayMode displayMode;
    };
    for (const auto& [requested, options, displayMode] :
         {Case{KSAppViewDisplayMode::LiveContent, KSAppViewDisplayModeOptionFallBack, KSAppViewDisplayMode::Placeholder},
          Case{KSAppViewDisplayMode::LiveContent,
               KSAppViewDisplayModeOptionFallBack | KSAppViewDisplayModeOptionFallBackToPlaceholder,
               KSAppViewDisplayMode::Placeholder},
          Case{KSAppViewDisplayMode::LiveContent, 0, KSAppViewDisplayMode::LiveContent},
          Case{KSAppViewDisplayMode::Automatic, 0, KSAppViewDisplayMode::Automatic}}) {
        SCOPED_TRACE(KSAppViewDisplayModeDescription(requested) + " " + std::to_string(options));
        const auto view = viewOf(kMaps, nullptr);
        int completions = 0;
        EXPECT_EQ(view->setDisplayModeOptionsWithAnimationFactoryCompletion(
                      requested, options, KSAppView::defaultDisplayModeAnimationFactory(), [&] { ++completions; }),
                  displayMode);
        EXPECT_EQ(view->displayMode(), displayMode);
        EXPECT_EQ(view->effectiveDisplayMode(),
                  requested == KSAppViewDisplayMode::LiveContent && !options ? KSAppViewDisplayMode::LiveContent
                                                                               : KSAppViewDisplayMode::Placeholder);
        // Outside any window the change is made at once.
        EXPECT_EQ(completions, 1);
        // The same mode again only renews the options.
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(displayMode, 0x40, nullptr, [&] { ++completions; });
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(view->displayModeOptions(), 0x40u);
    }
}

TEST_F(KSAppViewTests, AnAutomaticViewCrossfadesToTheLiveSceneWhenTheApplicationBecomesActive) {
    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 120, 200));
    window->makeKeyAndVisible();
    const auto view = viewOf(kMaps, nullptr);
    window->addSubview(view);
    view->setDisplayModeWithAnimationFactoryCompletion(KSAppViewDisplayMode::Automatic, nullptr, nullptr);
    ASSERT_EQ(view->effectiveDisplayMode(), KSAppViewDisplayMode::Placeholder);

    const auto transaction = transactionFor(kMaps);
    transaction->begin();
    while (view->effectiveDisplayMode() != KSAppViewDisplayMode::LiveContent && !transaction->isComplete()) {
        RunLoop::advance(0.05);
    }
    ASSERT_EQ(view->effectiveDisplayMode(), KSAppViewDisplayMode::LiveContent);
    EXPECT_EQ(view->displayMode(), KSAppViewDisplayMode::Automatic);
    const auto host = view->contextHostView();
    ASSERT_NE(host, nullptr);
    RunLoop::advance(0.15);
    const double midway = host->layer()->presentationLayer()->opacity();
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 1.0);
    RunLoop::advance(0.3);
    EXPECT_EQ(host->layer()->presentationLayer()->opacity(), 1.0);
    RunLoop::advance(5);
    view->removeFromSuperview();
}

TEST_F(KSAppViewTests, StaticContentFromTheSavedSnapshotGivesWayToTheLiveScene) {
    run(transactionFor(kNotes));
    viewOf(kNotes, nullptr)->saveSuspendSnapshot();
    run(transactionFor(nullptr));
    RunLoop::advance(10);
    ASSERT_FALSE(KSApplicationLifecycle::shouldHaveContextsForActivationState(
        application(kNotes)->lifecycle().activationState()));

    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 120, 200));
    window->makeKeyAndVisible();
    const auto view = viewOf(kNotes, nullptr);
    window->addSubview(view);
    // Static content may be the snapshot of the scene.
    view->setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode::Automatic, KSAppViewDisplayModeOptionAnyStaticContent, nullptr, nullptr);
    EXPECT_EQ(view->displayMode(), KSAppViewDisplayMode::Automatic);
    ASSERT_EQ(view->effectiveDisplayMode(), KSAppViewDisplayMode::StaticContent);
    const auto still = view->staticContentView();
    ASSERT_NE(still, nullptr);
    ASSERT_FALSE(application(kNotes)->isTranslucent());

    const auto transaction = transactionFor(kNotes);
    transaction->begin();
    while (view->effectiveDisplayMode() != KSAppViewDisplayMode::LiveContent && !transaction->isComplete()) {
        RunLoop::advance(0.05);
    }
    ASSERT_EQ(view->effectiveDisplayMode(), KSAppViewDisplayMode::LiveContent);
    const auto host = view->contextHostView();
    ASSERT_NE(host, nullptr);
    // The opaque application's still picture fades out over its live scene,
    // shown whole from the start: nothing behind the two shows through.
    RunLoop::advance(0.15);
    EXPECT_EQ(host->layer()->presentationLayer()->opacity(), 1.0);
    const double midway = still->layer()->presentationLayer()->opacity();
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 1.0);
    EXPECT_NE(host->superview(), view);
    EXPECT_EQ(host->superview(), still->superview());

    RunLoop::advance(0.4);
    // Back in the app view, the crossfade's holder gone, and the still picture let go.
    EXPECT_EQ(host->superview(), view);
    EXPECT_EQ(view->subviews().back(), host);
    EXPECT_EQ(view->staticContentView(), nullptr);
    while (!transaction->isComplete()) {
        RunLoop::advance(0.05);
    }
    view->removeFromSuperview();
}

TEST_F(KSAppViewTests, ALandscapeAppViewTurnsItsPortraitPictureUpright) {
    run(transactionFor(kNotes));
    viewOf(kNotes, nullptr)->saveSuspendSnapshot();
    run(transactionFor(nullptr));
    RunLoop::advance(10);

    const auto view = KSAppView::make(application(kNotes), WKSceneTesting::kScreenSize,
                                      TKInterfaceOrientation::LandscapeRight, nullptr, nullptr);
    views.push_back(view);
    EXPECT_EQ(view->bounds().size, (Size{200, 120})) << "laid out in landscape";
    view->setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode::Automatic, KSAppViewDisplayModeOptionAnyStaticContent, nullptr, nullptr);
    ASSERT_EQ(view->effectiveDisplayMode(), KSAppViewDisplayMode::StaticContent);
    const auto wrapper = view->staticContentView();
    ASSERT_NE(wrapper, nullptr);
    wrapper->layoutIfNeeded();
    ASSERT_EQ(wrapper->subviews().size(), 1u);
    // The picture keeps the display's portrait frame and turns back by the
    // orientation's angle, so that the turn of the layout shows it upright.
    const auto picture = wrapper->subviews().front();
    EXPECT_EQ(picture->bounds().size, WKSceneTesting::kScreenSize);
    EXPECT_EQ(picture->transform(), AffineTransform::makeRotation(-TKInterfaceOrientationAngle(
                                        TKInterfaceOrientation::LandscapeRight)));
}

TEST_F(KSAppViewTests, TheContainerOpensAnApplicationAloneFromHomeOnItsPlaceholder) {
    // Opened alone from the home screen: falling back goes straight to the
    // placeholder rather than to a stale picture.
    delegate->holdsCompletion = true;
    const auto transaction = transactionFor(kMaps);
    transaction->begin();
    RunLoop::advance(2);
    const auto container = primaryContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->appView(), nullptr);
    EXPECT_TRUE(container->appView()->displayModeOptions() & KSAppViewDisplayModeOptionFallBackToPlaceholder);
    EXPECT_EQ(container->displayMode(), KSAppViewDisplayMode::Automatic);
    EXPECT_FALSE(container->appView()->forcesStatusBarHidden());
    delegate->pendingCompletion();
    RunLoop::advance(1);
}

// An application opened to animate without a launch picture is asked for live
// content from the start, with no falling back to a still.
TEST_F(KSAppViewTests, TheContainerOpensAnApplicationToAnimateWithoutAPictureLive) {
    delegate->holdsCompletion = true;
    const auto entity = KSWorkspaceApplication::entityForApplication(application(kMaps));
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    auto request = workspace->createRequestWithOptions(0);
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
    });
    const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
    transaction->setDelegate(delegate);
    transaction->begin();
    RunLoop::advance(2);
    const auto container = primaryContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->appView(), nullptr);
    EXPECT_EQ(container->appView()->displayMode(), KSAppViewDisplayMode::LiveContent);
    EXPECT_FALSE(container->appView()->displayModeOptions() & KSAppViewDisplayModeOptionFallBack);
    delegate->pendingCompletion();
    RunLoop::advance(1);
}

TEST_F(KSAppViewTests, GrabberRequestersAreCountedAndForgottenOnReuse) {
    run(transactionFor(kNotes));
    const auto container = primaryContainer();
    ASSERT_NE(container, nullptr);
    int resizing = 0;
    container->setSideSwitcherGrabberHiddenForRequester(true, &resizing);
    container->setSideSwitcherGrabberHiddenForRequester(true, &resizing);
    container->setSideSwitcherGrabberHiddenForRequester(false, &resizing);
    EXPECT_TRUE(container->isSideSwitcherGrabberHidden());
    container->setSideSwitcherGrabberHiddenForRequester(false, &resizing);
    EXPECT_FALSE(container->isSideSwitcherGrabberHidden());

    container->setSideSwitcherGrabberHiddenForRequester(true, &resizing);
    run(transactionFor(nullptr));
    // Back in the pool: the next application starts with the grabber shown.
    EXPECT_FALSE(container->isSideSwitcherGrabberHidden());
    EXPECT_EQ(container->application(), nullptr);
}

TEST(KSAppViewBackgroundViewTests, TheWallpaperShowsForEveryStyleButHidden) {
    auto background = std::make_shared<KSAppViewBackgroundView>(Rect::make(0, 0, 40, 40));
    EXPECT_EQ(background->wallpaperStyle(), -1);
    EXPECT_EQ(background->backgroundWallpaperEffectView(), nullptr);
    background->setWallpaperStyle(KSWallpaperStyleBlur);
    const auto effect = background->backgroundWallpaperEffectView();
    ASSERT_NE(effect, nullptr);
    background->setWallpaperStyle(KSWallpaperStyleBlur);
    EXPECT_EQ(background->backgroundWallpaperEffectView(), effect) << "the same style rebuilds nothing";
    background->setWallpaperStyle(KSWallpaperStyleHidden);
    EXPECT_EQ(background->backgroundWallpaperEffectView(), nullptr);
    EXPECT_EQ(effect->superview(), nullptr);
    ASSERT_NE(background->backgroundColor(), nullptr);
    EXPECT_EQ(background->backgroundColor()->white(), 0.0);
    background->setWallpaperStyle(KSWallpaperStyleBlur);
    EXPECT_NE(background->backgroundWallpaperEffectView(), nullptr);
    EXPECT_NE(background->backgroundWallpaperEffectView(), effect);
    EXPECT_EQ(KSAppBackgroundColorForStyle(false), nullptr);
}

namespace {

class KSAppContainerTabletTests : public Fixture {
protected:
    void SetUp() override { install(true); }
};

} // namespace

TEST_F(KSAppContainerTabletTests, TheSideApplicationHasNoStatusBarAndShowsTheGrabberUnlessHidden) {
    const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps));
    transaction->setDelegate(delegate);
    run(transaction);
    const auto primary = std::dynamic_pointer_cast<KSAppContainerViewController>(
        layoutController()->layoutElementControllerForLayoutRole(KSLayoutRole::Primary));
    const auto side = std::dynamic_pointer_cast<KSAppContainerViewController>(
        layoutController()->layoutElementControllerForLayoutRole(KSLayoutRole::Side));
    ASSERT_TRUE(primary && side);
    ASSERT_TRUE(primary->appView() && side->appView());
    EXPECT_FALSE(primary->appView()->forcesStatusBarHidden());
    EXPECT_TRUE(side->appView()->forcesStatusBarHidden());

    side->viewWillLayoutSubviews();
    primary->viewWillLayoutSubviews();
    EXPECT_EQ(side->appContainerView()->sideSwitcherGrabberStyle(), KSAppContainerViewController::kGrabberStyleDefault);
    EXPECT_EQ(primary->appContainerView()->sideSwitcherGrabberStyle(), KSAppContainerViewController::kGrabberStyleHidden);
    const int resizing = 0;
    side->setSideSwitcherGrabberHiddenForRequester(true, &resizing);
    EXPECT_EQ(side->appContainerView()->sideSwitcherGrabberStyle(), KSAppContainerViewController::kGrabberStyleHidden);
    side->setSideSwitcherGrabberHiddenForRequester(false, &resizing);
    EXPECT_EQ(side->appContainerView()->sideSwitcherGrabberStyle(), KSAppContainerViewController::kGrabberStyleDefault);
}

// A background style changed by the application's client settings goes out
// with the change's drawing fence; a change that leaves the style as it is
// waits for nothing.
TEST_F(KSAppViewTests, ABackgroundStyleChangeReachesTheScreenWithTheApplicationsFence) {
    const auto view = viewOf(kNotes, nullptr);
    const auto changeWithFence = [&] {
        const auto context = std::make_shared<WKSSceneTransitionContext>();
        const auto fence = std::make_shared<TKDrawingFence>();
        context->setAnimationFence(fence);
        view->sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
            nullptr,
            std::make_shared<WKSSceneClientSettingsDiff>(
                std::vector<WKSSceneClientSettingsField>{WKSSceneClientSettingsField::BackgroundStyle}),
            context);
        return fence->synchronizedCommitCount() != 0;
    };
    EXPECT_FALSE(changeWithFence()) << "the style did not change";
    // The background shows another style than the application asks for now.
    const auto background = std::dynamic_pointer_cast<KSAppViewBackgroundView>(view->backgroundView());
    ASSERT_NE(background, nullptr);
    const std::int64_t asked = background->wallpaperStyle();
    background->setWallpaperStyle(asked == 1 ? 0 : 1);
    EXPECT_TRUE(changeWithFence());
    EXPECT_EQ(background->wallpaperStyle(), asked);
}

TEST_F(KSAppViewTests, ItsDepthAndCornersAnimateInAViewAnimation) {
    const auto view = viewOf(kNotes, nullptr);
    TKView::animateWithDurationAnimations(0.3, [&] {
        view->layer()->setZPosition(10);
        view->setCornerRadius(12);
        view->layer()->setBorderWidth(2);
    });
    EXPECT_NE(view->layer()->animationForKey("zPosition"), nullptr);
    EXPECT_NE(view->layer()->animationForKey("cornerRadius"), nullptr);
    EXPECT_EQ(view->layer()->animationForKey("borderWidth"), nullptr) << "only its depth and corners animate";
    EXPECT_EQ(view->cornerRadius(), 12);
    RunLoop::advance(0.5);
}
