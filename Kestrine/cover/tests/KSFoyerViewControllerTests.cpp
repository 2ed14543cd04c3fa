#include "KSFoyerTestControllers.h"

#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerParticipantRecords.h"
#include "cover/KSFoyerSlidingPresentationViewController.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"
#include "workspace/KSFoyerAction.h"

#include "alerts/KSAlertManager.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "cover/KSFoyerViewControllerTestApi.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A page whose published answers a test sets and which records the events that reach it.
class TestPage : public KSFoyerPageViewController {
public:
    explicit TestPage(std::string name, KSFoyerCapability required = 0) : name(std::move(name)), required(required) {}

    KSFoyerCapability requiredCapabilities() const override { return required; }
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override {
        KSFoyerPageViewController::handleEvent(event);
        events.emplace_back(KSFoyerEventTypeDescription(event->type()));
        return handlesButtons && event->isConsumable();
    }
    void aggregateBehavior(KSFoyerBehavior& behavior) override {
        KSFoyerPageViewController::aggregateBehavior(behavior);
        behavior.addRestrictedCapabilities(restricted);
        behavior.setProximityDetectionMode(proximity);
    }
    void updateTransitionToVisibleProgressMode(bool visible, double progress, std::int64_t mode) override {
        KSFoyerPageViewController::updateTransitionToVisibleProgressMode(visible, progress, mode);
        progressUpdates.emplace_back(visible, progress);
    }
    void aggregateAppearance(KSFoyerAppearance& appearance) override {
        appearance.setBackgroundStyle(style);
        KSFoyerPageViewController::aggregateAppearance(appearance);
        for (const auto& component : extraComponents) {
            appearance.addComponent(component);
        }
    }

    std::string name;
    KSFoyerCapability required;
    KSFoyerCapability restricted = 0;
    KSFoyerProximityDetectionMode proximity = KSFoyerProximityDetectionMode::Inherit;
    KSFoyerBackgroundStyle style = KSFoyerBackgroundStyle::Inherit;
    std::vector<std::shared_ptr<KSFoyerComponent>> extraComponents;
    bool handlesButtons = false;
    std::vector<std::string> events;
    // What each transition update told the page: towards visible or hidden, and how far.
    std::vector<std::pair<bool, double>> progressUpdates;
};

class RecordingDelegate : public KSFoyerViewControllerDelegate {
public:
    void foyerViewControllerRequestsTapmarkDisabledForReason(KSFoyerViewController&, bool disabled,
                                                             const std::string& reason) override {
        requests.push_back(std::string(disabled ? "disable " : "enable ") + reason);
    }
    void foyerViewControllerUnlockWithRequestCompletion(KSFoyerViewController&,
                                                        const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                                        std::function<void(bool)> completion) override {
        unlocks.push_back(request);
        unlockCompletions.push_back(std::move(completion));
    }
    std::vector<std::string> requests;
    std::vector<std::shared_ptr<const KSLockScreenUnlockRequest>> unlocks;
    std::vector<std::function<void(bool)>> unlockCompletions;
};

class RecordingObserver : public KSFoyerViewControllerObserver {
public:
    void foyerControllerDidChangeActiveBehavior(KSFoyerViewController&,
                                                const std::shared_ptr<const KSFoyerBehavior>&) override {
        ++changes;
    }
    int changes = 0;
};

// An outside event handler that is active or not as the test says.
class OutsideHandler : public Object, public KSFoyerExternalEventHandling {
public:
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override {
        events.emplace_back(KSFoyerEventTypeDescription(event->type()));
        return false;
    }
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }
    std::string foyerIdentifier() const override { return "OutsideHandler"; }
    KSFoyerParticipantState participantState() const override { return state; }
    KSFoyerParticipantState state = KSFoyerParticipantState::Active;
    std::vector<std::string> events;
};

// A rotation that keeps its blocks until the test runs them.
class HeldRotation : public TKViewControllerTransitionCoordinator {
public:
    bool isAnimated() const override { return true; }
    TimeInterval transitionDuration() const override { return 0.3; }
    bool isCancelled() const override { return false; }
    bool animateAlongsideTransitionCompletion(Block animation, Block completion) override {
        animations.push_back(std::move(animation));
        completions.push_back(std::move(completion));
        return true;
    }
    void finish() {
        for (const auto& block : animations) {
            block(*this);
        }
        for (const auto& block : completions) {
            block(*this);
        }
    }
    std::vector<Block> animations;
    std::vector<Block> completions;
};

using Names = std::vector<std::string>;

bool contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The cover with a page on each side of the main page, the right one
// needing the camera, shown as the main screen's top alert.
class KSFoyerViewControllerTests : public testing::Test {
protected:
    void SetUp() override {
        cover = KSFoyerViewController::withPageViewControllers({left, main, camera}, main);
        cover->setDelegate(delegate);
        cover->outsideParties().addObserver(observer);
    }
    void TearDown() override {
        if (KSWorkspaceMainAlertManager()->containsAlert(cover)) {
            takeDown();
        }
    }

