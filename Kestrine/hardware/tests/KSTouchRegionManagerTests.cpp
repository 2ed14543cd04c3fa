/*
 * Checks how KSTouchRegionManager turns display layouts into hit test regions and hands them to
 * the event server. The fixture feeds layouts straight into the manager's monitor callback, turns
 * the run loop so that the manager's queue does its work, then reads back the regions the server
 * holds and the number of requests in the history. Further tests publish layout elements through
 * real monitors, or boot a whole shell and launch an application.
 */
#include "base/KSShellServices.h"
#include "hardware/KSTouchRegionManager.h"

#include "applications/KSApplicationController.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "testsupport/KSTestShell.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSHitTestRegion.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutMonitor.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One scene of a made-up layout. In these tests role 1 is the primary application, role 2 the side
// application, and role 3 an element that gets no region.
struct Element {
    std::int64_t role;
    Rect frame;
};

// Builds a portrait layout with the elements in the order given, so that a test can check whether
// that order matters.
std::shared_ptr<const WKDisplayLayout> layout(const std::vector<Element>& elements,
                                              WKSDisplayType type = WKSDisplayType::Main) {
    std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> made;
    for (const Element& element : elements) {
        // The count so far makes the identifiers distinct: "element0", "element1" and so on.
        auto entity = std::make_shared<WKSDisplayLayoutElement>("element" + std::to_string(made.size()));
        entity->setLayoutRole(element.role);
        entity->setReferenceFrame(element.frame);
        made.push_back(std::move(entity));
    }
    return std::make_shared<WKDisplayLayout>(type, TKInterfaceOrientation::Portrait, std::nullopt,
                                             std::vector<std::string>{}, std::move(made));
}

// Picks out the part of each region that belongs to it alone, as fractions of the region's own
// rect, so (0, 0, 1, 1) means the whole scene.
std::vector<Rect> subRects(const std::vector<std::shared_ptr<const RWSHitTestRegion>>& regions) {
    std::vector<Rect> rects;
    for (const auto& region : regions) {
        rects.push_back(region->exclusiveTouchNormalizedSubRect());
    }
    return rects;
}

class KSTouchRegionManagerTests : public ::testing::Test {
protected:
    static std::vector<std::shared_ptr<const RWSHitTestRegion>> sent() {
        return RWSHIDEventServer::sharedInstance()->hitTestRegionsForDisplay(
            WKDisplayManager::sharedInstance()->mainDisplay()->identifier());
    }
    // Hands the manager a layout as its monitor would.
    void update(const std::vector<Element>& elements, WKSDisplayType type = WKSDisplayType::Main) {
        manager->layoutMonitorDidUpdateDisplayLayout(monitor, layout(elements, type));
    }
    // Without the run loop turn the regions would not be worked out yet, and a test would read the
    // earlier state.
    void handle(const std::vector<Element>& elements, WKSDisplayType type = WKSDisplayType::Main) {
        update(elements, type);
        RunLoop::runUntilIdle();
    }
    // Counts the requests in the whole history, so the expected numbers add up over the layouts a
    // test hands in.
    static std::size_t timesSent() {
        return RWSHistory::sharedInstance()->recordsForRequest("setHitTestRegions").size();
    }

    // Must stay declared before the manager: members are initialized in the order of declaration,
    // and the manager's initializer uses the monitor.
    std::shared_ptr<WKDisplayLayoutMonitor> monitor =
        WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main);
    std::shared_ptr<KSTouchRegionManager> manager = KSTouchRegionManager::withInterfaceDisplayLayoutMonitor(
        std::make_shared<KSRearwardServicesInterface>(), monitor);
};

