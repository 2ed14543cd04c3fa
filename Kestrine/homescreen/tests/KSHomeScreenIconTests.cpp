#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSScaleIconZoomAnimator.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "icons/tests/IconStateTestSupport.h"
#include "settings/KSCrossfadeZoomSettings.h"
#include "settings/KSScaleZoomSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace icontest;

namespace {

class MapDelegate final : public KSIconViewMapDelegate {
public:
    KSViewClass iconViewClassForIconLocation(const KSIcon&, KSIconLocation) override {
        return KSViewClass::of<KSIconView>();
    }
    KSIconLocation viewMapLocationForIcon(KSIconViewMap&, const KSIcon&) override { return KSIconLocation::HomeScreen; }
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) override { return 0; }
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap&) override { return nullptr; }
    void viewMapConfigureIconView(KSIconViewMap&, KSIconView&) override {}
};

class KSHomeScreenIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDevice(1, {320, 568}, 2);
        fixture = std::make_unique<ModelFixture>(std::make_shared<KSIconModelMemoryStore>(),
                                                 std::vector<std::string>{"a", "b", "c"});
        fixture->dataSource->defaultState = rootArchive(Value::array({strings({"a", "b", "c"})}));
        fixture->model->layout();
        map = KSIconViewMap::withIconModelScreenDelegateViewDelegate(fixture->model, TKScreen::mainScreen(), mapDelegate,
                                                                     nullptr);
        controller = KSFolderController::make(fixture->model->rootFolder(), TKInterfaceOrientation::Portrait, map);
        controller->view()->setFrame(Rect::make(0, 0, 320, 568));
        controller->contentView()->setFrame(Rect::make(0, 0, 320, 568));
        controller->view()->layoutIfNeeded();
    }

    std::shared_ptr<KSIcon> icon(const std::string& identifier) const {
        return fixture->model->leafIconForIdentifier(identifier);
    }

    std::unique_ptr<ModelFixture> fixture;
    std::shared_ptr<MapDelegate> mapDelegate = std::make_shared<MapDelegate>();
    std::shared_ptr<KSIconViewMap> map;
    std::shared_ptr<KSFolderController> controller;
};

// Where the target icon's image centre is, in the reference view.
Point targetImageCenter(KSScaleIconZoomAnimator& animator) {
    const auto target = animator.targetIconView();
    return target->convertPointToView(target->iconImageCenter(), animator.referenceView());
}

} // namespace

TEST_F(KSHomeScreenIconTest, TheTargetIconGrowsAboutTheOnePointThatCarriesItsCentreToTheFrameCentre) {
    const auto target = icon("a");
    ASSERT_NE(target, nullptr);
    auto animator = std::make_shared<KSScaleIconZoomAnimator>(controller, target);
    animator->setSettings(KSScaleZoomSettings::withDefaultValues());
    animator->prepare();
    ASSERT_NE(animator->targetIconView(), nullptr);
    EXPECT_EQ(animator->targetIconView()->superview(), animator->targetIconPositioningView());

    // The image fills the frame's width: the smaller of the two scales.
    const auto imageSize = animator->targetIconView()->iconImageVisibleSize();
    const double scale = std::min(320 / imageSize.width, 568 / imageSize.height);
    EXPECT_DOUBLE_EQ(animator->zoomScaleDimension().x, scale);
    EXPECT_DOUBLE_EQ(animator->zoomScaleDimension().y, scale);

    const auto reference = animator->referenceIconView();
    const auto start = reference->convertPointToView(reference->iconImageCenter(), animator->referenceView());
    const Point end{160, 284};
    const struct {
        double fraction;
        double scale;
        Point center;
    } frames[] = {
        {0.0, 1.0, start},
        {0.5, 1 + (scale - 1) / 2, {(start.x + end.x) / 2, (start.y + end.y) / 2}},
        {1.0, scale, end},
    };
    for (const auto& frame : frames) {
        animator->setFraction(frame.fraction);
        const auto transform = animator->targetIconPositioningView()->transform();
        EXPECT_NEAR(transform.a, frame.scale, 1e-9) << frame.fraction;
        EXPECT_NEAR(transform.d, frame.scale, 1e-9) << frame.fraction;
        const auto center = targetImageCenter(*animator);
        EXPECT_NEAR(center.x, frame.center.x, 1e-6) << frame.fraction;
        EXPECT_NEAR(center.y, frame.center.y, 1e-6) << frame.fraction;
    }

    animator->cleanup();
    EXPECT_EQ(animator->targetIconPositioningView(), nullptr);
    EXPECT_THROW(KSScaleIconZoomAnimator(controller, nullptr), InternalInconsistencyException);
}