    void show() {
        KSWorkspaceMainAlertManager()->activate(cover);
        RunLoop::advance(1);
    }
    void takeDown() {
        KSWorkspaceMainAlertManager()->deactivate(cover);
        RunLoop::advance(1);
    }
    // The pages move to the page at `index`, as the root view reports a paging.
    void settleOn(std::uint64_t index) {
        const auto from = static_cast<double>(cover->pages().lastSettledPageIndex());
        const auto to = static_cast<double>(index);
        cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
        restOn(index);
        cover->transitions().transitionSourceDidEndWithContext(
            source(), KSFoyerTransitionContextMake(SWInterval{from, true, to, true}, 1, to));
    }
    // The root view, as the source of the pages' transitions.
    KSFoyerViewTransitionSource& source() const { return *cover->foyerView(); }
    // The root view's pages rest with only the page at `index` in sight.
    void restOn(std::uint64_t index) const {
        cover->foyerView()->scrollView()->setVisiblePageRange(KSPagedScrollView::PageRange{index, 1});
    }
    std::shared_ptr<KSFoyerComponent> active(KSFoyerComponentType type) const {
        return cover->activeAppearance()->componentForTypeIdentifier(type, std::string("(active)"));
    }
    void clearEvents() {
        left->events.clear();
        camera->events.clear();
    }

    std::shared_ptr<TestPage> left = std::make_shared<TestPage>("left");
    std::shared_ptr<KSFoyerMainPageViewController> main = std::make_shared<KSFoyerMainPageViewController>();
    std::shared_ptr<TestPage> camera = std::make_shared<TestPage>("camera", KSFoyerCapabilityCamera);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
    std::shared_ptr<KSFoyerViewController> cover;
};

} // namespace

TEST(KSFoyerViewControllerConstructionTests, TheMainPageMustBeOneOfThePages) {
    const auto main = std::make_shared<KSFoyerMainPageViewController>();
    const auto other = std::make_shared<KSFoyerPageViewController>();
    EXPECT_THROW(KSFoyerViewController::withPageViewControllers({other}, main), InternalInconsistencyException);
}

TEST_F(KSFoyerViewControllerTests, BeforeTheFirstDisplayThereIsNoViewAndTheCoverIsNeitherActiveNorInactive) {
    EXPECT_EQ(cover->foyerView(), nullptr);
    EXPECT_FALSE(cover->isViewLoaded());
    EXPECT_EQ(static_cast<int>(cover->participantState()), 0);
    EXPECT_EQ(cover->displayLayoutElementIdentifier(), WKSDisplayLayoutElementLockScreenIdentifier);
    EXPECT_FALSE(cover->notificationDispatcher()->isActive());
}

TEST_F(KSFoyerViewControllerTests, EachDisplayGetsAFreshRootViewAndDateViewAndTheDispatcherFollowsTheDisplay) {
    show();
    const auto firstView = cover->foyerView();
    const auto firstDate = cover->dateViewController();
    ASSERT_NE(firstView, nullptr);
    ASSERT_NE(firstDate, nullptr);
    EXPECT_EQ(cover->participantState(), KSFoyerParticipantState::Active);
    EXPECT_TRUE(cover->notificationDispatcher()->isActive());
    EXPECT_EQ(cover->notificationDispatcher()->modalDestination().get(),
              KSFoyerViewControllerTestApi::modalNotificationDestination(*cover));
    EXPECT_EQ(cover->notificationDispatcher()->listDestination(),
              std::dynamic_pointer_cast<KSFoyerNotificationDestination>(main->contentViewController()));
    EXPECT_EQ(firstView->dateView(), firstDate->viewIfLoaded());

    takeDown();
    EXPECT_EQ(cover->foyerView(), nullptr);
    EXPECT_EQ(cover->dateViewController(), nullptr);
    EXPECT_EQ(cover->participantState(), KSFoyerParticipantState::Inactive);
    EXPECT_FALSE(cover->notificationDispatcher()->isActive());
    EXPECT_EQ(delegate->requests.back(), "enable KSFoyerActiveBehavior");

    show();
    EXPECT_NE(cover->foyerView(), nullptr);
    EXPECT_NE(cover->foyerView(), firstView);
    EXPECT_NE(cover->dateViewController(), firstDate);
}

TEST_F(KSFoyerViewControllerTests, APublishedLayoutWithTheCoverOnTopHasTheLockScreenElement) {
    show();
    const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);
    ASSERT_NE(layout, nullptr);
    const auto& elements = layout->elements();
    EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [](const auto& element) {
        return element->identifier() == WKSDisplayLayoutElementLockScreenIdentifier;
    }));
    EXPECT_FALSE(cover->behaviors().hasContentAboveFoyer());
}

TEST_F(KSFoyerViewControllerTests, AButtonGoesToTheSettledPageOnlyAndAnUntakenOneIsNotConsumed) {
    show();
    ASSERT_EQ(cover->pages().pageViewControllerAtIndex(cover->pages().lastSettledPageIndex()), main);
    clearEvents();
    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::LockButton));
    EXPECT_TRUE(left->events.empty());
    EXPECT_TRUE(camera->events.empty());

    // On the left page, which takes buttons.
    left->handlesButtons = true;
    settleOn(0);
    ASSERT_EQ(cover->pages().lastSettledPageIndex(), 0u);
    clearEvents();
    EXPECT_TRUE(cover->handleMenuButtonTap());
    EXPECT_EQ(left->events, (Names{"HomeButton"}));
    EXPECT_TRUE(camera->events.empty());
}

TEST_F(KSFoyerViewControllerTests, AnActiveModalLayerTakesButtonsAheadOfThePage) {
    show();
    left->handlesButtons = true;
    settleOn(0);
    const auto card = std::make_shared<TestContentViewController>("card");
    KSFoyerViewControllerTestApi::presentModalViewControllerAnimatedCompletion(*cover, card, false, nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(cover->layers().modalPresentationController()->participantState(),
              KSFoyerParticipantState::Active);
    clearEvents();

    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::LockButton));
    card->handlesButtons = true;
    EXPECT_TRUE(cover->handleEventType(KSFoyerEventType::LockButton));
    EXPECT_EQ(card->events, (Names{"LockButton", "LockButton"}));
    EXPECT_TRUE(left->events.empty());
}

