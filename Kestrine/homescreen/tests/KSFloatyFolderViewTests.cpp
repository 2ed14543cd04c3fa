#include "base/KSShellServices.h"
#include "homescreen/KSFloatyFolderView.h"
#include "testsupport/KSTestShell.h"

#include "homescreen/KSFolderBackgroundView.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderControllerBackgroundView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "settings/KSFolderCloseSettings.h"
#include "settings/KSFolderSettings.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "homescreen/KSFloatyFolderViewTestApi.h"
#include "homescreen/KSFolderControllerTestApi.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKVisualEffectView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

using hometest::appID;
using hometest::kFolderZoomTime;

namespace {

// A closed folder's view of its own, on a device of that class and screen.
std::shared_ptr<KSFloatyFolderView> folderViewOn(std::int64_t deviceClass, const Size& screen,
                                                 TKInterfaceOrientation orientation) {
    useDevice(deviceClass, screen, 2);
    auto view =
        KSFloatyFolderView::make(KSFolder::withMaxListCountMaxIconCountInLists(3, 9), orientation, nullptr);
    const bool landscape = TKInterfaceOrientationIsLandscape(orientation);
    view->setFrame({{0, 0}, landscape ? Size{screen.height, screen.width} : screen});
    view->layoutIfNeeded();
    return view;
}

} // namespace

TEST(KSFloatyFolderView, TheTitleAndTheBoxFollowTheDeviceAndOrientation) {
    constexpr auto portrait = TKInterfaceOrientation::Portrait;
    constexpr auto landscape = TKInterfaceOrientation::LandscapeRight;
    const struct {
        std::int64_t deviceClass;
        Size screen;
        TKInterfaceOrientation orientation;
        double fontSize;
        double titleY;
        double boxDrop;
        bool severalPages;
    } cases[] = {
        {1, {320, 568}, portrait, 32, 46, 0, false},
        {1, {320, 568}, landscape, 32, 46, 0, false},
        {1, {375, 667}, portrait, 36, 91.5, 0, false},
        {1, {375, 667}, landscape, 36, 91.5, 0, false},
        {1, {414, 736}, portrait, 36, 89, 4.666666666666667, false},
        {1, {414, 736}, landscape, 24, 20, 21.666666666666668, true},
        {2, {768, 1024}, portrait, 48, 95.5, 0, false},
        {2, {768, 1024}, landscape, 48, 30, 0, false},
    };
    for (const auto& c : cases) {
        const auto view = folderViewOn(c.deviceClass, c.screen, c.orientation);
        const std::string label =
            std::to_string(c.screen.height) + (c.orientation == portrait ? " portrait" : " landscape");
        EXPECT_EQ(view->titleTextField()->fontSize(), c.fontSize) << label;
        EXPECT_NEAR(view->titleTextField()->frame().minY(), c.titleY, 1e-9) << label;
        EXPECT_EQ(view->titleTextField()->superview(), view) << "the title never scales with the box";

        const Size box = KSFolderBackgroundView::folderBackgroundSize();
        const Rect frame = view->scalingViewFrame();
        EXPECT_EQ(frame.size, box) << label;
        EXPECT_NEAR(frame.midX(), view->bounds().midX(), 0.5) << label;
        EXPECT_NEAR(frame.minY(), std::floor(view->bounds().midY() - box.height / 2) + c.boxDrop, 0.5)
            << label;
        EXPECT_NEAR(view->scalingView()->frame().minY(), frame.minY(), 1e-9) << label;
        EXPECT_NEAR(view->scalingView()->frame().minX(), frame.minX(), 1e-9) << label;
        EXPECT_EQ(view->isDisplayingMultipleIconLists(), c.severalPages) << label;
        if (c.severalPages) {
            // The pages span the view but for an inset at either side.
            const Rect pages = view->scrollView()->frame();
            EXPECT_NEAR(pages.minX(), KSFloatyFolderView::kMultipleListsHorizontalInset, 1e-9);
            EXPECT_NEAR(pages.width(),
                        view->bounds().width() - 2 * KSFloatyFolderView::kMultipleListsHorizontalInset, 1e-9);
            EXPECT_EQ(view->scrollClipView(), nullptr) << label;
            continue;
        }
        // The pages fill the box but for the page control's 16 points.
        EXPECT_EQ(view->scrollView()->frame(), Rect({0, 0}, {box.width, box.height - 16})) << label;
        EXPECT_EQ(view->scrollClipView()->backgroundView()->superview(), view->scrollClipView()) << label;
    }
}

