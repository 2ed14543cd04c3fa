/*
 * Checks the home screen's zoom animators by preparing them on a laid-out screen, moving them to
 * chosen fractions and reading back transforms, depths and alphas. The base fixture supplies the
 * page of icons; the folder fixture builds on it by putting an open folder inside the root's
 * container. An animator gets its settings before it is moved, and its cleanup has to return the
 * views it borrowed. Animated cases run on a run loop that the test advances by hand, so they can
 * stop a zoom halfway and look at the presentation layer.
 */
#include "animations/KSZoomableView.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSCenterIconZoomAnimator.h"
#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSFolderIconZoomAnimator.h"
#include "testsupport/KSTestShell.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderBackgroundView.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "settings/KSCenterZoomSettings.h"
#include "settings/KSCrossfadeZoomSettings.h"
#include "settings/KSFolderZoomSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "homescreen/KSCenterIconZoomAnimatorTestApi.h"
#include "homescreen/KSInnerFolderIconZoomAnimatorTestApi.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using hometest::appID;

namespace {

// The animation on `layer` that animates `keyPath`, under whatever key (an
// additive one has a key of its own); the first when there are several.
std::shared_ptr<const TKAnimation> animationOfKeyPath(const TKLayer& layer, const std::string& keyPath) {
    for (const std::string& key : layer.animationKeys()) {
        const auto animation = layer.animationForKey(key);
        // One animation may report several key paths, so the path is searched for in the list
        // instead of being compared with a single name.
        const auto paths = animation->animatedKeyPaths();
        if (std::find(paths.begin(), paths.end(), keyPath) != paths.end()) {
            return animation;
        }
    }
    // Null lets a caller assert that the animation exists before reading its begin time.
    return nullptr;
}

// The standard home screen: the first page's icons (apps 2 to 9, then the
// folder holding apps 10 and 11) zoom about the grid's centre.
class KSHomeScreenZoomTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // The fatal assertions end the setup early, and GoogleTest then skips the test body, so the
    // tests use these pointers without checking them again.
    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        root = controller->_rootFolderController();
        ASSERT_NE(root, nullptr);
        page = root->currentIconListView();
        ASSERT_NE(page, nullptr);
        // Eight leaf icons and the folder make nine, which four columns lay out as rows of four,
        // four and one. The centre column and the hop counts below rest on this layout.
        ASSERT_EQ(page->icons().size(), 9u);
        ASSERT_EQ(page->iconColumnsForCurrentOrientation(), 4u);
    }

    std::shared_ptr<KSIcon> icon(std::size_t app) const {
        return controller->model()->leafIconForIdentifier(appID(app));
    }
    std::shared_ptr<KSIconView> viewOf(const std::shared_ptr<KSIcon>& entry) const {
        return controller->homescreenIconViewMap()->mappedIconViewForIcon(entry);
    }
    // Changes just the centre row and leaves the other defaults. Rows count from 1, so 2.5 lies
    // between the second and third rows.
    std::shared_ptr<KSCenterZoomSettings> centerSettings(double centerRowCoordinate) const {
        auto settings = KSCenterZoomSettings::withDefaultValues();
        settings->centerRowCoordinate = centerRowCoordinate;
        return settings;
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderController> root;
    std::shared_ptr<KSIconListView> page;
};

} // namespace