// A zoom watches the page it animates: another icon leaving the page changes
// nothing, the zoom's own icon leaving it (or the model laying out again)
// abandons the zoom, whose caller hears NO.
TEST_F(KSHomeScreenIconTest, AZoomIsAbandonedWhenItsOwnIconLeavesThePageOrTheModelLaysOut) {
    const struct {
        const char* change;
        bool abandoned;
        const char* reason;
    } cases[] = {
        {"remove b", false, nullptr},
        {"remove a", true, "Critical node identifier removed: "},
        {"layout", true, "Icon model relayout"},
    };
    for (const auto& each : cases) {
        SetUp();
        auto animator = std::make_shared<KSScaleIconZoomAnimator>(controller, icon("a"));
        animator->setSettings(KSScaleZoomSettings::withDefaultValues());
        animator->prepare();
        animator->setFraction(0);
        std::vector<bool> completions;
        animator->animateToFraction(1, 0, [&](bool finished) { completions.push_back(finished); });
        const auto sink = LogCapture::begin();
        const auto page = fixture->model->rootFolder()->listAtIndex(0);
        if (std::string(each.change) == "layout") {
            fixture->model->layout();
        } else {
            page->removeIcon(icon(std::string(each.change).substr(7)).get());
        }
        EXPECT_EQ(animator->invalidated(), each.abandoned) << each.change;
        if (each.reason) {
            EXPECT_EQ(sink->recordsContaining(std::string("Invalidated icon zoom animation for reason: ") + each.reason).size(),
                      1u)
                << each.change;
        }
        LogCapture::end();
        RunLoop::advance(5);
        EXPECT_EQ(completions, std::vector<bool>{!each.abandoned}) << each.change;
        if (!each.abandoned) animator->cleanup();
    }
}

TEST_F(KSHomeScreenIconTest, TheCrossfadeZoomKeepsTheZoomedIconInsideTheApplicationFrame) {
    auto application = std::make_shared<TKView>(Rect::make(0, 0, 320, 568));
    application->setHidden(true);
    auto animator = std::make_shared<KSCrossfadeIconZoomAnimator>(controller, application, icon("a"));
    animator->setSettings(KSCrossfadeAppTransitionSettings::withDefaultValues());
    animator->setCrossfadeType(1);
    animator->prepare();
    EXPECT_FALSE(application->isHidden());
    ASSERT_NE(animator->targetIconView()->_crossfadeView(), nullptr);

    const auto imageSize = animator->targetIconView()->iconImageVisibleSize();
    const double scale = 320 / imageSize.width;
    EXPECT_DOUBLE_EQ(animator->zoomScale(), scale);
    // Where the zoom carries the icon's image centre (the crossfade lays the icon view out anew).
    const auto reference = animator->referenceIconView();
    const auto& positioning = animator->targetIconPositioningView();
    const auto imageCenter = reference->convertPointToView(reference->iconImageCenter(), positioning);
    animator->setFraction(1.0);
    // The icon of the top row is pulled down until the zoomed icon lies within the frame.
    const auto center = positioning->convertPointToView(imageCenter, animator->referenceView());
    EXPECT_NEAR(center.x, 160, 1e-6);
    EXPECT_NEAR(center.y, scale * imageSize.height / 2, 1e-6);

    std::vector<bool> completions;
    animator->setFraction(0.0);
    animator->animateToFraction(1.0, 0, [&](bool finished) { completions.push_back(finished); });
    RunLoop::advance(30.0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    animator->cleanup();
    EXPECT_EQ(animator->referenceIconView()->_crossfadeView(), nullptr);

    EXPECT_THROW(KSCrossfadeIconZoomAnimator(controller, nullptr, icon("a")), InternalInconsistencyException);
    EXPECT_THROW(KSCrossfadeIconZoomAnimator(controller, std::make_shared<TKView>(Rect::make(0, 0, 0, 100)), icon("a")),
                 InternalInconsistencyException);
}

namespace {

// The home screen's part for applications: the root shows its lists itself, a leaf icon gets a leaf controller.
class LeafNavigation : public KSTreeNodeViewControllerDelegate {
public:
    explicit LeafNavigation(std::shared_ptr<KSIconViewMap> map) : map(std::move(map)) {}

    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& asking,
                                                         const std::shared_ptr<KSTreeNode>& node) override {
        if (const auto leaf = std::dynamic_pointer_cast<KSLeafIcon>(node)) {
            leafController = std::make_shared<KSLeafIconViewController>(leaf, TKInterfaceOrientation::Portrait, map);
            return leafController;
        }
        return asking;
    }

    std::shared_ptr<KSIconViewMap> map;
    std::shared_ptr<KSLeafIconViewController> leafController;
};

} // namespace

TEST_F(KSHomeScreenIconTest, AnOpenApplicationHidesItsIconUntilItClosesAgain) {
    const auto leaf = std::dynamic_pointer_cast<KSLeafIcon>(icon("b"));
    ASSERT_NE(leaf, nullptr);
    auto navigation = std::make_shared<LeafNavigation>(map);
    auto root = std::make_shared<KSTreeNodeViewController>();
    root->setTreeNode(fixture->model->rootFolder());
    root->setDelegate(navigation);
    root->view()->setFrame(Rect::make(0, 0, 320, 568));
    const auto iconView = map->iconViewForIcon(leaf);

    std::vector<bool> completions;
    root->pushExpandedTreeNode(leaf, false, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(completions, std::vector<bool>{true});
    ASSERT_NE(navigation->leafController, nullptr);
    EXPECT_EQ(root->effectiveExpandedTreeNode(), leaf);
    EXPECT_EQ(root->expandedChildViewController(), navigation->leafController);
    EXPECT_EQ(iconView->iconImageAlpha(), 0.0);

    root->popExpandedTreeNode(false, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_EQ(iconView->iconImageAlpha(), 1.0);
}