TEST_F(KSFoyerViewControllerTests, HomeAndLockAreDroppedInScreenOffModeButVolumeIsRouted) {
    show();
    main->contentViewController();
    left->handlesButtons = true;
    settleOn(0);
    cover->setInScreenOffMode(true);
    clearEvents();

    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::HomeButton));
    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::LockButton));
    EXPECT_TRUE(cover->handleEventType(KSFoyerEventType::VolumeUpButton));
    EXPECT_EQ(left->events, (Names{"VolumeUpButton"}));
}

TEST_F(KSFoyerViewControllerTests, OtherEventsReachEveryPageAndActiveOutsideHandlersButNothingWhileInactive) {
    const auto active = std::make_shared<OutsideHandler>();
    const auto inactive = std::make_shared<OutsideHandler>();
    inactive->state = KSFoyerParticipantState::Inactive;
    cover->outsideParties().registerExternalEventHandler(active);
    cover->outsideParties().registerExternalEventHandler(inactive);
    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::BacklightChanged));
    EXPECT_TRUE(left->events.empty());

    show();
    clearEvents();
    active->events.clear();
    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::SignificantUserInteraction));
    EXPECT_EQ(left->events, (Names{"SignificantUserInteraction"}));
    // Also the camera page, whatever it is allowed now.
    EXPECT_EQ(camera->events, (Names{"SignificantUserInteraction"}));
    EXPECT_EQ(active->events, (Names{"SignificantUserInteraction"}));
    EXPECT_TRUE(inactive->events.empty());
}

TEST_F(KSFoyerViewControllerTests, LookupsAnswerOnlyForActiveParticipants) {
    const auto idle = std::make_shared<TestContentViewController>("idle");
    EXPECT_EQ(KSFoyerBehaviorForParticipant(nullptr), nullptr);
    EXPECT_EQ(KSFoyerAppearanceForParticipant(idle.get()), nullptr);
    EXPECT_EQ(KSFoyerPresentationForParticipant(idle.get()), nullptr);
    show();
    EXPECT_NE(KSFoyerBehaviorForParticipant(main.get()), nullptr);
}

TEST_F(KSFoyerViewControllerTests, WithoutATransitionShownComponentsAreOpaqueHiddenOnesClearAndTheTintIsClear) {
    show();
    ASSERT_NE(cover->activeAppearance(), nullptr);
    EXPECT_EQ(cover->activeAppearance()->identifier(), "(active)");
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::DateView)->alpha(), 1);
    EXPECT_FALSE(active(KSFoyerComponentType::DateView)->isHidden());
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::StatusBar)->alpha(), 1);
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::PageContent)->alpha(), 1);
    EXPECT_TRUE(active(KSFoyerComponentType::Wallpaper)->isHidden());
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::Tinting)->alpha(), 0);
    EXPECT_EQ(cover->activeAppearance()->backgroundStyle(), KSFoyerBackgroundStyle::Default);
    EXPECT_TRUE(cover->foyerView()->tintingView()->isHidden());
    EXPECT_FALSE(cover->activeAppearance()->isTransitional());
}

TEST_F(KSFoyerViewControllerTests, AnUnchangedAppearanceRaisesNoEvent) {
    show();
    settleOn(0);
    clearEvents();
    cover->compositor().updateActiveAppearanceForReason("again");
    EXPECT_FALSE(contains(left->events, "AppearanceChanged"));

    left->style = KSFoyerBackgroundStyle::Dark;
    left->rebuildAppearance();
    EXPECT_TRUE(contains(left->events, "AppearanceChanged"));
    EXPECT_EQ(cover->activeAppearance()->backgroundStyle(), KSFoyerBackgroundStyle::Dark);
}

TEST_F(KSFoyerViewControllerTests, AModalCardWithABackgroundStyleDecidesTheBackground) {
    show();
    settleOn(0);
    left->style = KSFoyerBackgroundStyle::Dark;
    left->rebuildAppearance();
    const auto card = std::make_shared<TestContentViewController>("card");
    card->style = KSFoyerBackgroundStyle::Light;
    KSFoyerViewControllerTestApi::presentModalViewControllerAnimatedCompletion(*cover, card, false, nullptr);
    RunLoop::advance(1);
    cover->compositor().updateActiveAppearanceForReason("card");
    EXPECT_EQ(cover->activeAppearance()->backgroundStyle(), KSFoyerBackgroundStyle::Light);
    EXPECT_EQ(cover->foyerView()->backgroundStyle(), KSFoyerBackgroundStyle::Light);
}

TEST_F(KSFoyerViewControllerTests, AFullHeightSlideableOffsetBecomesTheViewHeight) {
    show();
    settleOn(0);
    left->extraComponents = {KSFoyerComponent::slideableContent()->priority(10)->offset(Point{0, -202020})};
    left->rebuildAppearance();
    const double height = cover->foyerView()->bounds().size.height;
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::SlideableContent)->offset().y, -height);
    EXPECT_DOUBLE_EQ(cover->foyerView()->foregroundViewPositionOffset().y, -height);
}

