#include "KSFoyerTestControllers.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Controllers = KSFoyerPresentationViewController::ContentViewControllers;

// A root shown in a window, and content controllers by name.
class KSFoyerPresentationViewControllerTests : public testing::Test {
protected:
    void SetUp() override { window = showInWindow(root); }

    std::shared_ptr<TestContentViewController> make(std::string name, std::int64_t priority = 0,
                                                    std::int64_t type = 0) {
        auto controller = std::make_shared<TestContentViewController>(std::move(name));
        controller->priority = priority;
        controller->type = type;
        return controller;
    }

    // The names of the controllers, front first.
    static std::vector<std::string> names(const Controllers& controllers) {
        std::vector<std::string> result;
        for (const auto& controller : controllers) {
            result.push_back(controller->appearanceIdentifier());
        }
        return result;
    }

    void present(const std::shared_ptr<TestContentViewController>& controller, bool animated = false) {
        root->presentContentViewControllerAnimated(controller, animated);
    }

    bool isShown(const std::shared_ptr<TestContentViewController>& controller) const {
        return controller->parentViewController() == root && controller->view()->superview() == root->view();
    }

    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<TKWindow> window;
};

TEST_F(KSFoyerPresentationViewControllerTests, ContentIsOrderedByPriorityWithTheNewestFirstAmongEquals) {
    const auto a = make("A", 5);
    const auto b = make("B", 5);
    const auto c = make("C", 600);
    present(a);
    present(b);
    EXPECT_EQ(names(root->contentViewControllers()), (std::vector<std::string>{"B", "A"}));
    present(c);
    EXPECT_EQ(names(root->contentViewControllers()), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(names(root->presentedViewControllers()), (std::vector<std::string>{"C", "B", "A"}));
    for (const auto& controller : {a, b, c}) {
        EXPECT_TRUE(isShown(controller)) << controller->name;
        EXPECT_EQ(controller->presenter(), root);
        EXPECT_TRUE(controller->isPresentation());
    }

    root->view()->layoutIfNeeded();
    const auto subviews = root->view()->subviews();
    const auto at = [&](const auto& controller) {
        return std::find(subviews.begin(), subviews.end(), controller->view()) - subviews.begin();
    };
    EXPECT_GT(at(c), at(b));
    EXPECT_GT(at(b), at(a));

    bool completed = false;
    root->presentContentViewControllerAnimatedCompletion(a, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    root->presentContentViewControllerAnimatedCompletion(nullptr, true, [&] { completed = false; });
    EXPECT_TRUE(completed);
}

TEST_F(KSFoyerPresentationViewControllerTests, ACoveringControllerHidesWhatLiesBehindItUntilItGoes) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::int64_t, std::int64_t>> priorityAndType;
        std::vector<std::string> active;
    };
    const Case cases[] = {
        {"covering in front", {{10, 2}, {0, 0}}, {"0"}},
        {"an ordinary controller in front of a covering one", {{10, 1}, {5, 2}, {0, 0}}, {"0", "1"}},
        {"nothing covers", {{10, 0}, {5, 1}}, {"0", "1"}},
    };
    for (const Case& c : cases) {
        const auto container = std::make_shared<KSFoyerPresentationViewController>();
        container->view();
        for (std::size_t i = 0; i < c.priorityAndType.size(); ++i) {
            const auto& [priority, type] = c.priorityAndType[i];
            container->presentContentViewControllerAnimated(make(std::to_string(i), priority, type), false);
        }
        EXPECT_EQ(names(container->presentedViewControllers()), c.active) << c.name;
    }

    const auto cover = make("cover", 10, 2);
    const auto behind = make("behind");
    behind->restricted = KSFoyerCapabilityCamera;
    behind->idleTimerMode = KSFoyerIdleTimerMode::Disabled;
    present(behind);
    present(cover);
    EXPECT_EQ(names(root->presentedViewControllers()), std::vector<std::string>{"cover"});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(isShown(behind));
    EXPECT_TRUE(root->behavior()->areRestrictedCapabilities(KSFoyerCapabilityCamera));
    EXPECT_EQ(root->idleTimerMode(), KSFoyerIdleTimerMode::Inherit);

    root->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::BacklightChanged));
    EXPECT_EQ(behind->events, std::vector<std::string>{"BacklightChanged"});
    EXPECT_EQ(cover->events, std::vector<std::string>{"BacklightChanged"});
    root->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton));
    EXPECT_EQ(behind->events.size(), 1u);

    root->dismissContentViewControllerAnimated(cover, false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(names(root->presentedViewControllers()), std::vector<std::string>{"behind"});
    EXPECT_TRUE(isShown(behind));
    EXPECT_FALSE(isShown(cover));
    EXPECT_EQ(cover->presenter(), nullptr);
    EXPECT_FALSE(cover->isPresentation());
    EXPECT_EQ(root->idleTimerMode(), KSFoyerIdleTimerMode::Disabled);
}

