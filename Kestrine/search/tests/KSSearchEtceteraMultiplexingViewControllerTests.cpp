/*
 * Drives the hosts that take turns showing one shared search controller, and pins down how they
 * claim it, pass mode changes on and let it go. Tests build hosts from a small subclass, show them
 * in windows where visibility matters, and advance the run loop by hand so that animations end at
 * known points. The subclass and the delegate write to one string log, which makes their relative
 * order testable. The controller is fetched from the shell's services and not from a host, so the
 * effect of one host can be checked after another has acted.
 */
#include "base/KSApplicationTestingManager.h"
#include "base/KSShellServices.h"
#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerTestApi.h"
#include "search/KSSearchEtceteraMultiplexingViewController.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "searchui/QSUISearchViewController.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "search/KSMultiplexedHostView.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Supplies the answers the base class asks of a subclass and records the mode hooks. `initialMode`
// is a mode bit: 1 is search and 2 is today, as the tests show by comparing against the named
// modes.
class TestSearchHost : public KSSearchEtceteraMultiplexingViewController {
public:
    TestSearchHost(KSSearchEtceteraStyle style, KSSearchEtceteraViewControllerModes initialMode, Log& log)
        : KSSearchEtceteraMultiplexingViewController(style), _initialMode(initialMode), _log(log) {}

    // The source used when none was stored for the next entry. The recorder test below sees it
    // arrive as 2.
    KSSearchPresentationSource defaultSearchViewPresentationSource() const override {
        return KSSearchPresentationSource::TodayView;
    }
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override { return 1; }
    KSSearchEtceteraViewControllerModes initialPresentationMode() const override { return _initialMode; }
    std::optional<std::string> displayLayoutElementIdentifier() const override { return "com.orvane.test.search"; }
    // Logs the raw mode number, so an entry into search reads `hook will 1`. The animated flag is
    // not recorded.
    void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool) override {
        _log.push_back(fmt::format("hook will {}", mode));
    }
    void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool) override {
        _log.push_back(fmt::format("hook did {}", mode));
    }

private:
    KSSearchEtceteraViewControllerModes _initialMode;
    // Not owned, so the log must outlive the host. The tests declare it first, which destroys it
    // last.
    Log& _log;
};

// Writes to the same vector as the host's own hooks under another prefix, so one comparison covers
// both who was told and in what order.
class RecordingHostDelegate : public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate {
public:
    explicit RecordingHostDelegate(Log& log) : _log(log) {}
    void searchEtceteraViewControllerWillChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController&,
                                                              KSSearchEtceteraViewControllerModes mode,
                                                              bool) override {
        _log.push_back(fmt::format("delegate will {}", mode));
    }
    void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController&,
                                                             KSSearchEtceteraViewControllerModes mode,
                                                             bool) override {
        _log.push_back(fmt::format("delegate did {}", mode));
    }

private:
    Log& _log;
};

// Keeps the raw value of each presentation source in order of arrival. The base method is not
// called, so its own handling of a presentation does not run while this is installed.
class PresentationRecorder : public QSUISearchViewController {
public:
    void searchViewWillPresentFromSource(std::int64_t source) override { sources.push_back(source); }
    std::vector<std::int64_t> sources;
};

// The root is set before the window is unhidden, and the run loop is then drained so that work
// queued by the appearance is done on return. Callers keep the returned window in a local for the
// rest of the test.
std::shared_ptr<TKWindow> showInWindow(const std::shared_ptr<TKViewController>& root) {
    auto window = std::make_shared<TKWindow>();
    window->setRootViewController(root);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    return window;
}

std::shared_ptr<const TKColor> rgb(double red, double green, double blue) {
    return TKColor::withRedGreenBlueAlpha(red, green, blue, 1);
}

// The pixel of `view` at `point`, drawn at scale 1.
TKPixel pixelOf(const std::shared_ptr<TKView>& view, const Point& point) {
    // At scale 1 points and pixels coincide, so the coordinates need only truncating to integers.
    // Another scale would need them multiplied first.
    const auto surface = TKRenderer::surfaceWithLayerScale(view->layer(), 1);
    return surface->pixelBuffer().pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
}

} // namespace