// Prepares the zoom twice on the same page, once with a centre row inside the grid and once with
// one beyond it. The second must be pulled back to one less than the number of rows.
TEST_F(KSHomeScreenZoomTests, TheCentreZoomFindsTheGridCentreAndLiftsThePageIconsIntoItsPerspective) {
    const double rows = static_cast<double>(page->iconRowsForCurrentOrientation());
    const struct {
        double coordinate;
        double row;
    } cases[] = {{2.5, 2.5}, {rows + 3, rows - 1}};
    for (const auto& c : cases) {
        auto animator = std::make_shared<KSCenterIconZoomAnimator>(root);
        animator->setSettings(centerSettings(c.coordinate));
        animator->prepare();
        EXPECT_EQ(animator->centerRow(), c.row) << c.coordinate;
        EXPECT_EQ(animator->centerCol(), 2.5) << "four columns";
        // With columns 1 to 4 the centre is 2.5, so the expected camera stands midway between the
        // icons of columns 2 and 3. Only x is compared, which is why y can stay 0.
        const Point between = {
            (page->centerForIconCoordinate({1, 2}).x + page->centerForIconCoordinate({1, 3}).x) / 2, 0};
        EXPECT_NEAR(animator->cameraPosition().x, page->convertPointToView(between, animator->zoomView()).x,
                    1e-9);

        const auto zoom = animator->zoomView();
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->superview(), page);
        // An m34 of -1/300 puts the viewer 300 points in front of the layer: a sublayer at depth z
        // appears 300 / (300 - z) times its size.
        EXPECT_NEAR(zoom->layer()->sublayerTransform().m34, -1.0 / 300, 1e-12);
        // The anchor is the camera's x as a share of the width, so the perspective converges on
        // the camera and not on the middle of the view.
        EXPECT_NEAR(zoom->layer()->anchorPoint().x, animator->cameraPosition().x / zoom->bounds().width(),
                    1e-9);
        EXPECT_EQ(zoom->frame(), page->bounds()) << "anchored without moving";
        EXPECT_EQ(viewOf(icon(2))->superview(), zoom);
        EXPECT_EQ(viewOf(icon(0))->superview(), root->dockListView()) << "the dock's icons stay";
        // The next case builds a new animator on the same page, so the icons must be back in the
        // list before it starts.
        animator->cleanup();
        EXPECT_EQ(viewOf(icon(2))->superview(), page) << "laid out again in the page";
        EXPECT_EQ(zoom->superview(), nullptr);
    }
}

// Steps one prepared animator through three fractions, then checks that cleanup undoes the depth
// of the icons and the shift of the dock.
TEST_F(KSHomeScreenZoomTests, TheCentreZoomsFramesRaiseTheIconsSlideTheDockAndFadeAnOpenFolder) {
    auto animator = std::make_shared<KSCenterIconZoomAnimator>(root);
    animator->setSettings(centerSettings(2.5));
    animator->prepare();
    const auto dock = root->rootFolderView()->dockView();
    const auto& pageControl = root->contentView()->pageControl();
    // The distance from the top of the page control to the bottom of the scaling view. Moving both
    // the dock and the page control by it carries them out together.
    const double dockTravel =
        root->contentView()->scalingView()->bounds().maxY() - pageControl->frame().minY();
    ASSERT_GT(dockTravel, 0);
    for (const double fraction : {0.0, 0.5, 1.0}) {
        animator->setFraction(fraction);
        // Depth grows linearly: 0, 148.125, then 296.25. Under the perspective of 1/300 the last
        // step magnifies an icon 300 / (300 - 296.25) = 80 times, while a depth of 300 would reach
        // the viewer's plane.
        EXPECT_DOUBLE_EQ(viewOf(icon(5))->layer()->zPosition(), fraction * 296.25) << fraction;
        EXPECT_DOUBLE_EQ(viewOf(icon(0))->layer()->zPosition(), 0) << "dock icons keep their depth";
        EXPECT_NEAR(dock->transform().ty, dockTravel * fraction, 1e-9) << fraction;
        EXPECT_NEAR(pageControl->transform().ty, dockTravel * fraction, 1e-9) << fraction;
        EXPECT_EQ(viewOf(icon(5))->iconLabelAlpha(), 1.0) << "labels stay";
    }
    animator->cleanup();
    EXPECT_EQ(viewOf(icon(5))->layer()->zPosition(), 0);
    EXPECT_EQ(dock->transform(), AffineTransform()) << "the dock comes back";
    // Cleanup must also withdraw the animator's hold on the dock: a fraction of 1 set directly
    // afterwards leaves the transform at identity.
    root->setDockOffscreenFraction(1);
    EXPECT_EQ(dock->transform(), AffineTransform()) << "without a reason the fraction is ignored";
}