TEST_F(KSFoyerPresentationViewControllerTests, ContentPresentedBeforeTheViewLoadsIsShownWhenItLoads) {
    const auto container = std::make_shared<KSFoyerPresentationViewController>();
    const auto a = make("A");
    bool completed = false;
    container->presentContentViewControllerAnimatedCompletion(a, true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(names(container->contentViewControllers()), std::vector<std::string>{"A"});
    EXPECT_TRUE(container->presentedViewControllers().empty());
    EXPECT_EQ(a->parentViewController(), nullptr);

    container->view();
    EXPECT_EQ(names(container->presentedViewControllers()), std::vector<std::string>{"A"});
    EXPECT_EQ(a->parentViewController(), container);
    EXPECT_EQ(a->view()->alpha(), 1);
}

TEST_F(KSFoyerPresentationViewControllerTests, AnUpdateThatOnlyReordersLeavesTheActiveListAlone) {
    const auto a = make("A", 1);
    const auto b = make("B", 2);
    const auto cover = make("cover", 0, 2);
    for (const auto& controller : {cover, a, b}) {
        present(controller);
    }
    RunLoop::runUntilIdle();
    EXPECT_EQ(names(root->presentedViewControllers()), (std::vector<std::string>{"B", "A", "cover"}));

    a->priority = 3;
    present(make("covered", -1));
    EXPECT_EQ(names(root->contentViewControllers()),
              (std::vector<std::string>{"A", "B", "cover", "covered"}));
    EXPECT_EQ(names(root->presentedViewControllers()), (std::vector<std::string>{"B", "A", "cover"}));
}

TEST_F(KSFoyerPresentationViewControllerTests, DismissingEverythingAlsoDismissesTheContainer) {
    const auto container = std::make_shared<KSFoyerPresentationViewController>();
    root->presentContentViewControllerAnimated(std::static_pointer_cast<KSFoyerViewControllerBase>(container),
                                               false);
    bool completed = false;
    container->dismissPresentationAnimatedCompletion(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    ASSERT_EQ(root->actions.size(), 1u);
    EXPECT_EQ(root->actions[0].action->type(), KSFoyerActionType::Dismiss);
    EXPECT_EQ(root->actions[0].sender, container);

    const auto a = make("A");
    container->presentContentViewControllerAnimated(a, false);
    container->dismissPresentationAnimatedCompletion(false, [&] { completed = false; });
    EXPECT_TRUE(completed);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->actions.size(), 2u);
    EXPECT_FALSE(container->hasContent());
}

TEST_F(KSFoyerPresentationViewControllerTests, AnimatedTransitionsFadeAndCompleteOnTheClock) {
    const auto a = make("A");
    bool presented = false;
    root->presentContentViewControllerAnimatedCompletion(a, true, [&] { presented = true; });
    EXPECT_TRUE(root->isTransitioning());
    EXPECT_EQ(root->participantState(), KSFoyerParticipantState::Active);
    EXPECT_TRUE(isShown(a));
    EXPECT_EQ(a->view()->alpha(), 1);
    RunLoop::advance(0.3);
    EXPECT_FALSE(presented);
    RunLoop::advance(0.2);
    EXPECT_TRUE(presented);
    EXPECT_FALSE(root->isTransitioning());
    EXPECT_TRUE(a->isPresentation());

    bool dismissed = false;
    root->dismissContentViewControllerAnimatedCompletion(a, true, [&] { dismissed = true; });
    EXPECT_TRUE(isShown(a));
    RunLoop::advance(0.5);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(isShown(a));
    EXPECT_EQ(a->view()->alpha(), 1);
    EXPECT_TRUE(a->view()->isUserInteractionEnabled());
    EXPECT_EQ(root->participantState(), KSFoyerParticipantState::Inactive);
}

TEST_F(KSFoyerPresentationViewControllerTests, AControllerPresentedAgainDuringItsDismissalStays) {
    const auto a = make("A");
    present(a);
    RunLoop::runUntilIdle();
    root->dismissContentViewControllerAnimated(a, true);
    RunLoop::advance(0.1);
    present(a, true);
    RunLoop::advance(1);
    EXPECT_TRUE(isShown(a));
    EXPECT_EQ(a->view()->alpha(), 1);
    EXPECT_TRUE(a->isPresentation());
    EXPECT_FALSE(root->isTransitioning());

    present(make("B"), true);
    root->dismissContentViewControllerAnimated(a, true);
    present(a, true);
    root->dismissContentViewControllerAnimated(a, true);
    RunLoop::advance(1);
    EXPECT_FALSE(isShown(a));
    EXPECT_FALSE(a->isPresentation());
}

TEST_F(KSFoyerPresentationViewControllerTests, AControllerWithItsOwnTransitionEndsItWhenItIsDone) {
    const auto a = make("A");
    a->transition = 1;
    bool presented = false;
    root->presentContentViewControllerAnimatedCompletion(a, true, [&] { presented = true; });
    EXPECT_EQ(a->customTransitions, std::vector<bool>{true});
    RunLoop::advance(1);
    EXPECT_FALSE(presented);
    EXPECT_TRUE(root->isTransitioning());
    ASSERT_TRUE(a->pendingCustomTransition);
    std::exchange(a->pendingCustomTransition, nullptr)();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(presented);
    EXPECT_FALSE(root->isTransitioning());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Got signal: Presenting: A").empty());

    root->dismissContentViewControllerAnimated(a, true);
    EXPECT_EQ(a->customTransitions, (std::vector<bool>{true, false}));
    EXPECT_TRUE(isShown(a));
    std::exchange(a->pendingCustomTransition, nullptr)();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(isShown(a));
}

TEST_F(KSFoyerPresentationViewControllerTests, ATransitionThatNeverEndsIsAProgrammingError) {
    const auto a = make("A");
    a->transition = 1;
    present(a, true);
    a->pendingCustomTransition = nullptr;
    try {
        RunLoop::runUntilIdle();
        FAIL() << "the lost transition went unnoticed";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(),
                  "KSFoyerPresentationViewController: content transition completion was not "
                  "called with missing signals: Presenting: A");
    }
}

