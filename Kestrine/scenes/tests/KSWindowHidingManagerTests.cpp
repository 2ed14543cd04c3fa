#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "core/tests/KSWindowTesting.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowHideRequest.h"
#include "scenes/KSWindowHideState.h"
#include "scenes/KSWindowHidingManager.h"

#include "foundation/LogFormat.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

class Context final : public Object {
public:
    explicit Context(std::string name) : _name(std::move(name)) {}
    std::string description() const override { return "<Context " + _name + ">"; }

private:
    std::string _name;
};

std::shared_ptr<KSWindow> visibleWindowAtLevel(double level, double alpha = 1) {
    const auto window = KSWindow::withScreenDebugName(nullptr, "Level " + std::to_string(level));
    window->setWindowLevel(level);
    window->setAlpha(alpha);
    window->setHidden(false);
    return window;
}

std::vector<std::string> commonInfoLines() {
    std::vector<std::string> lines;
    for (const LogRecord& record : TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Common")) {
        if (record.level == LogLevel::Info) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

std::string pointer(const void* address) {
    return LogFormat::format("%p", {address});
}

class KSWindowHidingManagerTests : public ::testing::Test {
protected:
    void SetUp() override { KSWindowHidingManager::start(); }

    std::shared_ptr<KSWindowHidingManager> manager() const {
        return KSShellServices::current().scenes().windowHidingManager();
    }

    std::shared_ptr<Context> first = std::make_shared<Context>("first");
    std::shared_ptr<Context> second = std::make_shared<Context>("second");
};

} // namespace

TEST_F(KSWindowHidingManagerTests, DisjointRequestsHideEverythingBetweenThemUntilReleased) {
    std::map<double, std::shared_ptr<KSWindow>> windows;
    for (double level : {5.0, 10.0, 15.0, 20.0, 25.0, 35.0, 40.0, 45.0}) {
        windows[level] = visibleWindowAtLevel(level, level == 25 ? 0.7 : 1);
    }
    struct Step {
        std::string name;
        std::function<void()> act;
        KSWindowLevelRange range;
        std::map<double, double> alphas; // the levels not listed keep their own alpha
    };
    const std::vector<Step> steps{
        {"(10, 20) hides only what lies strictly inside",
         [&] {
             manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
         },
         {10, 20},
         {{15, 0}}},
        {"(30, 40) from another context covers the gap too",
         [&] {
             manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(30, 40, second, "B");
         },
         {10, 40},
         {{15, 0}, {20, 0}, {25, 0}, {35, 0}}},
        {"stopping the second brings back the remembered alphas",
         [&] { manager()->stopHidingWindowsForContext(second); },
         {10, 20},
         {{15, 0}}},
        {"stopping the first shows everything",
         [&] { manager()->stopHidingWindowsForContext(first); },
         KSWindowLevelRange::empty(),
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(manager()->activeHideRange(), step.range);
        for (const auto& [level, window] : windows) {
            SCOPED_TRACE(level);
            const double ownAlpha = level == 25 ? 0.7 : 1;
            EXPECT_EQ(window->alpha(), step.alphas.contains(level) ? step.alphas.at(level) : ownAlpha);
        }
    }
}

// A change of the hide range first puts on screen what was drawn before it,
// so that no window vanishes or comes back in the middle of other changes.
TEST_F(KSWindowHidingManagerTests, ANewHideRangeFirstSynchronizesTheWindowsDrawing) {
    const auto window = visibleWindowAtLevel(15);
    TKLayerTransaction::flush();
    for (const bool starting : {true, false}) {
        window->layer()->setBorderWidth(starting ? 2 : 0);
        const std::uint64_t commits = TKLayerTransaction::commitCount();
        if (starting) {
            manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
        } else {
            manager()->stopHidingWindowsForContext(first);
        }
        EXPECT_GT(TKLayerTransaction::commitCount(), commits) << starting;
    }
}

TEST_F(KSWindowHidingManagerTests, RangesThatHideNothingOrAreInvalid) {
    const auto window = visibleWindowAtLevel(15);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(15, 15, first, "equal");
    EXPECT_EQ(manager()->activeHideRange(), (KSWindowLevelRange{15, 15}));
    EXPECT_EQ(window->alpha(), 1);

    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "valid");
    ASSERT_EQ(window->alpha(), 0);
    TestEnvironment::logs().clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Invalid {
        double from;
        double to;
        std::string range;
    };
    for (const Invalid& invalid :
         {Invalid{30, 20, "(30, 20)"}, Invalid{nan, 20, "(nan, 20)"}, Invalid{10, nan, "(10, nan)"}}) {
        SCOPED_TRACE(invalid.range);
        manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(invalid.from, invalid.to,
                                                                                 first, "invalid");
        EXPECT_EQ(manager()->activeHideRange(), (KSWindowLevelRange{10, 20}));
        EXPECT_EQ(window->alpha(), 0);
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            LogLevel::Info, "Context " + pointer(first.get()) +
                                " (<Context first>) passed an invalid window level range " + invalid.range));
    }
}