TEST_F(KSTouchRegionManagerTests, TheGapBetweenSideBySideScenesBelongsToNeither) {
    // The side application on the left, given first or last alike.
    const Element side{2, Rect::make(0, 0, 500, 768)};
    const Element primary{1, Rect::make(510, 0, 514, 768)};
    // With a buffer of 40 the strips lie on the inner side of each facing edge: the left scene
    // ends at 500, giving 460 to 500, and the right one starts at 510, giving 510 to 550.
    const KSTouchRegionManager::RectSet strips = KSTouchRegionManager::calculateTouchRegionsFromSceneRects(
        {side.frame, primary.frame}, 40);
    EXPECT_EQ(strips, (KSTouchRegionManager::RectSet{Rect::make(460, 0, 40, 768), Rect::make(510, 0, 40, 768)}));

    for (const auto& elements : {std::vector<Element>{side, primary}, std::vector<Element>{primary, side}}) {
        handle(elements);
        const auto regions = sent();
        ASSERT_EQ(regions.size(), 2U);
        EXPECT_EQ(regions[0]->rect(), side.frame);
        // The left scene loses its last 40 of 500 points and keeps 460/500 of its width.
        EXPECT_EQ(regions[0]->exclusiveTouchNormalizedSubRect(), Rect::make(0, 0, 460.0 / 500, 1));
        EXPECT_EQ(regions[1]->rect(), primary.frame);
        // The right scene's own part starts 40 points in, at 40/514, and is 514 - 40 = 474 points
        // wide.
        EXPECT_EQ(regions[1]->exclusiveTouchNormalizedSubRect(), Rect::make(40.0 / 514, 0, 474.0 / 514, 1));
    }
    EXPECT_EQ(timesSent(), 1U) << "the same regions are sent once";
}

TEST_F(KSTouchRegionManagerTests, ScenesAboveOneAnotherShareTheirHorizontalEdge) {
    // The same sum on the vertical axis: the upper scene keeps 500 - 40 = 460 points, the lower
    // one starts 40 into its 514, and both keep their full width.
    handle({{1, Rect::make(0, 0, 768, 500)}, {2, Rect::make(0, 510, 768, 514)}});
    EXPECT_EQ(subRects(sent()),
              (std::vector<Rect>{Rect::make(0, 0, 1, 460.0 / 500), Rect::make(0, 40.0 / 514, 1, 474.0 / 514)}));
}

TEST_F(KSTouchRegionManagerTests, ALoneOrOverlappedPrimarySceneIsAllItsOwn) {
    const Rect full = Rect::make(0, 0, 1024, 768);
    handle({{1, full}});
    EXPECT_EQ(subRects(sent()), (std::vector<Rect>{Rect::make(0, 0, 1, 1)}));
    // A side application sliding over the primary one gets no region.
    handle({{1, full}, {2, Rect::make(704, 0, 320, 768)}, {3, Rect::make(0, 0, 300, 200)}});
    ASSERT_EQ(sent().size(), 1U);
    EXPECT_EQ(sent()[0]->rect(), full);
    // The second layout gave the same single region as the first, so nothing was sent again.
    EXPECT_EQ(timesSent(), 1U);

    // Another display's layout changes nothing; an empty one is sent after a full one.
    handle({}, WKSDisplayType::External);
    EXPECT_EQ(sent().size(), 1U);
    // An empty layout for the main display does count as a change, since otherwise the server
    // would keep the region of a scene that has gone.
    handle({});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(timesSent(), 2U);
}

TEST_F(KSTouchRegionManagerTests, LayoutsAreWorkedOutOnTheManagersQueueInTheirOrder) {
    // Both layouts are queued before the run loop turns. They give different regions, so two
    // requests are expected, and the last one must win.
    update({{1, Rect::make(0, 0, 500, 768)}, {2, Rect::make(510, 0, 514, 768)}});
    update({{1, Rect::make(0, 0, 1024, 768)}});
    EXPECT_EQ(timesSent(), 0U) << "not on the caller's turn";
    RunLoop::runUntilIdle();
    EXPECT_EQ(timesSent(), 2U);
    EXPECT_EQ(subRects(sent()), (std::vector<Rect>{Rect::make(0, 0, 1, 1)})) << "the later layout last";
}

