#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"

#include "base/KSFeatureNotifications.h"
#include "search/KSIsolationTankController.h"
#include "search/KSSearchEtceteraDateViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerTestApi.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "searchui/QSUISearchViewController.h"
#include "graphics/TKColor.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "search/KSSearchEtceteraTodayListController.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "widgets/WGWeatherWidgetViewController.h"
#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class RecordingSearchViewController : public QSUISearchViewController {
public:
    explicit RecordingSearchViewController(Log& log) : _log(log) {}
    void searchViewWillPresentFromSource(std::int64_t source) override {
        _log.push_back(fmt::format("search willPresent {}", source));
    }
    void searchViewDidPresentFromSource(std::int64_t source) override {
        _log.push_back(fmt::format("search didPresent {}", source));
    }
    void searchViewWillDismissWithReason(std::int64_t reason) override {
        _log.push_back(fmt::format("search willDismiss {}", reason));
    }
    void searchViewDidDismissWithReason(std::int64_t reason) override {
        _log.push_back(fmt::format("search didDismiss {}", reason));
    }

private:
    Log& _log;
};

class RecordingDelegate : public KSSearchEtceteraIsolatedViewControllerAppearanceDelegate {
public:
    explicit RecordingDelegate(Log& log) : _log(log) {}
    void searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                      KSSearchEtceteraViewControllerModes mode,
                                                                      bool) override {
        _log.push_back(fmt::format("will {}", mode));
    }
    void searchEtceteraIsolatedViewControllerChangingToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                    KSSearchEtceteraViewControllerModes mode,
                                                                    bool) override {
        _log.push_back(fmt::format("changing {}", mode));
    }
    void searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                     KSSearchEtceteraViewControllerModes mode,
                                                                     bool) override {
        _log.push_back(fmt::format("did {}", mode));
    }
    bool searchEtceteraIsolatedViewControllerShouldDelaySearchWillDismissWithReason(
        KSSearchEtceteraIsolatedViewController&, KSSearchDismissalReason) override {
        return delaysWillDismiss;
    }
    std::shared_ptr<const TKLegibilitySettings> requestedLegibilitySettings() override { return legibility; }
    bool delaysWillDismiss = false;
    std::shared_ptr<const TKLegibilitySettings> legibility;

private:
    Log& _log;
};

class KSSearchEtceteraIsolatedViewControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
        controller->contentView()->setFrame({{0, 0}, {375, 667}});
        search = std::make_shared<RecordingSearchViewController>(log);
        KSSearchEtceteraIsolatedViewControllerTestApi::setSearchViewController(*controller, search);
        delegate = std::make_shared<RecordingDelegate>(log);
        controller->setDelegate(delegate);
        controller->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
        controller->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
        controller->setDefaultSearchViewPresentationSource(KSSearchPresentationSource::TodayView);
        controller->setDefaultSearchViewDismissalReason(1);
        controller->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
        window = std::make_shared<TKWindow>();
        window->setRootViewController(controller);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        log.clear();
    }
    void TearDown() override {
        window->setHidden(true);
        RunLoop::runUntilIdle();
    }

    TKViewControllerAppearState todayState() const { return controller->_todayViewController()->appearState(); }

    Log log;
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> controller;
    std::shared_ptr<RecordingSearchViewController> search;
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<TKWindow> window;
};

} // namespace

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, EnteringAndLeavingSearchTellsDelegateAndChildrenInOrder) {
    ASSERT_EQ(controller->appearState(), TKViewControllerAppearState::Appeared);
    ASSERT_EQ(todayState(), TKViewControllerAppearState::Appeared);
    std::vector<bool> visibility;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSSearchControllerVisibilityDidChangeNotification), nullptr, nullptr,
        [&](const Notification& notification) { visibility.push_back(notification.userInfo().boolValue()); });

    std::optional<bool> entered;
    controller->enterQuesaAnimatedCompletion(true, [&](bool finished) { entered = finished; });
    // The today list is covered at once.
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Disappeared);
    RunLoop::advance(1.0);
    EXPECT_EQ(entered, std::optional<bool>(true));
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(log, (Log{"will 1", "search willPresent 2", "changing 1", "search didPresent 2", "did 1"}));
    EXPECT_EQ(controller->lastPresentationSource(), KSSearchPresentationSource::TodayView);
    EXPECT_EQ(KSSearchEtceteraLastPresentationSource(), KSSearchPresentationSource::TodayView);
    EXPECT_TRUE(KSSearchEtceteraIsSearchVisible());

    log.clear();
    controller->exitQuesaForReasonAnimatedCompletion(6, true, nullptr);
    RunLoop::advance(1.0);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(log, (Log{"will 2", "search willDismiss 6", "changing 2", "search didDismiss 6", "did 2"}));
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(KSSearchEtceteraLastPresentationSource(), KSSearchPresentationSource::Unset);
    EXPECT_TRUE(KSSearchEtceteraIsTodayViewVisible());
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, TheCurrentModeAgainStartsNothingAndBadModesAreErrors) {
    std::optional<bool> finished;
    KSSearchEtceteraIsolatedViewControllerTestApi::setCurrentModeAnimatedInteractiveAnimationsCompletion(
        *controller, KSSearchEtceteraViewControllerModeToday, true, false, nullptr,
        [&](bool value) { finished = value; });
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_TRUE(log.empty());

    EXPECT_THROW(controller->setCurrentMode(3), InternalInconsistencyException);
    EXPECT_THROW(controller->setCurrentMode(0), InternalInconsistencyException);
    EXPECT_THROW(
        KSSearchEtceteraIsolatedViewControllerTestApi::setCurrentModeAnimatedInteractiveAnimationsCompletion(
            *controller, KSSearchEtceteraViewControllerModeSearch, false, true, nullptr, nullptr),
        InternalInconsistencyException);
    EXPECT_THROW(
        KSSearchEtceteraIsolatedViewControllerTestApi::setCurrentModeAnimatedInteractiveAnimationsCompletion(
            *controller, KSSearchEtceteraViewControllerModeSearch, false, false, [] {}, nullptr),
        InternalInconsistencyException);
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, ARequestDuringAChangeTurnsItAroundAndAgain) {
    controller->enterQuesaAnimatedCompletion(true, nullptr);
    RunLoop::advance(0.1);
    ASSERT_TRUE(controller->isTransitioning());

    std::optional<bool> back;
    KSSearchEtceteraIsolatedViewControllerTestApi::setCurrentModeAnimatedInteractiveAnimationsCompletion(
        *controller, KSSearchEtceteraViewControllerModeToday, true, false, nullptr,
        [&](bool value) { back = value; });
    EXPECT_EQ(back, std::optional<bool>(true));
    std::optional<bool> again;
    KSSearchEtceteraIsolatedViewControllerTestApi::setCurrentModeAnimatedInteractiveAnimationsCompletion(
        *controller, KSSearchEtceteraViewControllerModeSearch, true, false, nullptr,
        [&](bool value) { again = value; });
    EXPECT_EQ(again, std::optional<bool>(false));

    RunLoop::advance(2.0);
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    EXPECT_EQ(controller->contentView()->currentMode(), KSSearchEtceteraViewControllerModeSearch);
    // A will for each direction, one did for where it ended.
    EXPECT_EQ(std::count(log.begin(), log.end(), "will 1"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "will 2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "did 1"), 1);
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, AHeldBackWillDismissIsSentJustBeforeDidDismiss) {
    controller->enterQuesaAnimatedCompletion(false, nullptr);
    delegate->delaysWillDismiss = true;
    log.clear();
    controller->exitQuesaForReasonAnimatedCompletion(2, true, nullptr);
    RunLoop::advance(1.0);
    EXPECT_EQ(log, (Log{"will 2", "changing 2", "search willDismiss 2", "search didDismiss 2", "did 2"}));
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, AResetWithoutSearchDelegateWaitsForTheNextAppearance) {
    controller->enterQuesaAnimatedCompletion(false, nullptr);
    controller->resetSearchView();
    EXPECT_TRUE(controller->isShowingQuesa());
    EXPECT_TRUE(controller->searchControllerRequestedReset());

    window->setHidden(true);
    RunLoop::runUntilIdle();
    log.clear();
    window->setHidden(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_FALSE(controller->searchControllerRequestedReset());
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(log.front(), "will 2");
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, PagingTowardAPageAndBackEndsWhereItStarted) {
    const auto layoutView = controller->contentView();
    controller->searchEtceteraLayoutViewWillChangeToMode(*layoutView, KSSearchEtceteraViewControllerModeNotifications);
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Disappearing);
    controller->searchEtceteraLayoutViewWillChangeToMode(*layoutView, KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Appearing);
    controller->searchEtceteraLayoutViewDidChangeToMode(*layoutView, KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(todayState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(controller->currentMode(), KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(log, (Log{"will 4", "will 2", "did 2", "changing 2"}));
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, TheDateHeaderSitsOnTheTodayPageAndFollowsStyleAndLegibility) {
    const auto date = controller->_dateViewController();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->view()->superview(), controller->contentView()->todayContentView());
    controller->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    EXPECT_EQ(date->useMultiLineDate(),
              KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyleNotificationCenter));

    Log other;
    const auto host = std::make_shared<RecordingDelegate>(other);
    host->legibility = std::make_shared<TKLegibilitySettings>(1, TKColor::withWhiteAlpha(1, 1));
    controller->setDelegate(host);
    EXPECT_EQ(date->legibilitySettings(), host->legibility);
    EXPECT_EQ(search->legibilitySettings(), host->legibility);
    EXPECT_EQ(controller->_weatherViewController(), nullptr) << "a phone has no weather widget";
}

// A change of size that calls for the other form of the date (the phone
// turned) takes the header to it, the old form fading out over the new one
// for the change's duration.
namespace {
class SizeChange final : public TKViewControllerTransitionCoordinator {
public:
    bool isAnimated() const override { return true; }
    TimeInterval transitionDuration() const override { return 0.3; }
    bool isCancelled() const override { return false; }
    bool animateAlongsideTransitionCompletion(Block, Block) override { return true; }
};
} // namespace

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, ASizeChangeCrossDissolvesTheDateHeaderToTheFormTheStyleWants) {
    const auto date = controller->_dateViewController();
    ASSERT_NE(date, nullptr);
    const bool wanted = KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyleHomeScreenToday);
    date->setUseMultiLineDate(!wanted);
    const auto label = date->dateLabel();
    const auto before = label->superview()->subviews().size();
    const Rect oldFrame = label->frame();
    controller->viewWillTransitionToSizeWithTransitionCoordinator({375, 667}, std::make_shared<SizeChange>());
    EXPECT_EQ(date->useMultiLineDate(), wanted);
    ASSERT_EQ(label->superview()->subviews().size(), before + 1) << "the old form over the new";
    const auto previous = label->superview()->subviews().back();
    EXPECT_EQ(previous->frame(), oldFrame) << "where the old form stood";
    EXPECT_NE(label->frame(), oldFrame) << "the new form is laid out anew";
    RunLoop::advance(0.15);
    EXPECT_GT(previous->layer()->presentationLayer()->opacity(), 0);
    EXPECT_LT(previous->layer()->presentationLayer()->opacity(), 1);
    RunLoop::advance(0.3);
    EXPECT_EQ(previous->superview(), nullptr);
    EXPECT_EQ(label->alpha(), 1);

    // The form the style wants already: nothing changes.
    controller->viewWillTransitionToSizeWithTransitionCoordinator({375, 667}, std::make_shared<SizeChange>());
    EXPECT_EQ(label->superview()->subviews().size(), before);
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, TheAlternateDateFollowsTheOverlayCalendarWhenItChanges) {
    const auto calendar = UserDefaults::forDomain(KSFLockScreenAlternateDateLabel::kCalendarPreferencesDomain);
    const auto header = controller->_dateViewController();
    ASSERT_EQ(header->alternateDateLabel(), nullptr);
    calendar->setObjectForKey("chinese", KSFLockScreenAlternateDateLabel::kOverlayCalendarKey);
    // Nothing changes until the change is announced.
    RunLoop::runUntilIdle();
    EXPECT_EQ(header->alternateDateLabel(), nullptr);
    SystemNotificationCenter::sharedInstance()->post(KSFLockScreenAlternateDateLabel::kOverlayCalendarChangedNotification);
    RunLoop::runUntilIdle();
    EXPECT_NE(header->alternateDateLabel(), nullptr);
    calendar->setObjectForKey("", KSFLockScreenAlternateDateLabel::kOverlayCalendarKey);
    SystemNotificationCenter::sharedInstance()->post(KSFLockScreenAlternateDateLabel::kOverlayCalendarChangedNotification);
    RunLoop::runUntilIdle();
    EXPECT_EQ(header->alternateDateLabel(), nullptr);
}

TEST_F(KSSearchEtceteraIsolatedViewControllerTests, ANewTextSizeSetsTheTodayListsInsetsAgainAndTheSameSizeDoesNot) {
    const auto list = controller->_todayViewController()->majorScrollView();
    ASSERT_NE(list, nullptr);
    const EdgeInsets laidOut = list->contentInset();
    ASSERT_GT(laidOut.top, 0);
    const EdgeInsets stale{1, 0, 0, 0};
    // The size already set announces nothing: the insets stay as they are.
    list->setContentInset(stale);
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKPreferredContentSizeCategory()));
    EXPECT_EQ(list->contentInset(), stale);
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategoryExtraLarge));
    EXPECT_EQ(list->contentInset(), laidOut);
    // Nor does a name that is no size.
    list->setContentInset(stale);
    EXPECT_FALSE(TKSetPreferredContentSizeCategory("TKContentSizeCategoryHuge"));
    EXPECT_EQ(list->contentInset(), stale);
}