TEST_F(KSWindowHidingManagerTests, ContextsUpdateAndClearTheirRequestsAndUnknownOnesAreIgnored) {
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
    TestEnvironment::logs().clear();
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(30, 40, first, "A again");
    manager()->stopHidingWindowsForContext(second);
    EXPECT_EQ(manager()->activeHideRange(), (KSWindowLevelRange{30, 40}));
    manager()->stopHidingWindowsForContext(first);
    const std::string context = pointer(first.get()) + " (<Context first>)";
    EXPECT_EQ(commonInfoLines(),
              (std::vector<std::string>{
                  "Context " + context + " updating hide window request (10, 20) -> (30, 40)",
                  "Stop hiding request from unknown context " + pointer(second.get()) +
                      " (<Context second>) ignored",
                  "Context " + context + " cleared.",
              }));
    EXPECT_EQ(manager()->activeHideRange(), KSWindowLevelRange::empty());
}

TEST_F(KSWindowHidingManagerTests, AlphaChangesOfHiddenWindowsWaitUntilTheyShow) {
    const auto window = visibleWindowAtLevel(15);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
    manager()->setAlphaForWindow(0.5, window);
    EXPECT_EQ(window->alpha(), 0);
    manager()->stopHidingWindowsForContext(first);
    EXPECT_EQ(window->alpha(), 0.5);
    manager()->setAlphaForWindow(0.25, window);
    EXPECT_EQ(window->alpha(), 0.25);
}

TEST_F(KSWindowHidingManagerTests, UntrackedWindowsGetTheirAlphaWithALogLine) {
    const auto plain = std::make_shared<TKWindow>();
    plain->setHidden(false);
    const auto external = TKScreen::withSizeScaleIdiom({800, 600}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    const auto elsewhere = KSWindow::withScreenDebugName(external, "Elsewhere");
    TestEnvironment::logs().clear();

    manager()->setAlphaForWindow(0.3, plain);
    manager()->setAlphaForWindow(0.6, elsewhere);

    EXPECT_EQ(plain->alpha(), 0.3);
    EXPECT_EQ(elsewhere->alpha(), 0.6);
    EXPECT_EQ(commonInfoLines(), std::vector<std::string>(
                                     2, "KSWindowManager changing alpha for an untracked window. It may be "
                                        "untracked if the alpha change occurred while it was still hidden."));
}

TEST_F(KSWindowHidingManagerTests, AWindowThatShowsUpInsideTheRangeIsHiddenAtOnce) {
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
    const auto late = KSWindow::withScreenDebugName(nullptr, "Late");
    late->setWindowLevel(15);
    late->setAlpha(0.8);
    late->setHidden(false);
    EXPECT_EQ(late->alpha(), 0);
    manager()->stopHidingWindowsForContext(first);
    EXPECT_EQ(late->alpha(), 0.8);
}

TEST(KSWindowHidingManagerStartTests, WindowsVisibleBeforeTheManagerStartsAreTracked) {
    const auto early = visibleWindowAtLevel(15);
    const auto plain = std::make_shared<TKWindow>();
    plain->setHidden(false);
    ASSERT_EQ(KSShellServices::current().scenes().windowHidingManagerIfExists(), nullptr);

    KSWindowHidingManager::start();

    // In the window list's order, back to front.
    EXPECT_EQ(commonInfoLines(),
              (std::vector<std::string>{"KSWindowManager: Ignoring window " + pointer(plain.get()) +
                                            " because it isn't an KSWindow",
                                        "KSWindowManager now tracking window " + pointer(early.get())}));
    KSShellServices::current()
        .scenes().windowHidingManager()
        ->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
            10, 20, std::make_shared<Context>("first"), "A");
    EXPECT_EQ(early->alpha(), 0);
}

TEST_F(KSWindowHidingManagerTests, AWindowMovingToAnotherScreenGetsItsAlphaBackAtOnce) {
    const auto window = visibleWindowAtLevel(15, 0.9);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "A");
    ASSERT_EQ(window->alpha(), 0);
    const auto external = TKScreen::withSizeScaleIdiom({800, 600}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    TestEnvironment::logs().clear();

    window->setScreen(external);

    EXPECT_EQ(window->alpha(), 0.9);
    EXPECT_EQ(commonInfoLines(),
              (std::vector<std::string>{"KSWindowManager is releasing window " + pointer(window.get()),
                                        "KSWindowManager restoring alpha to 1 for released window " +
                                            pointer(window.get())}));
    window->setScreen(TKScreen::mainScreen());
    EXPECT_EQ(window->alpha(), 0);
}