TEST_F(KSFoyerViewControllerTests, HalfwayToAPageThatHidesTheDateItStaysShownWithTheStartingPage) {
    show();
    left->extraComponents = {KSFoyerComponent::dateView()->priority(10)->hidden(true)};
    left->rebuildAppearance();
    // From the main page (index 1) towards the left page (index 0).
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    cover->transitions().transitionSourceDidUpdateTransitionWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, 0.5));
    const auto date = active(KSFoyerComponentType::DateView);
    EXPECT_FALSE(date->isHidden());
    EXPECT_DOUBLE_EQ(date->alpha(), 1);
    EXPECT_EQ(date->value().integerValue(), 0);
    EXPECT_TRUE(cover->activeAppearance()->isTransitional());
    EXPECT_DOUBLE_EQ(cover->compositor().appearanceFraction(), 0.5);
    // A finger moves the pages: home presses are dropped.
    EXPECT_FALSE(cover->handleEventType(KSFoyerEventType::HomeButton));

    restOn(0);
    cover->transitions().transitionSourceDidEndWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, 0));
    EXPECT_TRUE(active(KSFoyerComponentType::DateView)->isHidden());
    EXPECT_DOUBLE_EQ(active(KSFoyerComponentType::DateView)->alpha(), 0);
    EXPECT_EQ(cover->compositor().previousAppearance(), nullptr);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 0u);
}

// The page a finger pages away from follows the drag out, as the page it
// approaches follows it in.
TEST_F(KSFoyerViewControllerTests, ThePageLeftFollowsTheDragOut) {
    show();
    settleOn(0);
    ASSERT_EQ(left->appearState(), TKViewControllerAppearState::Appeared);
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    for (const double value : {0.25, 0.5}) {
        cover->transitions().transitionSourceDidUpdateTransitionWithContext(
            source(), KSFoyerTransitionContextMake(SWInterval{0, true, 1, true}, 3, value));
    }
    EXPECT_TRUE(left->isTransitioning());
    EXPECT_EQ(left->appearState(), TKViewControllerAppearState::Disappearing);
    EXPECT_EQ(left->progressUpdates, (std::vector<std::pair<bool, double>>{{false, 0.25}, {false, 0.5}}));
    EXPECT_EQ(main->appearState(), TKViewControllerAppearState::Appearing);

    restOn(1);
    cover->transitions().transitionSourceDidEndWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{0, true, 1, true}, 3, 1));
    EXPECT_FALSE(left->isTransitioning());
    EXPECT_EQ(left->appearState(), TKViewControllerAppearState::Disappeared);
    EXPECT_EQ(main->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 1u);
}

TEST_F(KSFoyerViewControllerTests, TheTintComesInOnlyAfterFortyPercentOfATransition) {
    show();
    left->extraComponents = {KSFoyerComponent::tinting()->priority(10)->hidden(false)};
    left->rebuildAppearance();
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    struct Step {
        double value;
        double alpha;
    };
    for (const Step step : {Step{0.8, 0}, Step{0.4, 0.5 * 0.2 / 0.6}, Step{0, 0.5}}) {
        cover->transitions().transitionSourceDidUpdateTransitionWithContext(
            source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, step.value));
        EXPECT_NEAR(active(KSFoyerComponentType::Tinting)->alpha(), step.alpha, 1e-9) << step.value;
        EXPECT_FALSE(active(KSFoyerComponentType::Tinting)->isHidden());
    }
}

TEST_F(KSFoyerViewControllerTests, ABehaviourUpdateDuringATransitionIsDroppedAndItsEndUpdatesOnce) {
    show();
    const int before = observer->changes;
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    left->restricted = KSFoyerCapabilityTapmark;
    left->rebuildBehavior();
    EXPECT_EQ(observer->changes, before);
    EXPECT_TRUE(delegate->requests.empty());
    restOn(0);
    cover->transitions().transitionSourceDidEndWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 1, 0));
    EXPECT_TRUE(cover->activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityTapmark));
    EXPECT_EQ(observer->changes, before + 1);
    EXPECT_EQ(delegate->requests.back(), "disable KSFoyerActiveBehavior");
}

TEST_F(KSFoyerViewControllerTests, AnActiveModalLayerLeavesTheSettledPageOutOfTheBehaviour) {
    show();
    left->restricted = KSFoyerCapabilityTapmark;
    left->proximity = KSFoyerProximityDetectionMode::FaceContact;
    left->rebuildBehavior();
    settleOn(0);
    EXPECT_TRUE(cover->activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityTapmark));
    EXPECT_TRUE(cover->expectsFaceContact());

    const auto card = std::make_shared<TestContentViewController>("card");
    card->restricted = KSFoyerCapabilityLogout;
    KSFoyerViewControllerTestApi::presentModalViewControllerAnimatedCompletion(*cover, card, false, nullptr);
    RunLoop::advance(1);
    EXPECT_FALSE(cover->activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityTapmark));
    EXPECT_TRUE(cover->activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityLogout));
    EXPECT_FALSE(cover->expectsFaceContact());
    EXPECT_EQ(delegate->requests, (Names{"disable KSFoyerActiveBehavior", "enable KSFoyerActiveBehavior"}));
}

TEST_F(KSFoyerViewControllerTests, ContentAboveTheCoverMakesNotificationsTemporaryAndReachesTheDispatcher) {
    show();
    clearEvents();
    cover->behaviors().setHasContentAboveFoyer(true);
    EXPECT_EQ(left->events, (Names{"DidResignActive", "IdleTimerWillRefresh", "IdleTimerDidRefresh",
                                   "SignificantUserInteraction"}));
    cover->behaviors().updateActiveBehaviorsForReason("above");
    EXPECT_EQ(cover->activeBehavior()->notificationBehavior(), KSFoyerNotificationBehavior::Temporary);
    EXPECT_EQ(cover->activeBehavior()->scrollingStrategy(), KSFoyerScrollingStrategy::Default);
    ASSERT_NE(cover->notificationDispatcher()->activeBehavior(), nullptr);
    EXPECT_EQ(cover->notificationDispatcher()->activeBehavior()->notificationBehavior(),
              KSFoyerNotificationBehavior::Temporary);
}