TEST(KSFloatyFolderView, ADraggedIconCountsAsInsideBesideTheBoxButNeverAboveOrBelowIt) {
    const auto view = folderViewOn(1, {375, 667}, TKInterfaceOrientation::Portrait);
    const Rect box = view->scalingViewFrame();
    const struct {
        Point point;
        bool inside;
    } cases[] = {
        {{box.midX(), box.midY()}, true},       {{box.minX() - 79, box.midY()}, true},
        {{box.maxX() + 79, box.midY()}, true},  {{box.minX() - 81, box.midY()}, false},
        {{box.maxX() + 81, box.midY()}, false}, {{box.midX(), box.minY() - 1}, false},
        {{box.midX(), box.maxY() + 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view->locationCountsAsInsideFolder(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

namespace {

// Makes the folder's page lists and hears the requests to close.
class FolderViewOwner final : public KSFolderViewDelegate {
public:
    KSIconListViewClass iconListViewClassForFolderView(KSFolderView&) override {
        return KSIconListViewClass::of<KSFolderIconListView>();
    }
    void folderViewShouldCloseWithPinchGesture(KSFolderView&,
                                               const std::shared_ptr<TKGestureRecognizer>&) override {
        ++closeRequests;
    }
    int closeRequests = 0;
};

// A three-page folder's view on a large phone in landscape, on its first page.
std::shared_ptr<KSFloatyFolderView> sideBySideFolderView(const std::shared_ptr<FolderViewOwner>& owner) {
    useDevice(1, {414, 736}, 2);
    const auto folder = KSFolder::withMaxListCountMaxIconCountInLists(3, 9);
    folder->addEmptyList();
    folder->addEmptyList();
    const auto view = KSFloatyFolderView::make(folder, TKInterfaceOrientation::LandscapeRight, nullptr);
    view->setDelegate(owner);
    view->setFrame(Rect::make(0, 0, 736, 414));
    view->resetIconListViews();
    view->setCurrentPageIndexAnimated(0, false);
    view->layoutIfNeeded();
    return view;
}

} // namespace

TEST(KSFloatyFolderView, OnALargePhoneInLandscapeThePagesShowSideBySideOnBackgroundsOfTheirOwn) {
    const auto owner = std::make_shared<FolderViewOwner>();
    const auto view = sideBySideFolderView(owner);

    ASSERT_TRUE(view->isDisplayingMultipleIconLists()) << "made so, without animation";
    const auto& backgrounds = view->pageBackgroundViews();
    ASSERT_EQ(backgrounds.size(), 3u);
    const auto lists = view->iconListViews();
    for (std::size_t page = 0; page < lists.size(); ++page) {
        EXPECT_EQ(lists[page]->superview(), backgrounds[page]) << page;
        EXPECT_EQ(backgrounds[page]->alpha(), 1.0) << page;
    }
    EXPECT_EQ(backgrounds[0]->superview(), view->scalingView()) << "the current page's background scales";
    EXPECT_EQ(view->scalingView()->superview(), view->scrollView());
    EXPECT_EQ(view->scalingViewPageIndex(), 0);
    EXPECT_EQ(backgrounds[1]->superview(), view->scrollView());

    // A dragged icon anywhere across the pages' band is inside; above it, not.
    const Rect band = lists[0]->convertRectToView(lists[0]->bounds(), view);
    EXPECT_TRUE(view->locationCountsAsInsideFolder({2, band.midY()}));
    EXPECT_FALSE(view->locationCountsAsInsideFolder({band.midX(), band.minY() - 1}));
    const Rect second = lists[1]->convertRectToView(lists[1]->bounds(), view);
    EXPECT_EQ(view->iconListViewAtPoint({second.midX(), second.midY()}), lists[1]);

    // A tap on the next page's background scrolls there instead of closing.
    const Rect nextBackground = backgrounds[1]->frame();
    KSFloatyFolderViewTestApi::handleOutsideTapAtLocation(*view,
                                                          {nextBackground.midX(), nextBackground.midY()});
    RunLoop::advance(2);
    EXPECT_EQ(owner->closeRequests, 0);
    ASSERT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(view->scalingViewPageIndex(), 1);
    EXPECT_EQ(backgrounds[1]->superview(), view->scalingView()) << "the scaling view follows the page";
    EXPECT_EQ(backgrounds[0]->superview(), view->scrollView());
    // On the current page's background the tap closes the folder.
    const Rect currentBox = view->scalingView()->frame();
    KSFloatyFolderViewTestApi::handleOutsideTapAtLocation(*view, {currentBox.midX(), currentBox.midY()});
    EXPECT_EQ(owner->closeRequests, 1);

    // Turned to portrait, one page again.
    view->setOrientation(TKInterfaceOrientation::Portrait);
    view->setFrame(Rect::make(0, 0, 414, 736));
    view->layoutIfNeeded();
    EXPECT_FALSE(view->isDisplayingMultipleIconLists());
    ASSERT_NE(view->scrollClipView(), nullptr);
    EXPECT_TRUE(view->pageBackgroundViews().empty());
    EXPECT_EQ(view->scalingView()->superview(), view);
    EXPECT_EQ(view->scrollView()->superview(), view->scrollClipView());
    for (const auto& list : view->iconListViews())
        EXPECT_EQ(list->superview(), view->scrollView());
}

TEST(KSFloatyFolderView, AChangeOfTheFolderSettingsLeavesTheSideBySidePagesAsTheyAre) {
    const auto owner = std::make_shared<FolderViewOwner>();
    const auto view = sideBySideFolderView(owner);
    ASSERT_EQ(view->pageBackgroundViews().size(), 3u);
    const auto backgrounds = view->pageBackgroundViews();
    const auto settings = KSShellServices::current().settings().prototypeController()->rootSettings()->folderSettings();
    for (const std::string key : {"pinchToClose", "oneColumnAtATime"}) {
        view->settingsChangedValueForKey(settings, key);
        EXPECT_EQ(view->pageBackgroundViews(), backgrounds) << key << ": one background a page, kept";
    }
    std::size_t inScrollView = 0;
    for (const auto& subview : view->scrollView()->subviews())
        inScrollView += std::dynamic_pointer_cast<KSFloatyFolderBackgroundClipView>(subview) ? 1 : 0;
    EXPECT_EQ(inScrollView, 2u) << "the other pages' backgrounds, and no stray ones";
}

TEST(KSFloatyFolderView, WhileItZoomsTheOtherPagesBackgroundsFadeOutAndScrollingWaits) {
    const auto owner = std::make_shared<FolderViewOwner>();
    const auto view = sideBySideFolderView(owner);
    const auto& backgrounds = view->pageBackgroundViews();
    ASSERT_EQ(backgrounds.size(), 3u);

    // Without animation (or with no time to animate) the backgrounds stay.
    view->willTransitionAnimated(false, SWUIAnimationFactory::factoryWithDuration(0.3));
    view->willTransitionAnimated(true, SWUIAnimationFactory::factoryWithDuration(0));
    EXPECT_EQ(backgrounds[1]->alpha(), 1.0);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
    view->didTransitionAnimated(false);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());

    view->willTransitionAnimated(true, SWUIAnimationFactory::factoryWithDuration(0.3));
    RunLoop::advance(0.2);
    EXPECT_EQ(backgrounds[0]->alpha(), 1.0) << "the current page's stays";
    EXPECT_EQ(backgrounds[1]->alpha(), 0.0);
    EXPECT_EQ(backgrounds[2]->alpha(), 0.0);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
    view->didTransitionAnimated(true);
    RunLoop::advance(0.4);
    for (const auto& background : backgrounds)
        EXPECT_EQ(background->alpha(), 1.0);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());

    // The page control shows the accessibility legibility settings.
    const auto settings = std::make_shared<const TKLegibilitySettings>(2, TKColor::whiteColor());
    view->setAccessibilityLegibilitySettings(settings);
    EXPECT_EQ(view->accessibilityLegibilitySettings(), settings);
    EXPECT_EQ(view->pageControl()->legibilitySettings(), settings);
}

// The standard home screen with its folder "Stuff" open after a tap on its icon.
class KSOpenFolderTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        const auto page = controller->rootIconListAtIndex(0);
        ASSERT_NE(page, nullptr);
        folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
        ASSERT_NE(folderIcon, nullptr);
        const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
        ASSERT_NE(iconView, nullptr);
        tap(iconView->convertPointToView(iconView->iconImageCenter(), nullptr));
        RunLoop::advance(kFolderZoomTime);
        ASSERT_TRUE(controller->hasOpenFolder());
        folderView = std::dynamic_pointer_cast<KSFloatyFolderView>(
            controller->openFolderController()->contentView());
        ASSERT_NE(folderView, nullptr);
    }

    static void tap(const Point& screenPoint) {
        const auto finger = TKEventInjector::sharedInstance()->touchDown(screenPoint);
        ASSERT_TRUE(finger.has_value());
        TKEventInjector::sharedInstance()->touchUp(*finger);
    }
    // The box on the screen.
    Rect screenBox() const { return folderView->convertRectToView(folderView->scalingViewFrame(), nullptr); }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSFolderIcon> folderIcon;
    std::shared_ptr<KSFloatyFolderView> folderView;
};

TEST_F(KSOpenFolderTests, ATappedFolderShowsItsIconsInItsBoxAndTheHomeButtonClosesIt) {
    ASSERT_NE(folderView->window(), nullptr);
    const Rect box = screenBox();
    ASSERT_EQ(box.size, KSFolderBackgroundView::folderBackgroundSize());
    EXPECT_EQ(folderView->titleTextField()->text(), "Stuff");
    EXPECT_LT(folderView->titleTextField()
                  ->convertRectToView(folderView->titleTextField()->bounds(), nullptr)
                  .maxY(),
              box.minY())
        << "the title stands above the box";
    for (const std::size_t app : {10u, 11u}) {
        const auto icon = controller->model()->leafIconForIdentifier(appID(app));
        const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_NE(view, nullptr) << app;
        EXPECT_EQ(view->window(), folderView->window()) << app;
        const Rect onScreen = view->convertRectToView(view->_frameForVisibleImage(), nullptr);
        EXPECT_TRUE(box.containsRect(onScreen)) << app << " lies in the box";
        EXPECT_EQ(view->transform(), AffineTransform()) << app << " is left at its place by the zoom";
        EXPECT_EQ(view->iconImageAlpha(), 1.0) << app;
        // The icon can be touched where it shows.
        const Point center = view->convertPointToView(view->iconImageCenter(), nullptr);
        auto hit = folderView->window()->hitTestWithEvent(center, nullptr);
        while (hit && hit != view)
            hit = hit->superview();
        EXPECT_EQ(hit, view) << app;
    }
    EXPECT_EQ(folderView->scalingView()->superview(), folderView) << "the zoom gave the box back";
    EXPECT_EQ(folderView->subviews().back(), folderView->titleTextField()) << "under the title";

    // The home pages do not scroll while the folder zooms back into its icon.
    const auto rootView = controller->_rootFolderController()->contentView();
    ASSERT_TRUE(rootView->scrollView()->isScrollEnabled());
    controller->handleHomeButtonTap();
    RunLoop::advance(0.05);
    EXPECT_FALSE(rootView->scrollView()->isScrollEnabled());
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_EQ(folderView->window(), nullptr);
    EXPECT_TRUE(rootView->scrollView()->isScrollEnabled());
    const auto folderIconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
    ASSERT_NE(folderIconView, nullptr);
    EXPECT_EQ(folderIconView->iconImageAlpha(), 1.0) << "the folder icon shows again";
}

TEST_F(KSOpenFolderTests, ATapOutsideTheBoxClosesTheFolderAndOneInsideItDoesNot) {
    const Rect box = screenBox();
    tap({box.midX(), box.maxY() - 4});
    RunLoop::advance(kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder()) << "inside the box";

    tap({box.midX(), box.maxY() + 40});
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
}

TEST_F(KSOpenFolderTests, WhileEditingATapAboveTheBoxOrOnTheTitleKeepsTheFolderOpen) {
    controller->setIsEditing(true);
    ASSERT_TRUE(folderView->isEditing());
    const Rect box = screenBox();
    const auto& title = folderView->titleTextField();
    const Rect titleOnScreen = title->convertRectToView(title->bounds(), nullptr);
    tap({titleOnScreen.midX(), titleOnScreen.midY()});
    tap({box.midX(), box.minY() - 20});
    RunLoop::advance(kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    // The tap on the title put the keyboard up over the foot of the screen;
    // ending the editing slides it away.
    title->resignFirstResponder();
    RunLoop::advance(1);
    tap({box.midX(), box.maxY() + 40});
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder()) << "below the box it still closes";
    controller->setIsEditing(false);
}

TEST_F(KSOpenFolderTests, ALongPressOnTheTitleBeginsEditing) {
    const auto& title = folderView->titleTextField();
    const Point center = title->convertPointToView({title->bounds().midX(), title->bounds().midY()}, nullptr);
    const auto finger = TKEventInjector::sharedInstance()->touchDown(center);
    ASSERT_TRUE(finger.has_value());
    RunLoop::advance(KSFloatyFolderView::kLongPressDuration + 0.1);
    TKEventInjector::sharedInstance()->touchUp(*finger);
    EXPECT_TRUE(controller->isEditing());
    EXPECT_TRUE(controller->hasOpenFolder());
    controller->setIsEditing(false);
}

TEST_F(KSOpenFolderTests, InEditingATapOnTheTitleRenamesTheFolderUntilTheReturnKey) {
    const auto& title = folderView->titleTextField();
    const auto titleCenter = [&] {
        return title->convertPointToView({title->bounds().midX(), title->bounds().midY()}, nullptr);
    };
    controller->setIsEditing(true);
    ASSERT_TRUE(title->showingEditUI());
    tap(titleCenter());
    ASSERT_TRUE(title->isEditing());
    EXPECT_TRUE(title->isFirstResponder());
    EXPECT_TRUE(controller->hasOpenFolder());
    title->setText("  Toys ");
    title->returnKeyPressed();
    EXPECT_FALSE(title->isEditing());
    EXPECT_EQ(folderIcon->folder()->displayName().value_or(""), "Toys");
    EXPECT_EQ(title->text(), "Toys");

    // Leaving editing mode ends a renaming and keeps what was typed.
    tap(titleCenter());
    ASSERT_TRUE(title->isEditing());
    title->setText("Games");
    controller->setIsEditing(false);
    EXPECT_FALSE(title->isEditing());
    EXPECT_FALSE(title->showingEditUI());
    EXPECT_EQ(folderIcon->folder()->displayName().value_or(""), "Games");
}

TEST_F(KSOpenFolderTests, AnOpenFolderHasTheBlurredBackdropBehindItUntilItCloses) {
    const auto& root = controller->_rootFolderController();
    const auto backdrop = root->backgroundView();
    ASSERT_NE(backdrop, nullptr);
    const auto& container = root->containerView();
    const auto open = root->innerFolderController();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(backdrop->superview(), container);
    EXPECT_EQ(container->backgroundView(), backdrop);
    const auto subviews = container->subviews();
    const auto below = std::find(subviews.begin(), subviews.end(), backdrop);
    ASSERT_NE(below, subviews.end());
    ASSERT_NE(below + 1, subviews.end());
    EXPECT_EQ(*(below + 1), open->containerView()) << "just below the open folder";
    EXPECT_EQ(backdrop->frame(), container->bounds());
    EXPECT_TRUE(backdrop->blurs());
    EXPECT_TRUE(backdrop->isExpanding());
    ASSERT_NE(backdrop->blurView(), nullptr);
    EXPECT_GT(backdrop->blurView()->blurRadius(), 0);
    // The real status bar hides; a drawn one lies under the blur.
    const auto fakeStatusBar = root->fakeStatusBar();
    ASSERT_NE(fakeStatusBar, nullptr);
    EXPECT_EQ(fakeStatusBar->superview(), container);
    EXPECT_EQ(*(std::find(subviews.begin(), subviews.end(), backdrop) - 1), fakeStatusBar)
        << "just below the backdrop";
    const auto manager = KSShellServices::current().statusBar().appStatusBarManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isStatusBarHidden());

    controller->handleHomeButtonTap();
    RunLoop::advance(kFolderZoomTime);
    ASSERT_FALSE(controller->hasOpenFolder());
    EXPECT_FALSE(backdrop->blurs());
    EXPECT_FALSE(backdrop->isExpanding());
    EXPECT_EQ(backdrop->superview(), nullptr);
    EXPECT_EQ(root->backgroundView(), nullptr);
    EXPECT_EQ(container->backgroundView(), nullptr);
    EXPECT_EQ(root->fakeStatusBar(), nullptr);
    EXPECT_EQ(fakeStatusBar->superview(), nullptr);
    EXPECT_FALSE(manager->isStatusBarHidden());
}

