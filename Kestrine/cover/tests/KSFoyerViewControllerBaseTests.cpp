/*
 * Tests the base class that cover controllers share, using small test controllers under a root
 * that counts updates and records actions. A child's behavior, appearance or action climbs through
 * its presenter or parent to the root, and a record that comes out unchanged stops the climb. In
 * the other direction, the root passes down the regions of others, and registered views fade out
 * or return in answer. The fixture presents one content controller without animation, and tests
 * add children to it or call the root directly. The last tests follow participant state and the
 * display layout element as a window is shown and hidden.
 */
#include "KSFoyerTestControllers.h"

#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerViewBase.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScrollView.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Content presented without animation in a root shown in a window.
class KSFoyerViewControllerBaseTests : public testing::Test {
protected:
    // The root is in its window before the content is presented, and the run loop is drained so
    // that update counts read by a test start from a settled state.
    void SetUp() override {
        window = showInWindow(root);
        root->presentContentViewControllerAnimated(content, false);
        RunLoop::runUntilIdle();
    }

    bool logged(const std::string& message) const { return TestEnvironment::logs().containsMessage(message); }

    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<TestContentViewController> content = std::make_shared<TestContentViewController>();
    std::shared_ptr<TKWindow> window;
};

// A participant that is no cover controller.
class PlainParticipant : public KSFoyerParticipating {
public:
    std::string foyerIdentifier() const override { return "plain"; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
};

TEST(KSFoyerViewControllerBaseAloneTests, AControllerWithoutPresenterKeepsItsRecordsToItself) {
    const auto alone = std::make_shared<TestContentViewController>();
    EXPECT_EQ(alone->foyerIdentifier(), "TestContentViewController");
    EXPECT_EQ(alone->participantState(), KSFoyerParticipantState::Inactive);
    // Before the view is loaded, the appearance is identified by the controller's class name and
    // what follows it. Loading the view below changes the identifier to the controller's own, even
    // in the appearance already held.
    EXPECT_NE(alone->appearance()->identifier().find("<TestContentViewController: "), std::string::npos);
    alone->restricted = KSFoyerCapabilityCamera;
    // The field is only an input to the rebuild, and restrictedCapabilities() is read after the
    // record has been made again.
    alone->rebuildBehavior();
    EXPECT_EQ(alone->restrictedCapabilities(), KSFoyerCapabilityCamera);
    // With no presenter there is nowhere for the action to climb to, and the call has to return
    // without effect.
    alone->dismiss();
    EXPECT_EQ(alone->activeAppearance(), nullptr);
    EXPECT_EQ(alone->presentation(), nullptr);

    alone->view();
    EXPECT_EQ(alone->appearanceIdentifier(), "content");
    EXPECT_EQ(alone->appearance()->identifier(), "content");
    EXPECT_TRUE(isFoyerView(*alone->view()));
    EXPECT_EQ(alone->view()->layer()->name(), "TestContentViewController");
}

TEST_F(KSFoyerViewControllerBaseTests, AChangeClimbsToTheRootAndAnUnchangedRecordEndsTheClimb) {
    EXPECT_EQ(content->presenter(), root);
    const int behaviorUpdates = root->behaviorUpdates;
    content->restricted = KSFoyerCapabilityCamera;
    content->rebuildBehavior();
    EXPECT_EQ(root->behaviorUpdates, behaviorUpdates + 1);
    EXPECT_TRUE(root->behavior()->areRestrictedCapabilities(KSFoyerCapabilityCamera));

    // Nothing changed since the last rebuild, so the new record equals the old one. The update
    // ends at the content with a log message, and the root's count stays where it was.
    content->rebuildBehavior();
    EXPECT_EQ(root->behaviorUpdates, behaviorUpdates + 1);
    EXPECT_TRUE(
        logged("TestContentViewController: Ignoring behavior update from TestContentViewController."));

    const int appearanceUpdates = root->appearanceUpdates;
    content->style = KSFoyerBackgroundStyle::Dark;
    content->rebuildAppearance();
    EXPECT_EQ(root->appearanceUpdates, appearanceUpdates + 1);
    EXPECT_EQ(root->backgroundStyle(), KSFoyerBackgroundStyle::Dark);
    EXPECT_NE(content->legibilitySettings(), nullptr);
    // The appearance follows the same rule as the behavior: a repeated rebuild with the same style
    // does not reach the root.
    content->rebuildAppearance();
    EXPECT_EQ(root->appearanceUpdates, appearanceUpdates + 1);
}

TEST_F(KSFoyerViewControllerBaseTests, AnAppearanceUpdateThatChangesNothingAboveIsDroppedWithItsCompletion) {
    const auto inner = std::make_shared<TestContentViewController>("inner");
    content->addChildViewController(inner);
    inner->didMoveToParentViewController(content);

    bool completed = false;
    // This block changes nothing and returns no animation settings. The content drops the update,
    // and the completion is dropped with it, so callers cannot rely on it being run.
    inner->updateAppearanceCompletion([](KSFoyerAppearance&) { return nullptr; }, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(
        logged("TestContentViewController: Ignoring appearance update from TestContentViewController"));

    const auto settings = SWAnimationSettings::settingsWithDuration(0.2);
    // Here the block does change the style, so the update reaches the root with the very settings
    // object the block returned. The completion has run by the time the call returns, with no turn
    // of the run loop.
    content->updateAppearanceCompletion(
        [&](KSFoyerAppearance& appearance) {
            appearance.setBackgroundStyle(KSFoyerBackgroundStyle::Light);
            return settings;
        },
        [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(root->backgroundStyle(), KSFoyerBackgroundStyle::Light);
    EXPECT_EQ(root->lastAppearanceSettings, settings);

    // The block edits the content's behavior, and the root's idle warn mode shows that the edit
    // was carried up.
    content->updateBehavior(
        [](KSFoyerBehavior& behavior) { behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Warn); });
    EXPECT_EQ(root->idleWarnMode(), KSFoyerIdleWarnMode::Warn);
}

TEST_F(KSFoyerViewControllerBaseTests, ActionsClimbWithTheirFirstSender) {
    const auto inner = std::make_shared<TestContentViewController>("inner");
    content->addChildViewController(inner);
    inner->didMoveToParentViewController(content);

    inner->dismiss();
    content->dismiss();
    ASSERT_EQ(root->actions.size(), 2u);
    EXPECT_EQ(root->actions[0].action->type(), KSFoyerActionType::Dismiss);
    // Both dismissals deliver the same action, so the two records can be told apart only by their
    // sender.
    EXPECT_EQ(root->actions[0].action, root->actions[1].action);
    // The first action passed through the content on its way up, yet the root still sees the inner
    // controller as its sender.
    EXPECT_EQ(root->actions[0].sender, inner);
    EXPECT_EQ(root->actions[1].sender, content);

    // The sender is a participant but no cover controller, so the content does not pass the action
    // on and the root still has two.
    content->handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer),
                                    std::make_shared<PlainParticipant>());
    EXPECT_EQ(root->actions.size(), 2u);
}

TEST_F(KSFoyerViewControllerBaseTests, RegisteredViewsYieldToTheRegionsOfOthers) {
    const auto accessory = std::make_shared<TKView>(Rect::make(0, 500, 100, 50));
    const auto list = std::make_shared<TKView>(Rect::make(0, 100, 300, 300));
    content->view()->addSubview(accessory);
    content->view()->addSubview(list);
    content->registerViewForRole(accessory, KSFoyerRegionRole::Accessory);
    content->registerViewForRoleOptions(list, KSFoyerRegionRole::Content,
                                        KSFoyerRegionOptionReservedForHorizontalScrolling);
    EXPECT_TRUE(foyerRegionIsReservedForHorizontalScrolling(*list));

    // The overlay spans y 0 to 560 and so covers both the accessory at 500 to 550 and the list at
    // 100 to 400. Only the accessory yields, because content stays visible under an overlay.
    const auto overlay = std::make_shared<TKView>(Rect::make(0, 0, 300, 560));
    window->addSubview(overlay);
    root->outsidePresentation = KSFoyerPresentation::presentationWithCoordinateSpace(window);
    root->outsidePresentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpace(overlay)->role(KSFoyerRegionRole::Overlay));
    // Adding regions to the outside presentation hides nothing by itself; the views react when the
    // root updates its presentation.
    root->updatePresentationAnimated(false);
    EXPECT_EQ(accessory->alpha(), 0);
    EXPECT_EQ(list->alpha(), 1);