TEST_F(KSFoyerViewControllerTests, AScreenWakeByLiftToWakeShortensTheIdleTimeForThatUpdate) {
    show();
    struct Case {
        std::int64_t source;
        KSFoyerIdleTimerDuration duration;
    };
    for (const Case c : {Case{20, KSFoyerIdleTimerDuration::LiftToWakeNoContent}, Case{1, KSFoyerIdleTimerDuration::Default}}) {
        Value::Dictionary userInfo{{std::string(KSBacklightChangeSourceKey), Value(c.source)}};
        NotificationCenter::defaultCenter()->post(std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                                                  Value(userInfo));
        EXPECT_EQ(cover->activeBehavior()->idleTimerDuration(), c.duration) << c.source;
    }
}

TEST_F(KSFoyerViewControllerTests, TheStatusBarIsHeldAtLevelFourAndAFakeOneHidesTheRealOne) {
    show();
    ASSERT_NE(cover->statusBar().assertion(), nullptr);
    EXPECT_EQ(cover->statusBar().assertion()->level(), 4u);
    EXPECT_EQ(cover->statusBar().assertion()->reason(), "KSFoyerStatusBar");
    ASSERT_NE(cover->statusBar().assertion()->settings(), nullptr);
    EXPECT_EQ(cover->statusBar().assertion()->settings()->style(), cover->statusBarStyle());
    EXPECT_EQ(cover->statusBar().fakeView(), nullptr);
    // The status bar shows the time exactly while the cover's own clock is hidden.
    const auto stateProvider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    EXPECT_FALSE(stateProvider->isTimeEnabled());
    settleOn(0);
    left->extraComponents = {KSFoyerComponent::dateView()->priority(10)->hidden(true)};
    left->rebuildAppearance();
    EXPECT_TRUE(cover->shouldShowLockStatusBarTime());
    EXPECT_TRUE(stateProvider->isTimeEnabled());
    left->extraComponents.clear();
    left->rebuildAppearance();
    EXPECT_FALSE(stateProvider->isTimeEnabled());

    settleOn(0);
    left->extraComponents = {
        KSFoyerComponent::statusBar()->priority(10)->flag(SWSettingFlagYes)->value(Value(std::int64_t{2}))};
    left->rebuildAppearance();
    ASSERT_NE(cover->statusBar().fakeView(), nullptr);
    EXPECT_EQ(cover->foyerView()->fakeStatusBarView(), cover->statusBar().fakeView());
    EXPECT_EQ(cover->foyerView()->fakeStatusBarLevel(), 2u);
    EXPECT_NE(cover->statusBar().fakeView()->styleRequest(), nullptr) << "the fake bar takes the cover's style";
    EXPECT_TRUE(cover->statusBar().fakeView()->showsForegroundView()) << "the fake bar draws its items";
    EXPECT_FALSE(cover->statusBar().fakeView()->currentData().itemIsEnabled[TKStatusBarView::kTimeItem])
        << "the cover's own clock shows";
    ASSERT_NE(cover->statusBar().hideAssertionForScrolling(), nullptr);
    EXPECT_EQ(cover->statusBar().hideAssertionForScrolling()->level(), 5u);
    EXPECT_TRUE(cover->statusBar().hideAssertionForScrolling()->statusBarHidden());

    cover->statusBar().updateForLockScreenTeardown();
    cover->compositor().updateActiveAppearanceForReason("teardown");
    left->extraComponents.clear();
    left->rebuildAppearance();
    EXPECT_EQ(cover->statusBar().assertion(), nullptr);
    EXPECT_EQ(cover->statusBar().hideAssertionForScrolling(), nullptr);
}

TEST_F(KSFoyerViewControllerTests, AShownWallpaperComponentMakesOneEffectViewAndSuspendsWallpaperAnimation) {
    show();
    settleOn(0);
    left->extraComponents = {KSFoyerComponent::wallpaper()->priority(10)->hidden(false)};
    left->rebuildAppearance();
    const auto effect = std::dynamic_pointer_cast<KSFoyerWallpaperEffectView>(cover->foyerView()->wallpaperEffectView());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(KSShellServices::current().wallpaper().wallpaperController()->isWallpaperAnimationSuspended());
    EXPECT_EQ(effect->variant(), 0);
    EXPECT_EQ(effect->transformOptions(), 2u);
    EXPECT_EQ(effect->wallpaperStyle(), KSWallpaperStyleNormal);
    EXPECT_TRUE(effect->forcesOpaque());
    EXPECT_TRUE(effect->fullscreen());
    const KSFoyerBackgroundStyle made = cover->foyerView()->backgroundStyle();
    EXPECT_EQ(effect->backgroundView()->backgroundStyle(), made);
    // The cover background inside stays above what the wallpaper effect adds, at its size.
    effect->addSubview(std::make_shared<TKView>(Rect{}));
    EXPECT_EQ(effect->subviews().back(), effect->backgroundView());
    effect->layoutIfNeeded();
    EXPECT_EQ(effect->backgroundView()->frame(), effect->bounds());

    left->style = KSFoyerBackgroundStyle::Dark;
    left->rebuildAppearance();
    EXPECT_EQ(cover->foyerView()->wallpaperEffectView(), effect);
    EXPECT_EQ(effect->backgroundView()->backgroundStyle(), made) << "an effect view keeps the style it was made with";

    left->extraComponents.clear();
    left->rebuildAppearance();
    EXPECT_EQ(cover->foyerView()->wallpaperEffectView(), nullptr);
    EXPECT_FALSE(KSShellServices::current().wallpaper().wallpaperController()->isWallpaperAnimationSuspended());
}