// Reads the mass of the spring chosen for a single icon, without running any animation, to pin
// down how distance from the centre changes it.
TEST_F(KSHomeScreenZoomTests, AnIconsSpringGetsHeavierWithEachHopUntilTheIncrementRunsOut) {
    // Icon slots: index 0 is row 1 column 1, index 1 row 1 column 2.
    const struct {
        double coordinate;
        std::int64_t effect;
        double increment;
        std::size_t app;
        double mass;
    } cases[] = {
        {2.5, 1, 2, 3, 4},     // one hop
        {2.5, 1, 2, 2, 5},     // two hops
        {4.5, 1, 2, 3, 5},     // three hops: the increment reached 0
        {2.5, -1, 50, 2, 0.1}, // never lighter than 0.1
        {2.5, 0, 2, 2, 2},     // no distance effect
    };
    // The central mass is 2, as the case without distance effect shows. From centre row 2.5, app 3
    // is one row out: 2 + 2 = 4. App 2 is also one column out: 2 + 2 + 1 = 5. From row 4.5, app 3
    // is three rows out: 2 + 2 + 1 + 0 = 5. A negative effect subtracts: 2 - 50 - 49 is held at
    // 0.1.
    for (const auto& c : cases) {
        auto settings = centerSettings(c.coordinate);
        settings->distanceEffect = c.effect;
        settings->firstHopIncrement = c.increment;
        // Every further hop adds one less than the hop before it, so an increment of 2 gives steps
        // of 2, 1 and 0.
        settings->hopIncrementAcceleration = -1.0;
        auto animator = std::make_shared<KSCenterIconZoomAnimator>(root);
        animator->setSettings(settings);
        animator->prepare();
        EXPECT_DOUBLE_EQ(
            KSCenterIconZoomAnimatorTestApi::animationSettingsForIcon(*animator, icon(c.app))->mass(), c.mass)
            << c.coordinate << " app " << c.app << " effect " << c.effect;
        // An icon off the page has no coordinate: the central spring unchanged.
        EXPECT_EQ(KSCenterIconZoomAnimatorTestApi::animationSettingsForIcon(*animator, icon(12)),
                  settings->centralAnimationSettings());
        animator->cleanup();
    }
}

// Follows the application's depth, -29700 * (1 - fraction), and its alpha, which equals the
// fraction. Seen from 300 points away, the starting depth shrinks it to 300 / 30000 = 0.01 of its
// size.
TEST_F(KSHomeScreenZoomTests, TheApplicationComesFromFarAwayToItsFrame) {
    auto application = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    auto animator = std::make_shared<KSCenterAppIconZoomAnimator>(root, application);
    animator->setSettings(KSCenterAppZoomSettings::withDefaultValues());
    // The constructor already moves the application into the animator's own view; the zoom view
    // around that is looked at after prepare.
    EXPECT_EQ(application->superview(), animator->appView());
    animator->prepare();
    ASSERT_NE(animator->appZoomView(), nullptr);
    EXPECT_EQ(animator->appZoomView()->superview(), root->contentView());
    const auto& app = animator->appView();
    const struct {
        double fraction;
        double depth;
    } frames[] = {{0, -29700}, {0.5, -14850}, {1, 0}};
    for (const auto& frame : frames) {
        animator->setFraction(frame.fraction);
        EXPECT_NEAR(app->layer()->zPosition(), frame.depth, 1e-6) << frame.fraction;
        EXPECT_DOUBLE_EQ(app->alpha(), frame.fraction) << frame.fraction;
    }
    // At the end it stands on its frame.
    const Rect onReference = app->convertRectToView(app->bounds(), root->contentView());
    EXPECT_NEAR(onReference.midX(), 187.5, 1e-6);
    EXPECT_NEAR(onReference.midY(), 333.5, 1e-6);
    animator->hintToFraction(0.5);
    // The hint scales the zoom view between 0.01 and 1, so one half gives 0.505. It does not go
    // through the depth checked above.
    EXPECT_NEAR(animator->appZoomView()->transform().a, 0.01 + 0.99 * 0.5, 1e-12);
    animator->cleanup();
    EXPECT_EQ(app->superview(), nullptr);
    EXPECT_EQ(animator->appZoomView(), nullptr);
}