TEST_F(KSOpenFolderTests, TheDrawnStatusBarLeavesTheScreenInTheFrameItIsTakenAway) {
    const auto& root = controller->_rootFolderController();
    const auto fakeStatusBar = root->fakeStatusBar();
    ASSERT_NE(fakeStatusBar, nullptr);
    const std::uint64_t commits = TKLayerTransaction::commitCount();
    KSFolderControllerTestApi::removeFakeStatusBar(*root);
    EXPECT_EQ(fakeStatusBar->superview(), nullptr);
    EXPECT_GT(TKLayerTransaction::commitCount(), commits) << "drawn at once, not at the end of the turn";
}

TEST_F(KSOpenFolderTests, OverALightWallpaperTheTitleTurnsBlackWhileBackgroundContrastIsEnhanced) {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    folderView->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, TKColor::whiteColor()));
    const auto& title = folderView->titleTextField();
    ASSERT_NE(title->legibilitySettings(), nullptr);
    EXPECT_EQ(*title->legibilitySettings()->contentColor(), *TKColor::whiteColor());
    accessibility->setEnhanceBackgroundContrastEnabled(true);
    EXPECT_EQ(*title->legibilitySettings()->contentColor(), *TKColor::blackColor()) << "the change is heard";
    EXPECT_EQ(title->legibilitySettings()->style(), 2);
    accessibility->setEnhanceBackgroundContrastEnabled(false);
    EXPECT_EQ(*title->legibilitySettings()->contentColor(), *TKColor::whiteColor());
}