TEST_F(KSFoyerViewControllerTests, ADateViewFlagCentresItAndItsValueAlignsItToAPage) {
    show();
    settleOn(0);
    EXPECT_EQ(cover->foyerView()->dateViewPageAlignment(), KSFoyerNoPage);
    left->extraComponents = {
        KSFoyerComponent::dateView()->priority(10)->flag(SWSettingFlagYes)->value(Value(std::int64_t{2})),
        KSFoyerComponent::pageContent()->priority(10)->flag(SWSettingFlagNo)};
    left->rebuildAppearance();
    EXPECT_TRUE(cover->foyerView()->forceDateViewCentered());
    EXPECT_EQ(cover->foyerView()->dateViewPageAlignment(), 2);
    EXPECT_FALSE(cover->foyerView()->scrollView()->bounces());
}

TEST_F(KSFoyerViewControllerTests, ARotationHoldsAppearanceUpdatesUntilItsAnimationAndPostsItsEndOnce) {
    show();
    settleOn(0);
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "FoyerRotationDone", nullptr, nullptr, [&](const Notification&) { ++posts; });
    const auto rotation = std::make_shared<HeldRotation>();
    cover->viewWillTransitionToSizeWithTransitionCoordinator(Size{667, 375}, rotation);
    EXPECT_TRUE(KSFoyerViewControllerTestApi::preventsAppearanceUpdatesForRotation(*cover));
    left->style = KSFoyerBackgroundStyle::Dark;
    left->rebuildAppearance();
    EXPECT_EQ(cover->activeAppearance()->backgroundStyle(), KSFoyerBackgroundStyle::Default);

    rotation->finish();
    EXPECT_FALSE(KSFoyerViewControllerTestApi::preventsAppearanceUpdatesForRotation(*cover));
    EXPECT_EQ(cover->activeAppearance()->backgroundStyle(), KSFoyerBackgroundStyle::Dark);
    EXPECT_EQ(posts, 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSFoyerViewControllerTests, OnAPhoneTheCoverStaysPortrait) {
    EXPECT_FALSE(cover->shouldAutorotate());
    EXPECT_EQ(cover->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait);
    EXPECT_EQ(cover->preferredInterfaceOrientationForPresentation(), TKInterfaceOrientation::Portrait);
}

TEST_F(KSFoyerViewControllerTests, TheLockScreenManagerBuildsTheCoverWithItsDestination) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto foyer = manager->foyerViewController();
    ASSERT_NE(foyer, nullptr);
    EXPECT_EQ(manager->lockScreenViewController(), foyer);
    EXPECT_EQ(manager->notificationDestination(), foyer->notificationDispatcher());
    // The pages are today, main and camera.
    const auto& pages = foyer->pages().pageViewControllers();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(pages[0]), nullptr);
    EXPECT_EQ(pages[1], foyer->pages().mainPageViewController());
    EXPECT_NE(std::dynamic_pointer_cast<KSFoyerCameraPageViewController>(pages[2]), nullptr);
}

namespace {

// The left page needs the logout capability, which outside parties may restrict.
class KSFoyerViewControllerPagesTests : public KSFoyerViewControllerTests {
protected:
    void SetUp() override {
        left->required = KSFoyerCapabilityLogout;
        KSFoyerViewControllerTests::SetUp();
    }
    using Pages = KSFoyerViewController::PageViewControllers;
    Pages allowed() const { return cover->pages().allowedPageViewControllers(); }
    Pages leftAndMain() const { return {left, main}; }
};

std::shared_ptr<KSLockScreenActionContext> actionContext(std::int32_t intent, std::function<void()> block) {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setIdentifier("test action");
    context->setSource(KSUnlockSource::DeviceUnlockRequest);
    context->setIntent(intent);
    context->setAction(std::move(block));
    return context;
}

} // namespace

TEST_F(KSFoyerViewControllerPagesTests, ARestrictedPageGoesAwayAndComesBackInItsPlace) {
    show();
    // The camera page is never allowed here (no lock-screen camera).
    ASSERT_EQ(allowed(), leftAndMain());
    settleOn(0);
    ASSERT_EQ(cover->pages().visiblePageViewController(), left);

    auto outside = std::make_shared<OutsideBehavior>();
    outside->restricted = KSFoyerCapabilityLogout;
    cover->outsideParties().registerExternalBehaviorProvider(outside);
    EXPECT_EQ(allowed(), (Pages{main}));
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 0u);
    EXPECT_TRUE(cover->isMainPageVisible());
    EXPECT_EQ(left->parentViewController(), nullptr);
    EXPECT_EQ(left->foyerViewController(), nullptr);

    // Back in front of the main page, which stays the one shown.
    outside->restricted = 0;
    cover->outsideParties().externalBehaviorProviderBehaviorChanged(outside);
    EXPECT_EQ(allowed(), leftAndMain());
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 1u);
    EXPECT_EQ(cover->pages().visiblePageViewController(), main);
    EXPECT_EQ(left->foyerViewController(), cover);

    // A provider that goes away without unregistering no longer counts.
    outside->restricted = KSFoyerCapabilityLogout;
    cover->outsideParties().externalBehaviorProviderBehaviorChanged(outside);
    ASSERT_EQ(allowed(), (Pages{main}));
    outside.reset();
    cover->behaviors().updateActiveBehaviorsForReason("test");
    EXPECT_EQ(allowed(), leftAndMain());
}