TEST(KSSearchEtceteraTabletTodayTests, ATabletsTodayPageShowsTheWeatherWidgetBesideTheDate) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({768, 1024}, 2, TKUserInterfaceIdiom::Pad));
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    controller->contentView()->setFrame({{0, 0}, {768, 1024}});
    Log log;
    const auto delegate = std::make_shared<RecordingDelegate>(log);
    delegate->legibility = std::make_shared<TKLegibilitySettings>(2, TKColor::withWhiteAlpha(0, 1));
    controller->setDelegate(delegate);
    controller->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    controller->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
    controller->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
    const auto weather = controller->_weatherViewController();
    ASSERT_NE(weather, nullptr);
    const auto page = controller->contentView()->todayContentView();
    EXPECT_EQ(weather->view()->superview(), page);
    EXPECT_TRUE(ObjectsEqual(weather->conditionsLabel()->textColor(), delegate->legibility->primaryColor()))
        << "the widget takes the host's legibility";
    const auto today = controller->_todayViewController();
    const auto attribution = [&] {
        return controller->todayListController()->additionalBundleIdentifiersForAttribution(today);
    };
    EXPECT_FALSE(weather->isTodayViewVisible());
    EXPECT_TRUE(attribution().empty());

    // The host's appearance reaches the widget with the today list's.
    const auto window = std::make_shared<TKWindow>();
    window->setRootViewController(controller);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(weather->isTodayViewVisible());
    EXPECT_EQ(attribution(), (std::vector<std::string>{WGWeatherWidgetIdentifier}));
    page->layoutIfNeeded();
    const Rect date = controller->_dateViewController()->view()->frame();
    const Rect widget = weather->view()->frame();
    EXPECT_FALSE(widget.intersects(date)) << "the date header keeps clear of the widget";

    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(weather->isTodayViewVisible());
    EXPECT_TRUE(attribution().empty());
}