    // This region spans y 350 to 400 and so meets the list but not the accessory. Content yields
    // to the content of others, so the list now fades too.
    const auto otherContent = std::make_shared<TKView>(Rect::make(0, 350, 50, 50));
    window->addSubview(otherContent);
    root->outsidePresentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpace(otherContent)->role(KSFoyerRegionRole::Content));
    root->updatePresentationAnimated(false);
    EXPECT_EQ(list->alpha(), 0);

    // The log is emptied before each of the two passes. The first brings both views back and
    // reports it, while the second finds nothing to change and must stay silent.
    TestEnvironment::logs().clear();
    root->outsidePresentation = nullptr;
    root->updatePresentationAnimated(false);
    EXPECT_EQ(accessory->alpha(), 1);
    EXPECT_EQ(list->alpha(), 1);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Showing view").empty());
    TestEnvironment::logs().clear();
    root->updatePresentationAnimated(false);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Showing view").empty());

    // Unregistering clears the role and the scrolling reservation together, so no mark stays on a
    // view the controller has let go.
    content->unregisterView(list);
    EXPECT_EQ(foyerRegionRole(*list), KSFoyerRegionRole::None);
    EXPECT_FALSE(foyerRegionIsReservedForHorizontalScrolling(*list));
    // A role of None is rejected with an exception, while a null view is ignored: if the next call
    // threw, the test would fail.
    EXPECT_THROW(content->registerViewForRole(list, KSFoyerRegionRole::None), InternalInconsistencyException);
    content->registerViewForRole(nullptr, KSFoyerRegionRole::Content);
}