// Starts an opening, reverses it partway and compares what is on screen just before and just after
// the reversal.
TEST_F(KSHomeScreenZoomTests, AnApplicationZoomTurnedRoundGoesOnFromWhereItIs) {
    auto application = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    auto animator = std::make_shared<KSCenterAppIconZoomAnimator>(root, application);
    animator->setSettings(KSCenterAppZoomSettings::withDefaultValues());
    animator->prepare();
    animator->setFraction(0);
    const auto& app = animator->appView();
    // Each completion appends its flag, so a callback that ran twice would show up as well as one
    // with the wrong result.
    std::vector<bool> opened;
    std::vector<bool> closed;
    animator->animateToFraction(1, 0, [&](bool finished) { opened.push_back(finished); });
    // The first call lets the pending animations start without moving time; the second brings them
    // partway. The two assertions below make sure the depth is strictly between its ends, or the
    // comparison after the reversal would prove little.
    RunLoop::runUntilIdle();
    RunLoop::advance(0.15);
    const auto shownBefore = app->layer()->presentationLayer();
    ASSERT_GT(shownBefore->zPosition(), -29700);
    ASSERT_LT(shownBefore->zPosition(), 0);
    animator->animateToFraction(0, 0, [&](bool finished) { closed.push_back(finished); });
    RunLoop::runUntilIdle();
    // The depth and the fade turn round where they are, with no jump to the
    // end they were heading for: the first zoom's animations go on beneath
    // the new ones rather than being cut off.
    const auto shownAfter = app->layer()->presentationLayer();
    EXPECT_NEAR(shownAfter->zPosition(), shownBefore->zPosition(), 1e-6);
    EXPECT_NEAR(shownAfter->opacity(), shownBefore->opacity(), 1e-6);
    const auto keys = app->layer()->animationKeys();
    // Additive animations have keys of their own, so the opening and the closing depth both remain
    // on the layer. A replacement under one key would leave a count of 1 and make the view jump.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                            [&](const std::string& key) { return key.starts_with("zPosition"); }),
              2);
    EXPECT_TRUE(opened.empty());
    RunLoop::advance(hometest::kFolderZoomTime);
    // The page icons' depth is not additive: turned round, it was cut off.
    EXPECT_EQ(opened, std::vector<bool>{false});
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_NEAR(app->layer()->presentationLayer()->zPosition(), -29700, 1e-6);
    EXPECT_EQ(app->layer()->presentationLayer()->opacity(), 0);
    animator->cleanup();
}