TEST_F(KSOpenFolderTests, PinchToCloseAddsAndRemovesThePinchRecognizer) {
    const auto settings = KSShellServices::current().settings().prototypeController()->rootSettings()->folderSettings();
    EXPECT_EQ(folderView->pinchGesture(), nullptr);
    settings->pinchToClose = true;
    folderView->settingsChangedValueForKey(settings, "pinchToClose");
    ASSERT_NE(folderView->pinchGesture(), nullptr);
    const auto recognizers = folderView->gestureRecognizers();
    EXPECT_NE(std::find(recognizers.begin(), recognizers.end(), folderView->pinchGesture()),
              recognizers.end());
    settings->pinchToClose = false;
    folderView->settingsChangedValueForKey(settings, "pinchToClose");
    EXPECT_EQ(folderView->pinchGesture(), nullptr);
    EXPECT_EQ(folderView->gestureRecognizers().size(), recognizers.size() - 1);
}

TEST(KSFolderTransitions, WithReduceMotionAFolderFadesInInsteadOfZoomingOutOfItsIcon) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto folderIcon =
        std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    for (const bool reduceMotion : {false, true}) {
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(reduceMotion);
        controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true,
                                                                            nullptr);
        const auto open = controller->_rootFolderController()->innerFolderController();
        ASSERT_NE(open, nullptr) << reduceMotion;
        // The zoom lends the open folder's box to the folder icon.
        EXPECT_EQ(open->contentView()->isScalingViewBorrowed(), !reduceMotion) << reduceMotion;
        // On screen: the fade starts the folder transparent, the zoom shows it whole in the icon.
        EXPECT_EQ(open->contentView()->layer()->presentationLayer()->opacity(), reduceMotion ? 0.0 : 1.0)
            << reduceMotion;
        RunLoop::advance(kFolderZoomTime);
        EXPECT_TRUE(controller->hasOpenFolder()) << reduceMotion;
        EXPECT_EQ(open->contentView()->alpha(), 1.0) << reduceMotion;
        EXPECT_FALSE(open->contentView()->isScalingViewBorrowed()) << reduceMotion;
        controller->handleHomeButtonTap();
        RunLoop::advance(kFolderZoomTime);
        EXPECT_FALSE(controller->hasOpenFolder()) << reduceMotion;
    }
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
}