// The host lives only in the inner block, so the checks after it show that the registration and
// the shared controller outlast the host that brought them about.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheFirstHostRegistersTheSharedControllerForGood) {
    Log log;
    {
        const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
        // 3 is both mode bits together: search (1) and today (2).
        EXPECT_EQ(host->supportedModes(), 3u);
        // Not yet activated: the subclass's initial mode.
        EXPECT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeToday);
    }
    const auto manager = KSShellServices::current().search().isolationManager();
    ASSERT_TRUE(manager->hasRegisteredViewControllerForIdentifier(
        KSSearchEtceteraMultiplexingViewController::kIsolationIdentifier));
    const auto tank =
        manager->tankForIsolationIdentifier(KSSearchEtceteraMultiplexingViewController::kIsolationIdentifier);
    EXPECT_EQ(tank->isolatedViewController()->childViewControllers().front(),
              KSShellServices::current().search().searchEtceteraIsolatedViewController());

    // A host has to have a style: with none, the constructor itself throws and no host comes into
    // being.
    EXPECT_THROW(TestSearchHost(KSSearchEtceteraStyleNone, 2, log), InternalInconsistencyException);
}

// Two hosts of the same style compete, and only the one in a window may reach the controller. The
// other gets null from `forwardableIsolatedController` and has its requests refused.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, OnlyTheActiveHostDrivesTheSharedController) {
    Log log;
    const auto active = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto other = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto delegate = std::make_shared<RecordingHostDelegate>(log);
    active->setDelegate(delegate);
    const auto window = showInWindow(active);
    // Loads the second host's view without putting it in a window, so it has a view but is not
    // showing.
    other->view();
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    ASSERT_EQ(active->forwardableIsolatedController(), controller);
    EXPECT_EQ(other->forwardableIsolatedController(), nullptr);
    EXPECT_EQ(controller->currentStyle(), KSSearchEtceteraStyleHomeScreenToday);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    ASSERT_NE(active->displayLayoutElement(), nullptr);
    EXPECT_TRUE(active->displayLayoutElement()->isActivated());

    // The optional tells a completion called with false from one never called. No run loop turn
    // follows, so the refusal has to be reported before the call returns.
    std::optional<bool> refused;
    other->enterQuesaAnimatedCompletion(true, [&](bool finished) { refused = finished; });
    EXPECT_EQ(refused, std::optional<bool>(false));
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);

    // Drops whatever showing the host has logged, so the comparison below sees this entry alone.
    log.clear();
    std::optional<bool> entered;
    active->enterQuesaAnimatedCompletion(true, [&](bool finished) { entered = finished; });
    // The run loop has not advanced yet, so the animated change is still under way. Search counts
    // as showing only once the transition has ended.
    EXPECT_TRUE(active->isTransitioningModes());
    EXPECT_FALSE(active->isShowingQuesa());
    RunLoop::advance(1.0);
    EXPECT_EQ(entered, std::optional<bool>(true));
    EXPECT_TRUE(active->isShowingQuesa());
    EXPECT_EQ(active->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    // The delegate hears the will first and the did last.
    EXPECT_EQ(log, (Log{"delegate will 1", "hook will 1", "hook did 1", "delegate did 1"}));

    // Hiding the window makes the host disappear, and its layout element must then be deactivated,
    // though the element itself still exists.
    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(active->displayLayoutElement()->isActivated());
}

// The later claim wins, and a host clears the controller's delegates only if they are still its
// own. Without that check, the first host's late release would cut off the second.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, ReleasingLeavesAnotherHostsDelegatesInPlace) {
    Log log;
    const auto first = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto second = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleLockScreenToday, 2, log);
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    // No host shows yet, so both may talk to the controller.
    first->willActivateHosting();
    second->willActivateHosting();
    first->willDeactivateHosting();
    EXPECT_EQ(controller->delegate(), second);
    EXPECT_EQ(controller->searchDelegate(), second);
    // The two hosts have different styles, so this also shows that the first host's release did
    // not bring its own style back.
    EXPECT_EQ(controller->currentStyle(), KSSearchEtceteraStyleLockScreenToday);

    // Now the releasing host is the current delegate, so both delegate slots are emptied.
    second->willDeactivateHosting();
    EXPECT_EQ(controller->delegate(), nullptr);
    EXPECT_EQ(controller->searchDelegate(), nullptr);
}