TEST_F(KSWindowHidingManagerTests, TheDumpsListRangeRequestsAndWindows) {
    const auto window = visibleWindowAtLevel(15);
    const auto plain = std::make_shared<TKWindow>();
    plain->setHidden(false);
    EXPECT_EQ(manager()->dumpHidingState(),
              "Active hide range is: OFF\nThese are our active hide requests:\n");
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, first, "tunnel");

    EXPECT_EQ(manager()->dumpHidingState(),
              "Active hide range is: (10, 20)\nThese are our active hide requests:\nContext " +
                  pointer(first.get()) +
                  " (Context): <KSWindowHideRequest: range = (10, 20); reason = tunnel>\n");
    EXPECT_EQ(manager()->dumpKnownWindows(),
              "These are our known windows:\nWindow " + pointer(window.get()) +
                  " [KSWindow]: <KSWindowHideState: hidden = YES; desiredAlpha = 1>\n"
                  "There are additional Viewkit windows that we don't know about:\n" +
                  pointer(plain.get()) + ": TKWindow (NOT an KSWindow)\n");
}

TEST_F(KSWindowHidingManagerTests, TheKeyboardSceneIsHostedAwayWhileItsLevelIsHidden) {
    const auto keyboard = KSWindowTesting::createShellScene(
        std::string(TKKeyboardArbiterSceneIdentifier), TKInterfaceOrientation::Portrait, 25);
    ASSERT_NE(keyboard, nullptr);
    const auto sceneLayoutWindow =
        KSShellServices::current().scenes().sceneManagerCoordinator()->mainDisplaySceneManager()->window();
    const auto hostView = [&] {
        return keyboard->hostManager()->hostViewForRequester(
            std::string(KSWindowHidingManager::kHostRequester));
    };
    const auto setLevel = [&](double level) {
        keyboard->updateSettingsWithBlock(
            [level](WKSMutableSceneSettings& settings) { settings.setLevel(level); });
    };

    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 40, first, "A");
    const std::shared_ptr<WKSceneHostView> hidingView = hostView();
    EXPECT_TRUE(hidingView->isHosting());
    EXPECT_TRUE(hidingView->isHidden());
    EXPECT_EQ(hidingView->superview(), sceneLayoutWindow);

    setLevel(50);
    EXPECT_FALSE(hidingView->isHosting());
    EXPECT_EQ(hidingView->superview(), nullptr);

    setLevel(30);
    EXPECT_TRUE(hostView()->isHosting());
    EXPECT_EQ(hostView()->superview(), sceneLayoutWindow);

    manager()->stopHidingWindowsForContext(first);
    EXPECT_TRUE(sceneLayoutWindow->subviews().empty());
}

TEST_F(KSWindowHidingManagerTests, AKeyboardThatAppearsInsideTheRangeIsHostedAwayAtOnce) {
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 40, first, "A");
    const auto keyboard = KSWindowTesting::createShellScene(
        std::string(TKKeyboardArbiterSceneIdentifier), TKInterfaceOrientation::Portrait, 25);
    ASSERT_NE(keyboard, nullptr);
    const auto hostView =
        keyboard->hostManager()->hostViewForRequester(std::string(KSWindowHidingManager::kHostRequester));
    EXPECT_TRUE(hostView->isHosting());
}

TEST(KSWindowHideRecordsTests, RequestsAndStatesDescribeThemselves) {
    const auto request = KSWindowHideRequest::hideRequestWithWindowLevelRangeReason({10.4, 19.6}, "tunnel");
    EXPECT_EQ(request->description(), "<KSWindowHideRequest: range = (10, 20); reason = tunnel>");
    request->setWindowLevelRange({1, 2});
    request->setReason("assistant");
    EXPECT_EQ(request->windowLevelRange(), (KSWindowLevelRange{1, 2}));
    EXPECT_EQ(request->reason(), "assistant");

    KSWindowHideState state(0.4);
    EXPECT_EQ(state.description(), "<KSWindowHideState: hidden = NO; desiredAlpha = 0>");
    state.setHidden(true);
    state.setDesiredAlpha(1);
    EXPECT_EQ(state.description(), "<KSWindowHideState: hidden = YES; desiredAlpha = 1>");
}
