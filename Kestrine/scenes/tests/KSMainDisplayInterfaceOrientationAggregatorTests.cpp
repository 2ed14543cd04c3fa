/*
 * Checks which window decides the interface orientation and how the aggregator reports itself. The
 * first test passes hand-made lists straight to the selection rule; the second lets an aggregator
 * collect its sources from the windows that exist; the third reads its description through the
 * state capture. Each test installs the scene test device before it makes a window.
 */
#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"
#include "scenes/KSMainDisplayInterfaceOrientationAggregatorTestApi.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "base/KSWindow.h"

#include "sillwork/SWStateCapture.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

namespace {

// A root view controller is what makes a window count as active here; without one it is still a
// source, but ranks as inactive. Level and controller are set before the window is shown, so it
// appears fully configured.
std::shared_ptr<KSWindow> windowAt(double level, bool active, bool shown = true) {
    auto window = KSWindow::withScreenDebugName(nullptr, "Level " + std::to_string(level));
    window->setWindowLevel(level);
    if (active) window->setRootViewController(std::make_shared<TKViewController>());
    window->setHidden(!shown);
    return window;
}

} // namespace

TEST(KSMainDisplayInterfaceOrientationAggregator, TheHighestActiveSourceAtOrBelowALevel) {
    WKSceneTesting::installSceneTestDevice();
    KSMainDisplayInterfaceOrientationAggregator::Sources none;
    EXPECT_EQ(KSMainDisplayInterfaceOrientationAggregatorTestApi::highestSourceAtOrBelowAmongSources(3, none),
              nullptr);

    const auto one = windowAt(1, true);
    const auto two = windowAt(2, true);
    const auto five = windowAt(5, true);
    // Given out of order on purpose. With the limit 3, level 5 is out of reach, and of the
    // remaining 1 and 2 the higher wins.
    KSMainDisplayInterfaceOrientationAggregator::Sources sources{five, one, two};
    EXPECT_EQ(
        KSMainDisplayInterfaceOrientationAggregatorTestApi::highestSourceAtOrBelowAmongSources(3, sources),
        two);
    // The list is sorted in the caller's own container, so nobody may rely on its order after the
    // call.
    EXPECT_EQ(sources, (KSMainDisplayInterfaceOrientationAggregator::Sources{one, two, five})) << "sorted in place";

    const auto inactiveLow = windowAt(4, false);
    const auto inactiveHigh = windowAt(6, false);
    // Neither window has a controller and both lie above the limit 1, so none qualifies. The
    // fallback is then the lowest level, 4, and not null; null is the answer for an empty list.
    KSMainDisplayInterfaceOrientationAggregator::Sources inactive{inactiveHigh, inactiveLow};
    EXPECT_EQ(
        KSMainDisplayInterfaceOrientationAggregatorTestApi::highestSourceAtOrBelowAmongSources(1, inactive),
        inactiveLow)
        << "with no source that qualifies, the lowest one, even above the limit";
}

TEST(KSMainDisplayInterfaceOrientationAggregator, SourcesAreTheVisibleShellWindowsLowestFirst) {
    WKSceneTesting::installSceneTestDevice();
    const auto high = windowAt(30, true);
    const auto hidden = windowAt(20, true, false);
    const auto low = windowAt(10, false);
    // Visible and at level 15, between the two expected windows, so nothing but its class can keep
    // it out of the sources.
    const auto plain = std::make_shared<TKWindow>(Rect::make(0, 0, 10, 10));
    plain->setWindowLevel(15);
    plain->setHidden(false);
    const auto aggregator = KSMainDisplayInterfaceOrientationAggregator::aggregator();
    const auto sources = aggregator->interfaceOrientationSources();
    EXPECT_EQ(sources, (KSMainDisplayInterfaceOrientationAggregator::Sources{low, high}))
        << "no hidden windows and no windows that are not the shell's";
    // The window at level 10 has no root view controller, which leaves the one at level 30 to
    // supply the orientation.
    EXPECT_EQ(aggregator->activeInterfaceOrientation(), high->activeInterfaceOrientation());
}

TEST(KSMainDisplayInterfaceOrientationAggregator, ItsDescriptionIsInTheStateDumpsWhileItLives) {
    WKSceneTesting::installSceneTestDevice();
    const auto window = windowAt(10, true);
    auto aggregator = KSMainDisplayInterfaceOrientationAggregator::aggregator();
    const std::string description = aggregator->description();
    // The window's full name is "Level 10.000000", because std::to_string prints a double with six
    // decimals; the entry matches its beginning.
    for (const char* entry : {"component states", "Level 10", "notions of interface orientation",
                              "statusBarOrientation", "systemGestureOrientation", "layoutOrientation",
                              "kestrineWantsOrientationEvents", "notions of device orientation",
                              "rwsCurrentDeviceOrientation", "rwsLockedOrientation = (unlocked)"}) {
        EXPECT_NE(description.find(entry), std::string::npos) << entry << " in " << description;
    }
    // Captures afresh on each call, and answers an empty text when no entry has the title.
    const auto dump = [] {
        for (const auto& entry : SWStateCapture::sharedInstance()->captureAll()) {
            if (entry.title == "Kestrine - Main Display Interface Orientation Aggregator") return entry.text;
        }
        return std::string();
    };
    // Must run before the reset: it proves the entry was there, without which the empty dump
    // afterwards would show nothing.
    EXPECT_NE(dump().find("KSMainDisplayInterfaceOrientationAggregator"), std::string::npos);
    // This is the test's own reference. The entry can vanish only if the state capture does not
    // keep the aggregator alive.
    aggregator.reset();
    EXPECT_EQ(dump(), "") << "the registration goes with the aggregator";
}