TEST_F(KSFoyerViewControllerPagesTests, PagesAreFoundByIndexAndNoneIsVisibleBetweenTwo) {
    show();
    EXPECT_EQ(cover->pages().pageViewControllerAtIndex(1), main);
    EXPECT_EQ(cover->pages().pageViewControllerAtIndex(2), nullptr);
    EXPECT_EQ(cover->pages().pageViewControllerAtIndex(static_cast<std::uint64_t>(KSFoyerNoPage)), nullptr);
    EXPECT_EQ(KSFoyerViewControllerTestApi::indexOfCameraPage(*cover),
              static_cast<std::uint64_t>(KSFoyerNoPage));
    EXPECT_EQ(cover->pages().indexOfPageViewControllerClass<KSFoyerMainPageViewController>(), 1u);
    cover->foyerView()->scrollView()->setVisiblePageRange(KSPagedScrollView::PageRange{0, 2});
    EXPECT_EQ(cover->pages().visiblePageViewController(), nullptr);
}

TEST_F(KSFoyerViewControllerPagesTests, ActivatingAPageHidesThePasscodeFirstAndNoPageOnlyCompletes) {
    show();
    int completions = 0;
    cover->pages().activatePageAnimatedWithCompletion(static_cast<std::uint64_t>(KSFoyerNoPage), true,
                                                      [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cover->pages().visiblePageViewController(), main);

    cover->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
    RunLoop::advance(1);
    ASSERT_TRUE(cover->isPasscodeLockVisible());
    cover->pages().activatePageAnimatedWithCompletion(0, false, [&] { ++completions; });
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(cover->pages().visiblePageViewController(), left);
}

TEST_F(KSFoyerViewControllerPagesTests, ActivatingAPageFirstTakesTheApplicationBelowTheCoverAway) {
    show();
    const auto bottom = std::make_shared<KSFoyerSlidingPresentationViewController>();
    bottom->setPresenter(cover);
    cover->layers().setBottomPresentationController(bottom);
    const auto window = showInWindow(bottom);
    bottom->presentContentViewControllerAnimated(std::make_shared<TestContentViewController>("below"), false);
    RunLoop::advance(1);
    ASSERT_TRUE(bottom->isPresentingContent());
    bool done = false;
    cover->pages().activatePageAnimatedWithCompletion(0, false, [&] { done = true; });
    RunLoop::advance(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(bottom->isPresentingContent());
    EXPECT_EQ(cover->pages().visiblePageViewController(), left);
}

TEST_F(KSFoyerViewControllerPagesTests, AnActionWithoutIntentRunsAtOnceAndAFailedUnlockDropsOnlyItsOwnContext) {
    show();
    int ran = 0;
    cover->handleActionFromSender(KSFoyerAction::actionWithContext(actionContext(0, [&] { ++ran; })), left);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(delegate->unlocks.empty());

    const auto first = actionContext(2, [&] { ++ran; });
    cover->handleActionFromSender(KSFoyerAction::actionWithContext(first), left);
    ASSERT_EQ(delegate->unlocks.size(), 1u);
    EXPECT_EQ(delegate->unlocks[0]->name(), "test action");
    EXPECT_EQ(delegate->unlocks[0]->source(), KSUnlockSource::DeviceUnlockRequest);
    EXPECT_EQ(delegate->unlocks[0]->intent(), 2);
    EXPECT_EQ(cover->_customLockScreenActionContext(), first);

    // A newer action replaced the first before its unlock failed: the newer one stays.
    const auto second = actionContext(2, [&] { ++ran; });
    cover->handleActionFromSender(KSFoyerAction::actionWithContext(second), left);
    delegate->unlockCompletions[0](false);
    EXPECT_EQ(cover->_customLockScreenActionContext(), second);
    delegate->unlockCompletions[1](false);
    EXPECT_EQ(cover->_customLockScreenActionContext(), nullptr);
    EXPECT_EQ(ran, 1);
}

TEST_F(KSFoyerViewControllerPagesTests, ADismissFromAPageGoesBackToTheMainPage) {
    show();
    // The root view's own animated paging settles the cover on the left page.
    cover->pages().activatePageAnimatedWithCompletion(0, true, nullptr);
    RunLoop::advance(2);
    ASSERT_EQ(cover->pages().lastSettledPageIndex(), 0u);
    EXPECT_EQ(left->appearState(), TKViewControllerAppearState::Appeared);
    cover->handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::Dismiss), left);
    RunLoop::advance(2);
    EXPECT_EQ(cover->pages().visiblePageViewController(), main);
    EXPECT_TRUE(cover->isMainPageVisible());
}