// The sign of the head start decides who waits: at -0.1 the application starts 0.1 late, and at
// 0.15 the icons start 0.15 late. The expected lag is therefore the head start negated.
TEST_F(KSHomeScreenZoomTests, TheHeadStartHoldsBackTheIconsOrTheApplication) {
    // How much later the application starts than the icons.
    const struct {
        double headStart;
        double applicationLag;
    } cases[] = {{-0.1, 0.1}, {0.15, -0.15}};
    for (const auto& c : cases) {
        auto settings = KSCenterAppZoomSettings::withDefaultValues();
        settings->appHeadStart = c.headStart;
        auto application = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
        auto animator = std::make_shared<KSCenterAppIconZoomAnimator>(root, application);
        animator->setSettings(settings);
        animator->prepare();
        animator->setFraction(0);
        bool finished = false;
        animator->animateToFraction(1, 0, [&finished](bool done) { finished = done; });
        const auto iconDepth = animationOfKeyPath(*viewOf(icon(5))->layer(), "zPosition");
        const auto appDepth = animationOfKeyPath(*animator->appView()->layer(), "zPosition");
        ASSERT_NE(iconDepth, nullptr);
        ASSERT_NE(appDepth, nullptr);
        // A delayed animation begins at a media time to come; one without delay at once.
        const double now = Clock::current().mediaTime();
        const auto delayOf = [now](const TKAnimation& animation) {
            return animation.beginTime() > now ? animation.beginTime() - now : 0.0;
        };
        EXPECT_NEAR(delayOf(*appDepth) - delayOf(*iconDepth), c.applicationLag, 1e-6) << c.headStart;
        RunLoop::advance(hometest::kFolderZoomTime);
        EXPECT_TRUE(finished) << "every animation ended";
        animator->cleanup();
    }
}

namespace {

// The folder of the standard home screen as it opens: its controller's
// container inside the root's, as the navigation puts it.
class KSFolderZoomTests : public KSHomeScreenZoomTests {
protected:
    // Builds the animator last, from a folder that is already open, linked into the root's
    // container and prepared, so each test starts just before the zoom.
    void SetUp() override {
        KSHomeScreenZoomTests::SetUp();
        // The folder is the last icon on the page; any other kind of icon makes the cast null and
        // stops the setup.
        folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
        ASSERT_NE(folderIcon, nullptr);
        inner = KSFolderController::make(folderIcon->folder(), TKInterfaceOrientation::Portrait,
                                         controller->homescreenIconViewMap());
        inner->setOpen(true);
        root->containerView()->setChildFolderContainerView(inner->containerView());
        inner->prepareToOpen();
        folderView = std::dynamic_pointer_cast<KSFloatyFolderView>(inner->contentView());
        ASSERT_NE(folderView, nullptr);
        animator = std::make_shared<KSFolderIconZoomAnimator>(root, inner, folderIcon);
        animator->setSettings(KSFolderZoomSettings::withDefaultValues());
    }
    // Unlinks the folder's container from the root's before the fixture's members go. GoogleTest
    // runs this even after a failed setup, when root may still be null.
    void TearDown() override {
        if (root)
            root->containerView()->setChildFolderContainerView(nullptr);
    }

    std::shared_ptr<KSFolderIcon> folderIcon;
    std::shared_ptr<KSFolderController> inner;
    std::shared_ptr<KSFloatyFolderView> folderView;
    std::shared_ptr<KSFolderIconZoomAnimator> animator;
};

} // namespace