// A stored source is used up by the entry that reads it. The next entry falls back to the
// subclass's default.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheStoredSourceServesOneEntryOnly) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    const auto recorder = std::make_shared<PresentationRecorder>();
    // Installed after the window is shown, so the recorder hears only the entries made below.
    KSSearchEtceteraIsolatedViewControllerTestApi::setSearchViewController(*controller, recorder);

    host->setSearchViewPresentationSourceForNextTransition(KSSearchPresentationSource::Breadcrumb);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    // Read straight after the unanimated entry: the stored value is already spent, not kept until
    // the next exit.
    EXPECT_EQ(host->searchViewPresentationSourceForNextTransition(), KSSearchPresentationSource::Unset);
    host->exitQuesaForReason(1);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    // 5 is the stored breadcrumb source from the first entry, and 2 is the default today view
    // source from the second. A source that was not reset would give 5 twice.
    EXPECT_EQ(recorder->sources, (std::vector<std::int64_t>{5, 2}));
}

// Covers the began callback and the two free functions, which act on search without being handed a
// host.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheAnimationBeganActionRunsWithTheEntry) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    bool began = false;
    host->enterQuesaAnimatedAnimationBeganCompletion(true, [&] { began = true; }, nullptr);
    // Checked before the run loop moves, so the action must run inside the call and not when the
    // animation ends.
    EXPECT_TRUE(began);
    RunLoop::advance(1.0);
    EXPECT_TRUE(KSSearchEtceteraIsSearchVisible());

    // Dismissing answers the visibility read first.
    EXPECT_TRUE(KSSearchEtceteraDismissSearch(1));
    // Dismissal is animated, so search stops being visible only after this. The second dismissal
    // then finds nothing to dismiss and returns false.
    RunLoop::advance(1.0);
    EXPECT_FALSE(KSSearchEtceteraIsSearchVisible());
    EXPECT_FALSE(KSSearchEtceteraDismissSearch(1));
}

// This style supports search alone. The mode is changed on the controller directly, past the host,
// which must report the mismatch but still agree with the controller about the current mode.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, AnUnsupportedModeIsLoggedAndStillFollowed) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStylePullDownSearch, 1, log);
    const auto window = showInWindow(host);
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    ASSERT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    controller->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_FALSE(host->isTransitioningModes());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "KSSearchEtceteraMultiplexingViewController changing to unsupported mode 'today', only supports 'search'!"));
}

// The setter takes exactly one mode and works only while the host is not showing.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheTestOnlyModeSetterGuardsItsUse) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    // 3 has both mode bits set, so it names no single mode and is rejected.
    EXPECT_THROW(KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(*host, 3),
                 InternalInconsistencyException);
    KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(
        *host, KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    // Once the host is in a window even a single supported mode is refused, so this has to come
    // after the successful call above.
    const auto window = showInWindow(host);
    EXPECT_THROW(KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(
                     *host, KSSearchEtceteraViewControllerModeToday),
                 InternalInconsistencyException);
}

// Compares the whole sequence of reports, so a missing, repeated or misplaced one fails the test.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheSearchFieldPerformanceTestTimesEntryAndExit) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    const std::string test = "TodayViewFocusSearchFieldToQuesa";
    KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(test);
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    // The test itself starts the run and its first sub-test. These are the first two expected
    // reports, and the host's entry then finishes the sub-test opened here.
    tests->startedTest(test);
    tests->startedSubTestForTest("present-animation-delay", test);

    host->enterQuesaAnimatedCompletion(true, nullptr);
    // Lets the entry finish before the exit starts. Otherwise the dismissal reports could not
    // follow a finished `presentQuesa`.
    RunLoop::advance(1.0);
    host->exitQuesaForReasonAnimatedCompletion(1, true, nullptr);
    RunLoop::advance(1.0);

    using Kind = TKApplicationPerformanceTests::ReportKind;
    std::vector<std::pair<Kind, std::string>> reports;
    // Reduces each report to its kind and sub-test. Reports about the whole test have an empty
    // sub-test name.
    for (const auto& report : tests->reports()) reports.emplace_back(report.kind, report.subTest);
    EXPECT_EQ(reports, (std::vector<std::pair<Kind, std::string>>{
                           {Kind::StartedTest, ""},
                           {Kind::StartedSubTest, "present-animation-delay"},
                           // Once the entry's first frame is on screen.
                           {Kind::FinishedSubTest, "present-animation-delay"},
                           {Kind::StartedSubTest, "presentQuesa"},
                           {Kind::FinishedSubTest, "presentQuesa"},
                           {Kind::StartedSubTest, "dismiss-animation-delay"},
                           {Kind::FinishedSubTest, "dismiss-animation-delay"},
                           {Kind::StartedSubTest, "dismissQuesa"},
                           {Kind::FinishedSubTest, "dismissQuesa"},
                           {Kind::FinishedTest, ""},
                       }));
    EXPECT_FALSE(tests->isRunningTest());
}