TEST_F(KSFoyerPresentationViewControllerTests,
       ButtonEventsGoToTheActiveControllersFrontFirstUntilOneTakesThem) {
    const auto front = make("front", 3);
    const auto taker = make("taker", 2);
    const auto back = make("back", 1);
    taker->handlesButtons = true;
    for (const auto& controller : {back, taker, front}) {
        present(controller);
    }
    const auto home = KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton);
    EXPECT_TRUE(root->wouldHandleButtonEvent(home));
    EXPECT_TRUE(root->handleEvent(home));
    EXPECT_EQ(front->events, std::vector<std::string>{"HomeButton"});
    EXPECT_EQ(taker->events, std::vector<std::string>{"HomeButton"});
    EXPECT_TRUE(back->events.empty());

    taker->handlesButtons = false;
    EXPECT_FALSE(root->wouldHandleButtonEvent(home));
    EXPECT_FALSE(root->handleEvent(home));
    EXPECT_EQ(back->events, std::vector<std::string>{"HomeButton"});
}

TEST_F(KSFoyerPresentationViewControllerTests, AppearanceReportsDuringTheContainersOwnRebuildAreIgnored) {
    const auto a = make("A");
    present(a);
    RunLoop::runUntilIdle();
    a->style = KSFoyerBackgroundStyle::MediumDark;
    TestEnvironment::logs().clear();
    root->rebuildEverythingForReason("test");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "TestRootViewController: Ignoring appearance update from TestContentViewController"));
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("reflowing for appearance update").empty());
    EXPECT_EQ(root->backgroundStyle(), KSFoyerBackgroundStyle::MediumDark);
    EXPECT_NE(root->legibilitySettings(), nullptr);

    a->style = KSFoyerBackgroundStyle::Dark;
    a->rebuildAppearance();
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("TestRootViewController reflowing for appearance update from "
                                        "TestContentViewController")
                     .empty());
    ASSERT_FALSE(a->presentations.empty());
    EXPECT_EQ(a->presentations.back()->identifier(), "PresentationAggregation");
}

TEST_F(KSFoyerPresentationViewControllerTests, EachControllerSeesTheRegionsOfThoseInFrontOfIt) {
    const auto front = make("front", 2);
    const auto back = make("back", 1);
    const auto card = std::make_shared<TKView>(Rect::make(0, 100, 200, 200));
    front->view()->addSubview(card);
    front->registerViewForRole(card, KSFoyerRegionRole::Content);
    present(back);
    present(front);
    RunLoop::runUntilIdle();

    front->presentations.clear();
    back->presentations.clear();
    root->updatePresentationAnimated(false);
    ASSERT_EQ(front->presentations.size(), 1u);
    ASSERT_EQ(back->presentations.size(), 1u);
    EXPECT_TRUE(front->presentations[0]->regions().empty());
    ASSERT_EQ(back->presentations[0]->regions().size(), 1u);
    EXPECT_EQ(back->presentations[0]->regions()[0]->identity(), card);
    EXPECT_EQ(root->presentation()->regions().size(), 1u);

    const std::string text = root->description();
    EXPECT_NE(text.find("presentingContent = YES"), std::string::npos) << text;
    EXPECT_NE(text.find("presentedViewControllers = ["), std::string::npos) << text;
}

} // namespace