TEST_F(KSTouchRegionManagerTests, TheBufferFollowsTheMultitaskingSetting) {
    // The setting has to be in place before the layout is handled, since the buffer goes into the
    // strips.
    KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings()->gapSwipeBuffer =
        20.0;
    EXPECT_EQ(KSTouchRegionManager::touchRegionBuffer(), 20.0);
    // The scenes touch at 500. With a buffer of 20 the left one keeps 0 to 480 and the right one
    // starts at 520, which is 20/500 of its own width.
    handle({{1, Rect::make(0, 0, 500, 768)}, {2, Rect::make(500, 0, 500, 768)}});
    EXPECT_EQ(subRects(sent()),
              (std::vector<Rect>{Rect::make(0, 0, 480.0 / 500, 1), Rect::make(20.0 / 500, 0, 480.0 / 500, 1)}));
}

TEST_F(KSTouchRegionManagerTests, ItFollowsTheMonitorItIsGivenAndNoOther) {
    EXPECT_EQ(manager->displayLayoutMonitor(), monitor);
    const auto primary = std::make_shared<WKDisplayLayoutElement>(
        WKSDisplayType::Main, "primary", WKSDisplayLayoutElementClass::forClass<WKSDisplayLayoutElement>());
    // Returns a builder that captures the width by value, because the outer parameter is gone by
    // the time the builder runs.
    const auto frame = [](double width) {
        return [width](WKSDisplayLayoutElement& element) {
            element.setLayoutRole(1);
            element.setReferenceFrame(Rect::make(0, 0, width, 768));
        };
    };
    primary->activateWithBuilder(frame(1024));
    RunLoop::runUntilIdle();
    ASSERT_EQ(sent().size(), 1U);
    EXPECT_EQ(sent()[0]->rect(), Rect::make(0, 0, 1024, 768));

    // Given another display's monitor, it no longer hears the main display's.
    const auto carMonitor = WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Car);
    manager->setDisplayLayoutMonitor(carMonitor);
    EXPECT_EQ(manager->displayLayoutMonitor(), carMonitor);
    // The main display's layout changes to a width of 600, but the manager now listens to the car
    // display, so the count stays at one.
    primary->updateWithBuilder(frame(600));
    RunLoop::runUntilIdle();
    EXPECT_EQ(timesSent(), 1U);

    // A monitor of its own for the main display: the layouts published from then on reach it.
    const auto ownMonitor = WKDisplayLayoutMonitor::monitorForDisplayType(WKSDisplayType::Main);
    manager->setDisplayLayoutMonitor(ownMonitor);
    // Setting the same monitor again must not disturb the observation: the next layout still leads
    // to one further request.
    manager->setDisplayLayoutMonitor(ownMonitor);
    EXPECT_EQ(manager->displayLayoutMonitor(), ownMonitor) << "once the queue has taken it";
    primary->updateWithBuilder(frame(800));
    RunLoop::runUntilIdle();
    EXPECT_EQ(timesSent(), 2U);
    EXPECT_EQ(sent()[0]->rect(), Rect::make(0, 0, 800, 768));
}

// Uses no fixture, because here the shell brings up its own manager and the regions come from an
// actual launch.
TEST(KSTouchRegionManagerShellTests, TheShellTellsTheEventServerWhereItsScenesLie) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const std::string display = WKDisplayManager::sharedInstance()->mainDisplay()->identifier();
    // The home screen has no scene of its own to hand touches to.
    EXPECT_TRUE(RWSHIDEventServer::sharedInstance()->hitTestRegionsForDisplay(display).empty());
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_TRUE(weatherly && KSTestLaunch(weatherly));
    // Gives the launch time to finish, so that the application's scene is part of the layout
    // before the regions are read.
    RunLoop::advance(10);
    const auto regions = RWSHIDEventServer::sharedInstance()->hitTestRegionsForDisplay(display);
    ASSERT_EQ(regions.size(), 1U);
    EXPECT_EQ(regions[0]->exclusiveTouchNormalizedSubRect(), Rect::make(0, 0, 1, 1));
}

} // namespace