// Follows the two halves of the zoom at the same fractions: the outer one enlarges the folder icon
// to the size of the box, and the inner one moves the folder's icons between the miniature grid
// and their own places.
TEST_F(KSFolderZoomTests, TheFolderIconGrowsIntoTheBoxAsTheFoldersIconsLeaveTheMiniatureGrid) {
    animator->prepare();
    const auto target = animator->targetFolderIconView();
    ASSERT_NE(target, nullptr) << "folder icons have folder icon views";
    const Size iconSize = target->iconImageVisibleSize();
    const Rect box = folderView->scalingViewFrame();
    EXPECT_DOUBLE_EQ(animator->zoomScaleDimension().x, box.width() / iconSize.width);
    EXPECT_DOUBLE_EQ(animator->zoomScaleDimension().y, box.height() / iconSize.height);
    EXPECT_EQ(folderView->scalingView()->superview(), target) << "the box is borrowed into the icon";
    EXPECT_EQ(animator->targetIconPositioningView()->superview(), inner->view());
    EXPECT_EQ(inner->view()->subviews().front(), animator->targetIconPositioningView())
        << "behind the folder";

    // App 10 is the folder's first icon, so its closed position is compared with the miniature at
    // index 0.
    const auto inside = controller->model()->leafIconForIdentifier(appID(10));
    const auto insideView = viewOf(inside);
    ASSERT_NE(insideView, nullptr);
    Point offset;
    Point scale;
    KSInnerFolderIconZoomAnimatorTestApi::calculateZoomedOffsetScaleForIconWithView(
        *animator->innerZoomAnimator(), offset, scale, inside, insideView);
    EXPECT_DOUBLE_EQ(scale.y, scale.x) << "a square box: the icons inside scale uniformly";
    const Rect mini = target->visibleImageRelativeFrameForMiniIconAtIndex(0);
    // The box is shrunk to the icon while closed, so the scale inside it has to make up for that.
    // If the box is 5 times the icon and a miniature is 12 points wide, a 60-point icon needs 12 *
    // 5 / 60 = 1 inside the box to appear 12 points wide.
    EXPECT_NEAR(scale.x,
                mini.width() * animator->zoomScaleDimension().x / insideView->iconImageVisibleSize().width,
                1e-9);

    const auto background = folderView->scrollClipView()->backgroundView();
    const auto& title = folderView->titleTextField();
    const struct { double fraction; } frames[] = {{0}, {0.5}, {1}};
    for (const auto& frame : frames) {
        const double x = frame.fraction;
        animator->setFraction(x);
        const auto positioning = animator->targetIconPositioningView()->transform();
        // The scale runs from 1, the icon's own size, to the full ratio, separately for each axis;
        // a ratio of 5 gives 3 at the halfway step.
        EXPECT_NEAR(positioning.a, 1 + (animator->zoomScaleDimension().x - 1) * x, 1e-9) << x;
        EXPECT_NEAR(positioning.d, 1 + (animator->zoomScaleDimension().y - 1) * x, 1e-9) << x;
        EXPECT_DOUBLE_EQ(target->iconImageAlpha(), 1 - x) << x;
        EXPECT_DOUBLE_EQ(background->alpha(), x) << x;
        // The inner fraction is 1 - x: the folder's icons sit on the miniature grid when closed.
        const double innerFraction = 1 - x;
        const auto transform = insideView->transform();
        EXPECT_NEAR(transform.a, 1 + (scale.x - 1) * innerFraction, 1e-9) << x;
        EXPECT_NEAR(transform.tx, offset.x * innerFraction, 1e-9) << x;
        EXPECT_NEAR(transform.ty, offset.y * innerFraction, 1e-9) << x;
        EXPECT_DOUBLE_EQ(title->alpha(), x) << x;
        EXPECT_DOUBLE_EQ(folderView->pageControl()->alpha(), x) << x;
    }

    animator->cleanup();
    // The box was reparented into the icon by prepare, so cleanup must return it to the folder
    // view and clear both its transform and those of the icons inside.
    EXPECT_EQ(folderView->scalingView()->superview(), folderView) << "the box is given back";
    EXPECT_EQ(folderView->scalingView()->transform(), AffineTransform());
    EXPECT_EQ(insideView->transform(), AffineTransform());
    EXPECT_EQ(insideView->_crossfadeView(), nullptr);
    EXPECT_EQ(animator->innerZoomAnimator(), nullptr);
}

// Several animations run under one call, so the completion is counted as well as its flag kept: it
// must wait for the last of them and run a single time.
TEST_F(KSFolderZoomTests, TheOpeningCompletesOnceWhenTheZoomTheCrossfadeAndTheFoldersIconsHaveEnded) {
    animator->prepare();
    animator->setFraction(0);
    int completions = 0;
    bool finished = false;
    animator->animateToFraction(1, 0, [&](bool done) {
        ++completions;
        finished = done;
    });
    RunLoop::advance(0.05);
    EXPECT_EQ(completions, 0);
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    const auto insideView = viewOf(controller->model()->leafIconForIdentifier(appID(11)));
    ASSERT_NE(insideView, nullptr);
    EXPECT_NEAR(insideView->transform().a, 1, 1e-9) << "at its own place";
    animator->cleanup();
}