TEST(KSSearchEtceteraTankPositionTests, TheNavigationBarKeepsToTheScreenAsTheTankWindowMoves) {
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    const auto navigation = KSSearchEtceteraNavigationController::withRootViewController(controller);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
    window->setRootViewController(navigation);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(window->clipsToBounds());
    const auto bar = navigation->searchNavigationBar();
    ASSERT_NE(bar, nullptr);
    const auto post = [&](const std::shared_ptr<Object>& from, double x) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSIsolationTankRectDidChangeNotification), from,
            Value(Value::Dictionary{{std::string(KSIsolationTankRectInScreenSpaceKey),
                                     Value(Value::Dictionary{{"x", Value(x)}, {"y", Value(0.0)}})}}));
    };
    struct Case {
        TKSemanticContentAttribute direction;
        double windowX;
        double barX;
        bool rounded;
    };
    using A = TKSemanticContentAttribute;
    const std::vector<Case> cases{
        {A::ForceLeftToRight, 40, -40, false},  {A::ForceLeftToRight, -40, 0, true},
        {A::ForceRightToLeft, -40, 40, true},   {A::ForceRightToLeft, 40, 0, false},
        {A::ForceLeftToRight, 1000, -375, false},
    };
    for (const auto& c : cases) {
        controller->view()->setSemanticContentAttribute(c.direction);
        post(window, c.windowX);
        EXPECT_DOUBLE_EQ(bar->frame().origin.x, c.barX) << c.windowX;
        EXPECT_EQ(bar->isRoundedCornerVisible(), c.rounded) << c.windowX;
    }
    // Only the controller's own window counts.
    post(std::make_shared<TKWindow>(), 80);
    EXPECT_DOUBLE_EQ(bar->frame().origin.x, -375);
    window->setHidden(true);
    RunLoop::runUntilIdle();
}