TEST_F(KSFoyerViewControllerBaseTests, ThePresentationHoldsTheVisiblePartOfEachRegisteredView) {
    const auto scrollView = std::make_shared<TKScrollView>(Rect::make(0, 100, 300, 400));
    // The content is shorter than the scroll view, 150 against 400, so the region below is only
    // 150 high instead of covering the whole frame.
    scrollView->setContentSize({300, 150});
    const auto faded = std::make_shared<TKView>(Rect::make(0, 550, 100, 20));
    faded->setAlpha(0);
    const auto unplaced = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    content->view()->addSubview(scrollView);
    content->view()->addSubview(faded);
    content->registerViewForRole(scrollView, KSFoyerRegionRole::Content);
    content->registerViewForRole(faded, KSFoyerRegionRole::Accessory);
    // This view was never given a superview, so three views are registered but only two regions
    // come out.
    content->registerViewForRole(unplaced, KSFoyerRegionRole::Accessory);
    content->rebuildAppearance();

    const auto presentation = content->presentation();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->coordinateSpace(), window);
    EXPECT_EQ(presentation->identifier(), "TestContentViewController");
    ASSERT_EQ(presentation->regions().size(), 2u);
    // Regions come in the order of registration, which the two index lookups depend on.
    const auto& scrolled = presentation->regions()[0];
    EXPECT_EQ(scrolled->extent(), Rect::make(0, 100, 300, 150));
    EXPECT_EQ(scrolled->role(), KSFoyerRegionRole::Content);
    EXPECT_EQ(scrolled->provider(), scrollView);
    const auto& hidden = presentation->regions()[1];
    EXPECT_EQ(hidden->identity(), faded);
    // An alpha of zero does not mark the region as hidden. The view keeps its place in the
    // presentation although it cannot be seen.
    EXPECT_FALSE(hidden->isHidden());

    const int appearanceUpdates = root->appearanceUpdates;
    content->unregisterAllViews();
    content->rebuildAppearance();
    EXPECT_TRUE(content->presentation()->regions().empty());
    // Nothing but the registrations changed, so losing the regions is enough to make the update
    // climb to the root.
    EXPECT_EQ(root->appearanceUpdates, appearanceUpdates + 1);
}