TEST_F(KSFoyerViewControllerPagesTests, OneSourceAtATimeAndAFingerLocksTheOrientationUntilTheEnd) {
    show();
    const auto locks = KSShellServices::current().backlight().orientationLockManager();
    const auto lockedFor = [&](const std::string& reason) { return locks->lockOverrideReasons().count(reason) == 1; };
    // The root controller settles the pages with its own source; the view's is ignored meanwhile.
    KSFoyerViewTransitionSource& own = *cover;
    cover->transitions().transitionSourceWillBeginWithType(own, KSFoyerTransitionTypePaging);
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    cover->transitions().transitionSourceDidUpdateTransitionWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, 0.5));
    EXPECT_FALSE(cover->transitions().isTransitioningInteractively());
    EXPECT_FALSE(lockedFor("KSFoyerLockOrientationForInteractiveTransition"));
    cover->transitions().transitionSourceDidEndWithContext(
        own, KSFoyerTransitionContextMake(SWInterval{1, true, 1, true}, 1, 1));
    EXPECT_FALSE(cover->isTransitioning());
    EXPECT_FALSE(lockedFor("KSFoyerIsTransitioning"));

    clearEvents();
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    EXPECT_TRUE(lockedFor("KSFoyerIsTransitioning"));
    ASSERT_NE(cover->transitions().displayLayoutTransition(), nullptr);
    EXPECT_TRUE(cover->transitions().displayLayoutTransition()->isTransitioning());
    EXPECT_EQ(cover->transitions().displayLayoutTransition()->transitionReason(),
              "com.orvane.kestrine.lock-screen.scroll");
    // Past a fifth of the way the screen is kept up, once.
    for (const double value : {0.9, 0.7, 0.5}) {
        cover->transitions().transitionSourceDidUpdateTransitionWithContext(
            source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, value));
    }
    EXPECT_TRUE(cover->transitions().transitionDisabledIdleTimer());
    EXPECT_TRUE(cover->idleTimer().isDisabledForReason("KSFoyerIsTransitioning"));
    EXPECT_EQ(std::count(left->events.begin(), left->events.end(), "SignificantUserInteraction"), 1);
    EXPECT_TRUE(cover->transitions().isTransitioningInteractively());
    EXPECT_TRUE(lockedFor("KSFoyerLockOrientationForInteractiveTransition"));
    EXPECT_TRUE(left->isTransitioning());

    restOn(0);
    cover->transitions().transitionSourceDidEndWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, 0));
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 0u);
    EXPECT_EQ(cover->transitionContext().mode, 0);
    EXPECT_FALSE(left->isTransitioning());
    EXPECT_EQ(left->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(main->appearState(), TKViewControllerAppearState::Disappeared);
    EXPECT_FALSE(cover->transitions().transitionDisabledIdleTimer());
    EXPECT_FALSE(cover->idleTimer().isDisabledForReason("KSFoyerIsTransitioning"));
    EXPECT_FALSE(cover->transitions().displayLayoutTransition()->isTransitioning());
    EXPECT_FALSE(lockedFor("KSFoyerLockOrientationForInteractiveTransition"));
    EXPECT_FALSE(lockedFor("KSFoyerIsTransitioning"));

    // A degenerate update with nothing under way changes nothing.
    cover->transitions().transitionSourceDidUpdateTransitionWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 1, true}, 3, 1));
    EXPECT_EQ(cover->transitionContext().mode, 0);
}

TEST_F(KSFoyerViewControllerPagesTests, APagingThatEndsBetweenTwoPagesKeepsTheEndedContext) {
    show();
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    cover->foyerView()->scrollView()->setVisiblePageRange(KSPagedScrollView::PageRange{0, 2});
    const auto ended = KSFoyerTransitionContextMake(SWInterval{1, true, 0, true}, 3, 0.5);
    cover->transitions().transitionSourceDidEndWithContext(source(), ended);
    EXPECT_EQ(cover->pages().lastSettledPageIndex(), 1u);
    EXPECT_EQ(cover->transitionContext(), ended);
}

namespace {

// An outside party with one region of the window, such as a panel over the cover.
class OutsidePresentation : public Object, public KSFoyerExternalPresentationProviding {
public:
    explicit OutsidePresentation(std::shared_ptr<TKCoordinateSpace> space) : space(std::move(space)) {}
    std::string foyerIdentifier() const override { return "OutsidePresentation"; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override { return space; }
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override {
        return {KSFoyerRegion::regionForCoordinateSpaceWithExtent(space, Rect::make(0, 0, 100, 50))};
    }
    std::shared_ptr<TKCoordinateSpace> space;
};

} // namespace

TEST_F(KSFoyerViewControllerPagesTests, AnOutsidePresentationJoinsTheCoversPresentationUntilItLeaves) {
    show();
    ASSERT_NE(cover->externalPresentation(), nullptr);
    EXPECT_TRUE(cover->externalPresentation()->regions().empty());
    const auto outside = std::make_shared<OutsidePresentation>(cover->foyerView()->window());
    cover->outsideParties().registerExternalPresentationProvider(outside);
    EXPECT_EQ(cover->externalPresentation()->regions().size(), 1u);
    EXPECT_EQ(cover->compositor().activePresentation()->regions().size(),
              cover->externalPresentation()->regions().size() +
                  KSFoyerPresentation::presentationForProvider(main.get())->regions().size());
    cover->outsideParties().unregisterExternalPresentationProvider(outside);
    EXPECT_TRUE(cover->externalPresentation()->regions().empty());
}

TEST_F(KSFoyerViewControllerPagesTests, AppearanceUpdatesFromInactivePartsAreDroppedAndDuringATransitionOnlyComplete) {
    show();
    const auto card = std::make_shared<TestContentViewController>("card");
    int completions = 0;
    cover->updateAppearanceForControllerWithAnimationSettingsCompletion(card, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 0);

    const auto before = cover->activeAppearance();
    cover->transitions().transitionSourceWillBeginWithType(source(), KSFoyerTransitionTypePaging);
    cover->updateAppearanceForControllerWithAnimationSettingsCompletion(main, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cover->activeAppearance(), before);
    restOn(1);
    cover->transitions().transitionSourceDidEndWithContext(
        source(), KSFoyerTransitionContextMake(SWInterval{1, true, 1, true}, 1, 1));

    cover->updateAppearanceForControllerWithAnimationSettingsCompletion(main, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
}
