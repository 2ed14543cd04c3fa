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
#include "toolkit/TKApplicationPerformanceTests.h"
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

class TestSearchHost : public KSSearchEtceteraMultiplexingViewController {
public:
    TestSearchHost(KSSearchEtceteraStyle style, KSSearchEtceteraViewControllerModes initialMode, Log& log)
        : KSSearchEtceteraMultiplexingViewController(style), _initialMode(initialMode), _log(log) {}

    KSSearchPresentationSource defaultSearchViewPresentationSource() const override {
        return KSSearchPresentationSource::TodayView;
    }
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override { return 1; }
    KSSearchEtceteraViewControllerModes initialPresentationMode() const override { return _initialMode; }
    std::optional<std::string> displayLayoutElementIdentifier() const override { return "com.orvane.test.search"; }
    void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool) override {
        _log.push_back(fmt::format("hook will {}", mode));
    }
    void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool) override {
        _log.push_back(fmt::format("hook did {}", mode));
    }

private:
    KSSearchEtceteraViewControllerModes _initialMode;
    Log& _log;
};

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

class PresentationRecorder : public QSUISearchViewController {
public:
    void searchViewWillPresentFromSource(std::int64_t source) override { sources.push_back(source); }
    std::vector<std::int64_t> sources;
};

std::shared_ptr<TKWindow> showInWindow(const std::shared_ptr<TKViewController>& root) {
    auto window = std::make_shared<TKWindow>();
    window->setRootViewController(root);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    return window;
}

} // namespace

TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheFirstHostRegistersTheSharedControllerForGood) {
    Log log;
    {
        const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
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

    EXPECT_THROW(TestSearchHost(KSSearchEtceteraStyleNone, 2, log), InternalInconsistencyException);
}

TEST(KSSearchEtceteraMultiplexingViewControllerTests, OnlyTheActiveHostDrivesTheSharedController) {
    Log log;
    const auto active = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto other = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto delegate = std::make_shared<RecordingHostDelegate>(log);
    active->setDelegate(delegate);
    const auto window = showInWindow(active);
    other->view();
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    ASSERT_EQ(active->forwardableIsolatedController(), controller);
    EXPECT_EQ(other->forwardableIsolatedController(), nullptr);
    EXPECT_EQ(controller->currentStyle(), KSSearchEtceteraStyleHomeScreenToday);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    ASSERT_NE(active->displayLayoutElement(), nullptr);
    EXPECT_TRUE(active->displayLayoutElement()->isActivated());

    std::optional<bool> refused;
    other->enterQuesaAnimatedCompletion(true, [&](bool finished) { refused = finished; });
    EXPECT_EQ(refused, std::optional<bool>(false));
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);

    log.clear();
    std::optional<bool> entered;
    active->enterQuesaAnimatedCompletion(true, [&](bool finished) { entered = finished; });
    EXPECT_TRUE(active->isTransitioningModes());
    EXPECT_FALSE(active->isShowingQuesa());
    RunLoop::advance(1.0);
    EXPECT_EQ(entered, std::optional<bool>(true));
    EXPECT_TRUE(active->isShowingQuesa());
    EXPECT_EQ(active->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    // The delegate hears the will first and the did last.
    EXPECT_EQ(log, (Log{"delegate will 1", "hook will 1", "hook did 1", "delegate did 1"}));

    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(active->displayLayoutElement()->isActivated());
}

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
    EXPECT_EQ(controller->currentStyle(), KSSearchEtceteraStyleLockScreenToday);

    second->willDeactivateHosting();
    EXPECT_EQ(controller->delegate(), nullptr);
    EXPECT_EQ(controller->searchDelegate(), nullptr);
}

TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheStoredSourceServesOneEntryOnly) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    const auto recorder = std::make_shared<PresentationRecorder>();
    KSSearchEtceteraIsolatedViewControllerTestApi::setSearchViewController(*controller, recorder);

    host->setSearchViewPresentationSourceForNextTransition(KSSearchPresentationSource::Breadcrumb);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    EXPECT_EQ(host->searchViewPresentationSourceForNextTransition(), KSSearchPresentationSource::Unset);
    host->exitQuesaForReason(1);
    host->enterQuesaAnimatedCompletion(false, nullptr);
    EXPECT_EQ(recorder->sources, (std::vector<std::int64_t>{5, 2}));
}

TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheAnimationBeganActionRunsWithTheEntry) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    bool began = false;
    host->enterQuesaAnimatedAnimationBeganCompletion(true, [&] { began = true; }, nullptr);
    EXPECT_TRUE(began);
    RunLoop::advance(1.0);
    EXPECT_TRUE(KSSearchEtceteraIsSearchVisible());

    // Dismissing answers the visibility read first.
    EXPECT_TRUE(KSSearchEtceteraDismissSearch(1));
    RunLoop::advance(1.0);
    EXPECT_FALSE(KSSearchEtceteraIsSearchVisible());
    EXPECT_FALSE(KSSearchEtceteraDismissSearch(1));
}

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

TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheTestOnlyModeSetterGuardsItsUse) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    EXPECT_THROW(KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(*host, 3),
                 InternalInconsistencyException);
    KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(
        *host, KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(host->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    const auto window = showInWindow(host);
    EXPECT_THROW(KSSearchEtceteraMultiplexingViewControllerTestApi::setCurrentMode(
                     *host, KSSearchEtceteraViewControllerModeToday),
                 InternalInconsistencyException);
}

TEST(KSSearchEtceteraMultiplexingViewControllerTests, TheSearchFieldPerformanceTestTimesEntryAndExit) {
    Log log;
    const auto host = std::make_shared<TestSearchHost>(KSSearchEtceteraStyleHomeScreenToday, 2, log);
    const auto window = showInWindow(host);
    const std::string test = "TodayViewFocusSearchFieldToQuesa";
    KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(test);
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    tests->startedTest(test);
    tests->startedSubTestForTest("present-animation-delay", test);

    host->enterQuesaAnimatedCompletion(true, nullptr);
    RunLoop::advance(1.0);
    host->exitQuesaForReasonAnimatedCompletion(1, true, nullptr);
    RunLoop::advance(1.0);

    using Kind = TKApplicationPerformanceTests::ReportKind;
    std::vector<std::pair<Kind, std::string>> reports;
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