// Showing a second host takes the controller from the first, which must then display a snapshot in
// its place. Coloured windows make the snapshot's source visible in single pixels.
TEST(KSSearchEtceteraMultiplexingViewControllerTests, AHostThatLosesTheSharedControllerShowsItsOwnPictureOfTheScreen) {
    struct Case {
        KSSearchEtceteraStyle style;
        KSSearchEtceteraViewControllerModes mode;
    };
    for (const Case& c : {Case{KSSearchEtceteraStylePullDownSearch, KSSearchEtceteraViewControllerModeSearch},
                          Case{KSSearchEtceteraStyleHomeScreenToday, KSSearchEtceteraViewControllerModeToday}}) {
        // Names the mode in any failure message, since both cases share the same checks.
        SCOPED_TRACE(c.mode);
        Log log;
        // A green status bar, which the picture leaves out, and a blue mark
        // over the top of the screen, which it shows.
        const auto statusBar = std::make_shared<TKStatusBarWindow>(Rect::make(0, 0, 375, 20));
        const auto bar = std::make_shared<TKView>(statusBar->bounds());
        bar->setBackgroundColor(rgb(0, 1, 0));
        statusBar->addSubview(bar);
        statusBar->setHidden(false);
        // Covers x from 300 to 320 and y from 4 to 14, at alert level and within the status bar's
        // 20 points. The probes below depend on these numbers.
        const auto mark = std::make_shared<TKWindow>(Rect::make(300, 4, 20, 10));
        mark->setWindowLevel(TKWindowLevelAlert);
        mark->setBackgroundColor(rgb(0, 0, 1));
        mark->setHidden(false);
        const auto first = std::make_shared<TestSearchHost>(c.style, c.mode, log);
        const auto firstWindow = showInWindow(first);
        // While the first host still has the controller there is nothing to replace, so no
        // snapshot exists yet.
        ASSERT_EQ(first->multiplexedHostingView()->snapshotView(), nullptr);
        const auto second = std::make_shared<TestSearchHost>(c.style, c.mode, log);
        const auto secondWindow = showInWindow(second);

        // The tank shows the host's own snapshot in its place, not the host manager's.
        const auto snapshot = first->multiplexedHostingView()->snapshotView();
        ASSERT_NE(snapshot, nullptr);
        // With equal sizes, a point in the snapshot lies where it would in the host's view.
        EXPECT_EQ(snapshot->bounds().size, first->view()->bounds().size);
        // In search the whole screen; otherwise the host's view with the
        // screen laid on it over the bars and the widget columns.
        EXPECT_EQ(snapshot->subviews().empty(), c.mode == KSSearchEtceteraViewControllerModeSearch);
        // (310, 8) is inside the mark and must be opaque blue. (10, 8) is in the status bar but
        // outside the mark, so green there would mean the bar was captured. (290, 8) is just left
        // of the mark and shows that the blue is not a fill of the whole area.
        EXPECT_EQ(pixelOf(snapshot, {310, 8}), (TKPixel{0, 0, 255, 255}));
        EXPECT_NE(pixelOf(snapshot, {10, 8}), (TKPixel{0, 255, 0, 255}));
        EXPECT_NE(pixelOf(snapshot, {290, 8}), (TKPixel{0, 0, 255, 255}));
    }
}