TEST(KSSearchEtceteraNavigationOverSearchTests, PushingOverSearchAndPoppingBackTellSearchNothing) {
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    Log log;
    const auto search = std::make_shared<RecordingSearchViewController>(log);
    KSSearchEtceteraIsolatedViewControllerTestApi::setSearchViewController(*controller, search);
    controller->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    controller->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
    controller->setDefaultSearchViewPresentationSource(KSSearchPresentationSource::TodayView);
    controller->setDefaultSearchViewDismissalReason(1);
    controller->setCurrentMode(KSSearchEtceteraViewControllerModeSearch);
    const auto navigation = KSSearchEtceteraNavigationController::withRootViewController(controller);
    const auto window = std::make_shared<TKWindow>();
    window->setRootViewController(navigation);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    ASSERT_EQ(search->appearState(), TKViewControllerAppearState::Appeared);
    log.clear();

    navigation->pushViewControllerAnimated(std::make_shared<TKViewController>(), false);
    RunLoop::runUntilIdle();
    navigation->popViewControllerAnimated(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(log, Log{}) << "a result pushed over search and popped again is no dismissal";
    EXPECT_EQ(search->appearState(), TKViewControllerAppearState::Appeared);

    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(log, (Log{"search willDismiss 1", "search didDismiss 1"})) << "going away is";
}

// While the back gesture pops a pushed result off to show search again, the
// search child is being popped to interactively; not before, nor once the pop
// has ended.
TEST(KSSearchEtceteraNavigationOverSearchTests, AnInteractivePopBackToSearchIsKnownWhileItRuns) {
    const auto controller = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    Log log;
    const auto search = std::make_shared<RecordingSearchViewController>(log);
    KSSearchEtceteraIsolatedViewControllerTestApi::setSearchViewController(*controller, search);
    controller->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    controller->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
    controller->setCurrentMode(KSSearchEtceteraViewControllerModeSearch);
    const auto navigation = KSSearchEtceteraNavigationController::withRootViewController(controller);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
    window->setRootViewController(navigation);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    navigation->pushViewControllerAnimated(std::make_shared<TKViewController>(), false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(
        KSSearchEtceteraIsolatedViewControllerTestApi::isInteractivePopToSearch(*controller, search));

    navigation->_beginInteractivePop();
    navigation->_updateInteractivePop(0.3);
    EXPECT_TRUE(KSSearchEtceteraIsolatedViewControllerTestApi::isInteractivePopToSearch(*controller, search));
    EXPECT_TRUE(KSSearchEtceteraIsolatedViewControllerTestApi::isPoppingToSearch(*controller, search));
    EXPECT_FALSE(KSSearchEtceteraIsolatedViewControllerTestApi::isInteractivePopToSearch(
        *controller, std::make_shared<TKViewController>()))
        << "only search";
    navigation->_endInteractivePop(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(
        KSSearchEtceteraIsolatedViewControllerTestApi::isInteractivePopToSearch(*controller, search));
    EXPECT_EQ(navigation->topViewController(), controller);

    navigation->pushViewControllerAnimated(std::make_shared<TKViewController>(), false);
    RunLoop::runUntilIdle();
    navigation->popViewControllerAnimated(false);
    EXPECT_FALSE(KSSearchEtceteraIsolatedViewControllerTestApi::isInteractivePopToSearch(*controller, search))
        << "a pop by code is not interactive";
    RunLoop::runUntilIdle();
    window->setHidden(true);
    RunLoop::runUntilIdle();
}