TEST_F(KSFoyerViewControllerBaseTests, ConsumableEventsAreAnsweredOnlyThroughTheIsolatedController) {
    const auto child = std::make_shared<TestContentViewController>("child");
    child->handlesButtons = true;
    content->addChildViewController(child);
    child->didMoveToParentViewController(content);

    const auto home = KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton);
    // The qualified call runs the base implementation and bypasses any override in the test
    // controller. The child is ready to handle buttons, yet the base neither offers it the home
    // button nor answers for it.
    EXPECT_FALSE(content->KSFoyerViewControllerBase::handleEvent(home));
    EXPECT_TRUE(child->events.empty());
    EXPECT_FALSE(content->KSFoyerViewControllerBase::wouldHandleButtonEvent(home));

    // Screen Off is not held back in this way, so the base forwards it to the ordinary child.
    content->KSFoyerViewControllerBase::handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOff));
    EXPECT_EQ(child->events, std::vector<std::string>{"Screen Off"});
}

TEST_F(KSFoyerViewControllerBaseTests, PresentedMarksWaitForTheEndOfADismissal) {
    EXPECT_TRUE(content->isPresentation());
    // The two directions differ. A dismissal clears the mark only in didTransition, so the content
    // still counts as presented while it is leaving, whereas a presentation sets it already in
    // willTransition.
    content->willTransitionToPresented(false);
    EXPECT_TRUE(content->isPresentation());
    content->didTransitionToPresented(false);
    EXPECT_FALSE(content->isPresentation());
    content->willTransitionToPresented(true);
    EXPECT_TRUE(content->isPresentation());
}

TEST_F(KSFoyerViewControllerBaseTests, TheDescriptionShowsTheStateAndTheRecords) {
    const std::string text = content->description();
    // Only fragments are compared, and a failure prints the missing part along with the whole
    // description.
    for (const char* part :
         {"isolatingContent = NO", "presenter = <TestRootViewController", "appearState = Appeared",
          "presentationType = 0", "appearance = <KSFoyerAppearance", "behavior = <KSFoyerBehavior",
          "presentation = <KSFoyerPresentation"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
}

// Names a display layout element, and records its state as it disappears.
class LayoutElementContent : public TestContentViewController {
public:
    std::optional<std::string> displayLayoutElementIdentifier() const override { return "com.test.cover"; }
    void viewWillDisappear(bool animated) override {
        TestContentViewController::viewWillDisappear(animated);
        // Read after the base class has done its own work, so the entry shows whether that work
        // already ended the active state.
        statesWhileDisappearing.push_back(participantState());
    }
    std::vector<KSFoyerParticipantState> statesWhileDisappearing;
};

TEST(KSFoyerViewControllerBaseLifeTests, AShownControllerIsActiveAndKeepsADisplayLayoutElement) {
    const auto controller = std::make_shared<LayoutElementContent>();
    EXPECT_EQ(controller->participantState(), KSFoyerParticipantState::Inactive);
    const auto window = showInWindow(controller);
    EXPECT_EQ(controller->participantState(), KSFoyerParticipantState::Active);
    const auto element = controller->displayLayoutElement();
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->isActivated());
    EXPECT_EQ(element->identifier(), "com.test.cover");
    EXPECT_EQ(element->element()->layoutRole(), 6);
    EXPECT_TRUE(element->element()->fillsDisplayBounds());
    EXPECT_NE(controller->succinctDescription().find("layoutID = com.test.cover"), std::string::npos);

    // The event turns the element off while the controller is still on screen, so activation is
    // not tied to visibility alone.
    controller->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::DeactivateLayoutElement));
    EXPECT_FALSE(element->isActivated());

    window->setHidden(true);
    // There is one entry because the window was hidden once, and it is Active: the controller
    // turns Inactive only after viewWillDisappear.
    EXPECT_EQ(controller->statesWhileDisappearing, std::vector{KSFoyerParticipantState::Active});
    EXPECT_EQ(controller->participantState(), KSFoyerParticipantState::Inactive);
    window->setHidden(false);
    // Showing the window again reuses the same element and activates it, so a reference taken
    // earlier stays valid across hiding.
    EXPECT_EQ(controller->displayLayoutElement(), element);
    EXPECT_TRUE(element->isActivated());
}

} // namespace