TEST(KSFolderTransitions, WithReduceTransparencyTheHomePagesHideBehindAnOpenFolder) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto folderIcon =
        std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto& root = controller->_rootFolderController();
    for (const bool reduceTransparency : {false, true}) {
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(reduceTransparency);
        controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
        RunLoop::advance(kFolderZoomTime);
        ASSERT_TRUE(controller->hasOpenFolder()) << reduceTransparency;
        EXPECT_EQ(root->contentView()->alpha(), reduceTransparency ? 0.0 : 1.0) << reduceTransparency;
        const auto backdrop = root->backgroundView();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->blurView() == nullptr, reduceTransparency) << reduceTransparency;
        controller->handleHomeButtonTap();
        RunLoop::advance(kFolderZoomTime);
        EXPECT_FALSE(controller->hasOpenFolder()) << reduceTransparency;
        EXPECT_EQ(root->contentView()->alpha(), 1.0) << reduceTransparency;
    }
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
}

// The home button closes the folder: the zoom and the fades run on (a fifth
// of a second in it is still closing), and once the slowest of them, the
// outer fade, has ended, 0.45 s in, the close is over, so a tap on the folder
// then opens it.
TEST_F(KSOpenFolderTests, ATapOnTheFolderRightAfterItsCloseIsVisiblyDoneOpensIt) {
    controller->handleHomeButtonTap();
    RunLoop::advance(0.2);
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_TRUE(controller->hasAnimatingFolder());
    RunLoop::advance(0.3);
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_FALSE(controller->hasAnimatingFolder());
    const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
    ASSERT_NE(iconView, nullptr);
    EXPECT_EQ(iconView->iconImageAlpha(), 1.0);
    tap(iconView->convertPointToView(iconView->iconImageCenter(), nullptr));
    RunLoop::advance(kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
}

// A cross-fade tuned as a spring of its own (critically damped, settling in
// about 0.92 s, a hundredth from its end at 0.66 s) is waited for whole: the
// close is over when that spring has settled, not before.
TEST_F(KSOpenFolderTests, ACloseWhoseCrossfadeIsASpringOfItsOwnLastsUntilThatSpringSettles) {
    const auto close = KSShellServices::current()
                           .settings().prototypeController()
                           ->rootSettings()
                           ->rootAnimationSettings()
                           ->folderCloseSettings();
    KSIconAnimationSettings::setSpring(*close->crossfadeSettings(), 1, 100, 20);
    controller->handleHomeButtonTap();
    RunLoop::advance(0.75);
    EXPECT_TRUE(controller->hasAnimatingFolder()) << "the cross-fade's spring is still on its way";
    RunLoop::advance(0.3);
    EXPECT_FALSE(controller->hasAnimatingFolder());
    EXPECT_FALSE(controller->hasOpenFolder());
}

// A tap on the folder's icon while the folder closes reaches the icon, not
// the closing folder or its backdrop: the folder opens again once the close
// is done.
TEST_F(KSOpenFolderTests, ATapOnTheFolderIconWhileTheFolderClosesOpensItAgainAfterTheClose) {
    const Rect box = screenBox();
    tap({box.midX(), box.maxY() + 40});
    RunLoop::advance(0.2);
    ASSERT_TRUE(controller->hasAnimatingFolder()) << "still closing";
    const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
    ASSERT_NE(iconView, nullptr);
    const Point onIcon = iconView->convertPointToView(iconView->iconImageCenter(), nullptr);
    auto hit = iconView->window()->hitTestWithEvent(onIcon, nullptr);
    while (hit && hit != iconView)
        hit = hit->superview();
    EXPECT_EQ(hit, iconView);
    tap(onIcon);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_FALSE(controller->hasAnimatingFolder());
    EXPECT_EQ(controller->openFolderController()->folder(), folderIcon->folder());
}