// Here the alphas fall as the fraction rises, the reverse of the folder's own opening: at 0.25 the
// box, title and page control are at 0.75.
TEST_F(KSFolderZoomTests, AnApplicationOpeningFromAnOpenFolderFadesTheFoldersBoxAndTitleAsItsIconGrows) {
    inner->contentView()->layoutIfNeeded();
    const auto inside = controller->model()->leafIconForIdentifier(appID(10));
    auto application = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    auto opening = std::make_shared<KSCrossfadeIconZoomAnimator>(inner, application, inside);
    opening->setSettings(KSCrossfadeAppTransitionSettings::withDefaultValues());
    opening->setCrossfadeType(1);
    opening->prepare();
    const auto background = folderView->scrollClipView()->backgroundView();
    const auto& title = folderView->titleTextField();
    for (const double x : {0.0, 0.25, 1.0}) {
        opening->setFraction(x);
        EXPECT_DOUBLE_EQ(background->alpha(), 1 - x) << x;
        EXPECT_DOUBLE_EQ(title->alpha(), 1 - x) << x;
        EXPECT_DOUBLE_EQ(folderView->pageControl()->alpha(), 1 - x) << x;
    }

    // Animated, the fade runs on its own curve and lands with the zoom.
    bool finished = false;
    // The loop left the fraction at 1, so this animates the way back and the faded parts must
    // return to full alpha.
    opening->animateToFraction(0, 0, [&](bool done) { finished = done; });
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(background->alpha(), 1);
    EXPECT_DOUBLE_EQ(title->alpha(), 1);
    opening->cleanup();
}

// Checks the order of reports for both directions: the zoom finishes the activation step in
// progress, then starts and finishes its own span.
TEST_F(KSFolderZoomTests, TheApplicationPerformanceTestsMeasureTheZoomAsTheirAnimationSpan) {
    using Kind = TKApplicationPerformanceTests::ReportKind;
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    const struct {
        const char* test;
        double target;
        const char* finishedFirst;
        const char* span;
    } cases[] = {
        {"AppOpen", 1, "workspaceActivate", "AppOpenAnimation"},
        {"AppClose", 0, "workspaceDeactivate", "AppCloseAnimation"},
    };
    for (const auto& c : cases) {
        const auto inside = controller->model()->leafIconForIdentifier(appID(10));
        auto zoom = std::make_shared<KSCrossfadeIconZoomAnimator>(
            inner, std::make_shared<TKView>(Rect::make(0, 0, 375, 667)), inside);
        zoom->setSettings(KSCrossfadeAppTransitionSettings::withDefaultValues());
        // Starts at the opposite end from the target: 0 for opening and 1 for closing.
        zoom->setFraction(1 - c.target);
        tests->startedTest(c.test);
        tests->startedSubTestForTest(c.finishedFirst, c.test);
        // The reports pile up in a shared instance, so the index taken here separates those of the
        // zoom from earlier ones, including the two starts just above.
        const std::size_t before = tests->reports().size();
        zoom->animateToFraction(c.target, 0, nullptr);
        RunLoop::advance(hometest::kFolderZoomTime);
        std::vector<std::pair<Kind, std::string>> seen;
        for (std::size_t i = before; i < tests->reports().size(); ++i) {
            seen.emplace_back(tests->reports()[i].kind, tests->reports()[i].subTest);
        }
        EXPECT_EQ(seen, (std::vector<std::pair<Kind, std::string>>{{Kind::FinishedSubTest, c.finishedFirst},
                                                                   {Kind::StartedSubTest, c.span},
                                                                   {Kind::FinishedSubTest, c.span}}))
            << c.test << ": the test itself goes on past the zoom";
        EXPECT_TRUE(tests->isRunningTest(c.test));
        // The zoom leaves the test running, so it is ended here to keep it from carrying over into
        // the next case through the shared instance.
        tests->finishedTest(c.test);
        zoom->cleanup();
    }
}
