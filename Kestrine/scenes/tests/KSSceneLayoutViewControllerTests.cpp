/*
 * Exercises the scene layout controller through whole transitions: a target layout goes in, and
 * the tests read back the element controllers, their views, the reuse pool, the delegate's notes
 * and the elements published for the display. Small doubles stand in for element controllers and
 * are created by name through a class registry. A context gets its start and target layouts from a
 * delegate and one entity per element, and the controller then runs begin followed by end with
 * that same context. Most tests share a fixture that builds a layout controller of its own. The
 * last two boot a scene manager instead and watch its window follow the layout.
 */
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutViewControllerTestApi.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/tests/KSSceneManagerTesting.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionContext.h"
#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KSSceneManagerTesting::published;

// Each name has to agree in three places: the double's className(), its registration in SetUp, and
// the class name a layout element carries. The description test also spells out the first name as
// a literal, so renaming it means changing that string too.
constexpr std::string_view kPublishing = "KSTestPublishingElementViewController";
constexpr std::string_view kSingleUse = "KSTestSingleUseElementViewController";
constexpr std::string_view kDeferredApp = "KSTestDeferredAppContainerViewController";

// Publishes its element, like the element views of applications do, and
// records its visibility transitions.
class PublishingController : public KSLayoutElementViewController {
public:
    using KSLayoutElementViewController::KSLayoutElementViewController;
    std::string className() const override { return std::string(kPublishing); }

    // The base class runs first, so the element is already configured when the double adds its own
    // display element. The counter grows on every call and is never reset, not even when the
    // controller goes through the pool, which lets a test tell a fresh controller from a used one.
    void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                  const std::shared_ptr<KSLayoutElement>& element,
                                                  const std::shared_ptr<KSLayoutState>& state) override {
        KSLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, state);
        ++configurations;
        // A controller is configured again when its element changes role, for example. The check
        // keeps a display element that is already set instead of replacing it with a new object.
        if (!displayLayoutElement()) {
            _setDisplayLayoutElement(std::make_shared<WKDisplayLayoutElement>(
                display()->type(), element->identifier().value_or(""),
                WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>()));
        }
    }
    void willBeginTransitionToVisible(bool visible) override {
        KSLayoutElementViewController::willBeginTransitionToVisible(visible);
        transitions.push_back(visible ? "begin visible" : "begin hidden");
        // Read after the base call, so it records whether the view is hidden once the base class
        // has done its part of the beginning transition. Each later begin overwrites it.
        hiddenAtBegin = containerView()->isHidden();
    }
    void didEndTransitionToVisible(bool visible) override {
        KSLayoutElementViewController::didEndTransitionToVisible(visible);
        transitions.push_back(visible ? "end visible" : "end hidden");
    }

    std::vector<std::string> transitions;
    int configurations = 0;
    bool hiddenAtBegin = false;
};

// Differs from the base only in refusing reuse, so what happens to it on leaving the layout can be
// put down to that answer.
class SingleUseController final : public KSLayoutElementViewController {
public:
    using KSLayoutElementViewController::KSLayoutElementViewController;
    std::string className() const override { return std::string(kSingleUse); }
    bool supportsReuse() const override { return false; }
};

// An application container whose display-mode changes finish when told;
// it stands for an application without one.
class DeferredAppContainer final : public KSAppContainerViewController {
public:
    using KSAppContainerViewController::KSAppContainerViewController;
    std::string className() const override { return std::string(kDeferredApp); }
    // Calls the element controller's configuration directly and skips the one of its immediate
    // base, KSAppContainerViewController. The double therefore gets its element and state without
    // the application-specific setup.
    void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                  const std::shared_ptr<KSLayoutElement>& element,
                                                  const std::shared_ptr<KSLayoutState>& state) override {
        KSLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, state);
    }
    // Ignores the mode, options and animation and only stores the completion, so the test decides
    // when and in which order containers report back. A second call replaces a completion that has
    // not run yet.
    void setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode, std::uint64_t,
                                                             const std::shared_ptr<SWUIAnimationFactory>&,
                                                             std::function<void()> completion) override {
        pending = std::move(completion);
    }
    // Empty until a display mode has been set, and calling an empty std::function throws. Running
    // it does not clear it, so a test can report the same completion twice.
    std::function<void()> pending;
};

// Counts the presentation hook.
class HookedLayoutController final : public KSSceneLayoutViewController {
public:
    using KSSceneLayoutViewController::KSSceneLayoutViewController;
    int presentationChanges = 0;

protected:
    void _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(
        KSLayoutElementViewController&, const std::shared_ptr<KSLayoutElement>&,
        const std::shared_ptr<KSLayoutElement>&) override {
        ++presentationChanges;
    }
};

// Keeps the notes in order of arrival, so a test can check both the values and how many came.
// Comparing with a vector holding one true, for instance, also rules out a repeated note.
class VisibilityRecorder final : public Object, public KSSceneLayoutViewControllerDelegate {
public:
    void sceneLayoutControllerNoteHasVisibleElements(const std::shared_ptr<KSSceneLayoutViewController>&,
                                                     bool visible) override {
        notes.push_back(visible);
    }
    std::vector<bool> notes;
};

// Hands a context a chosen target layout.
class ChosenLayout final : public Object, public KSWorkspaceTransitionLayoutDelegate {
public:
    ChosenLayout(std::shared_ptr<KSSceneLayoutViewController> controller,
                 std::shared_ptr<KSLayoutState> target)
        : controller(std::move(controller)), target(std::move(target)) {}
    std::shared_ptr<KSLayoutState> layoutStateForTransitionContext(KSWorkspaceTransitionContext&) override {
        return target;
    }
    std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext&) override {
        // Asked of the controller at the time of the call instead of being stored at construction,
        // so a context starts from whatever layout the controller has by then.
        return controller->layoutState();
    }
    Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext&,
                                                  const KSWorkspaceEntity&) override {
        return {};
    }
    std::shared_ptr<KSSceneLayoutViewController> controller;
    std::shared_ptr<KSLayoutState> target;
};

// Short form of a layout element for the tests. With the default class, {"notes",
// KSLayoutRole::Primary} is enough to get a PublishingController. The class name is a view, so it
// must refer to text that outlives the struct, as the constants and literals used here do.
struct Placed {
    std::string identifier;
    KSLayoutRole role;
    std::string_view className = kPublishing;
};

// Gives each test a new layout controller on the main display, with a recorder as its delegate,
// and the helpers to build a target and move to it. The display comes from a shared manager and
// the class registry is static, so those two are not made anew for each test.
class KSSceneLayoutViewControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test of the fixture, so the same names are registered repeatedly
        // within one process. This has to come before any transition, because an element whose
        // class name is unknown makes the beginning of a transition throw.
        KSLayoutElementViewController::registerClass(
            std::string(kPublishing), [](std::shared_ptr<WKSDisplay> display) {
                return std::make_shared<PublishingController>(std::move(display));
            });
        KSLayoutElementViewController::registerClass(
            std::string(kSingleUse), [](std::shared_ptr<WKSDisplay> display) {
                return std::make_shared<SingleUseController>(std::move(display));
            });
        KSLayoutElementViewController::registerClass(
            std::string(kDeferredApp), [](std::shared_ptr<WKSDisplay> display) {
                return std::make_shared<DeferredAppContainer>(std::move(display));
            });
        display = WKDisplayManager::sharedInstance()->mainDisplay();
        controller = std::make_shared<HookedLayoutController>(display);
        recorder = std::make_shared<VisibilityRecorder>();
        // The fixture holds the recorder itself, both to read its notes and to keep it alive
        // however the controller refers to its delegate.
        controller->setDelegate(recorder);
    }

    // Makes new element objects on each call, even for the same identifiers. Two states built from
    // equal lists are therefore equal in content but not the same objects, which the rotation test
    // depends on. An empty list gives the state with nothing to show.
    static std::shared_ptr<KSLayoutState>
    stateWith(const std::vector<Placed>& placed,
              TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait) {
        std::vector<std::shared_ptr<KSLayoutElement>> elements;
        for (const Placed& p : placed) {
            elements.push_back(std::make_shared<KSLayoutElement>(p.identifier, p.role, 0, 0,
                                                                 std::string(p.className), nullptr));
        }
        return std::make_shared<KSLayoutState>(std::move(elements), orientation);
    }

    // Prepares a context the controller accepts: a layout delegate plus, for each target element,
    // an entity with the same identifier and role. For {"maps", Side} that is an entity "maps"
    // stored under the string for Side. Since the key comes from the role alone, two elements with
    // one role would compete for the same key. Elements that leave the layout get no entity.
    std::shared_ptr<KSWorkspaceTransitionContext> contextTo(const std::shared_ptr<KSLayoutState>& target) {
        auto context = KSWorkspaceTransitionContext::context();
        auto layout = std::make_shared<ChosenLayout>(controller, target);
        // Keeps the delegate alive until the test ends, whether or not the context owns it.
        layouts.push_back(layout);
        context->setLayoutDelegate(layout);
        for (const auto& element : target->elements()) {
            auto entity = KSWorkspaceEntity::entity();
            entity->setIdentifier(element->identifier());
            entity->setLayoutRole(element->layoutRole());
            context->setEntityForKey(entity, KSStringFromLayoutRole(element->layoutRole()));
        }
        return context;
    }

    // Runs a complete transition in one call. Tests that look at the state in between build the
    // context themselves and call begin and end separately.
    void moveTo(const std::shared_ptr<KSLayoutState>& target) {
        controller->updateLayoutStateWithContext(contextTo(target));
    }

    // Returns null in two cases: no controller holds the role, or the one that does is of another
    // class. To prove that a role is empty, ask the layout controller directly, as the role-change
    // test does for Side.
    std::shared_ptr<PublishingController> publishing(KSLayoutRole role) const {
        return std::dynamic_pointer_cast<PublishingController>(
            controller->layoutElementControllerForLayoutRole(role));
    }

    std::shared_ptr<WKSDisplay> display;
    std::shared_ptr<HookedLayoutController> controller;
    std::shared_ptr<VisibilityRecorder> recorder;
    std::vector<std::shared_ptr<ChosenLayout>> layouts;
};

// The controller made in SetUp is enough for the home screen to be published; no transition has
// run yet. Its level is 0, while an element in the primary role is later published with the same
// role, 1, but at level 1.
TEST_F(KSSceneLayoutViewControllerTests, ANewControllerPublishesTheHomeScreen) {
    const auto home = published(KSSDisplayLayoutElementHomeScreenIdentifier);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->layoutRole(), 1);
    EXPECT_EQ(home->level(), 0);
    EXPECT_TRUE(home->fillsDisplayBounds());
    EXPECT_FALSE(controller->hasVisibleElements());
    EXPECT_FALSE(controller->_isCurrentlyTransitioning());
}

TEST_F(KSSceneLayoutViewControllerTests,
       AnElementAppearsHiddenDuringTheTransitionAndShownFramedAndPublishedAtItsEnd) {
    const auto context = contextTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    // Begin already creates the controller, adds it as a child and puts its view into the scene
    // container, all while the view stays hidden. Showing and publishing wait for the end.
    controller->beginLayoutStateTransitionWithContext(context);
    EXPECT_TRUE(controller->_isCurrentlyTransitioning());
    EXPECT_EQ(recorder->notes, std::vector<bool>{true}) << "the window shows as the transition begins";
    const auto notes = publishing(KSLayoutRole::Primary);
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->hiddenAtBegin);
    EXPECT_TRUE(notes->containerView()->isHidden());
    EXPECT_EQ(notes->parentViewController(), controller);
    EXPECT_EQ(notes->containerView()->superview(), controller->sceneContainerView());

    controller->endLayoutStateTransitionForContext(context);
    EXPECT_FALSE(controller->_isCurrentlyTransitioning());
    EXPECT_FALSE(notes->containerView()->isHidden());
    EXPECT_EQ(notes->containerView()->frame(), display->referenceBounds());
    EXPECT_EQ(notes->transitions, (std::vector<std::string>{"begin visible", "end visible"}));
    const auto element = published("notes");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->layoutRole(), 1);
    EXPECT_EQ(element->level(), 1);
    EXPECT_EQ(element->referenceFrame(), display->referenceBounds());
    // The context is released at the end, and the home screen is withdrawn because an element now
    // covers its place.
    EXPECT_EQ(controller->_transitionContext(), nullptr);
    EXPECT_EQ(published(KSSDisplayLayoutElementHomeScreenIdentifier), nullptr);
}

TEST_F(KSSceneLayoutViewControllerTests,
       LeavingForTheEmptyStateHidesTheWindowOnlyAtTheEndAndPoolsTheController) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    const auto notes = publishing(KSLayoutRole::Primary);
    // The first move left one note and a begin and end pair behind. Clearing them makes the later
    // comparisons cover the departure alone.
    recorder->notes.clear();
    notes->transitions.clear();

    const auto context = contextTo(stateWith({}));
    controller->beginLayoutStateTransitionWithContext(context);
    EXPECT_TRUE(recorder->notes.empty()) << "nothing said while the transition to nothing runs";
    // While the transition runs, the departing controller is still reachable by its old role, but
    // through the accessor for the layout being left.
    EXPECT_EQ(controller->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary),
              notes);
    controller->endLayoutStateTransitionForContext(context);
    EXPECT_EQ(recorder->notes, std::vector<bool>{false});
    EXPECT_NE(published(KSSDisplayLayoutElementHomeScreenIdentifier), nullptr);
    EXPECT_EQ(published("notes"), nullptr);
    EXPECT_EQ(notes->transitions, (std::vector<std::string>{"begin hidden", "end hidden"}));
    // A pooled controller is detached from its parent, its delegate and its element, so that
    // nothing of "notes" is left when it next serves another element.
    EXPECT_EQ(notes->parentViewController(), nullptr);
    EXPECT_EQ(notes->delegate(), nullptr);
    EXPECT_EQ(notes->layoutElement(), nullptr);
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::reusableLayoutElementControllerCountOfClass(*controller,
                                                                                              kPublishing),
              1u);

    // The pool goes by class, not by identifier: "maps" uses the same default class as "notes", so
    // it receives the very same object and the pool count falls from 1 to 0.
    moveTo(stateWith({{"maps", KSLayoutRole::Primary}}));
    EXPECT_EQ(publishing(KSLayoutRole::Primary), notes) << "taken from the pool";
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::reusableLayoutElementControllerCountOfClass(*controller,
                                                                                              kPublishing),
              0u);
    EXPECT_EQ(*notes->layoutElement()->identifier(), "maps");
}

// The counterpart of pooling: a controller that answers false to supportsReuse is stripped of its
// element and parent but not kept. The local pointer holds it alive so that it can still be
// examined after the layout controller has let it go.
TEST_F(KSSceneLayoutViewControllerTests, AControllerThatCannotBeReusedIsInvalidated) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary, kSingleUse}}));
    const auto single = controller->primaryLayoutElementController();
    ASSERT_NE(std::dynamic_pointer_cast<SingleUseController>(single), nullptr);
    moveTo(stateWith({}));
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::reusableLayoutElementControllerCountOfClass(*controller,
                                                                                              kSingleUse),
              0u);
    EXPECT_EQ(single->layoutElement(), nullptr);
    EXPECT_EQ(single->parentViewController(), nullptr);
}

// Controllers are matched to elements by identifier, not by role, so "maps" takes its controller
// and view along from Side to Primary. Otherwise the view would be replaced in the middle of the
// change.
TEST_F(KSSceneLayoutViewControllerTests, AnElementKeepsItsControllerWhenItChangesRole) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}, {"maps", KSLayoutRole::Side}}));
    const auto maps = publishing(KSLayoutRole::Side);
    EXPECT_EQ(maps->preferredLayoutLevel(), 1);
    const auto view = maps->containerView();
    // Reset so that the count covers the second move alone. In it "maps" is the one controller
    // that is kept and gets a different element, hence exactly 1; "notes" leaves and does not
    // count.
    controller->presentationChanges = 0;

    moveTo(stateWith({{"maps", KSLayoutRole::Primary}}));
    EXPECT_EQ(publishing(KSLayoutRole::Primary), maps);
    EXPECT_EQ(maps->containerView(), view);
    EXPECT_EQ(maps->layoutElement()->layoutRole(), KSLayoutRole::Primary) << "configured again";
    EXPECT_EQ(controller->presentationChanges, 1) << "its element changed";
    EXPECT_EQ(controller->layoutElementControllerForLayoutRole(KSLayoutRole::Side), nullptr);
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::reusableLayoutElementControllerCountOfClass(*controller,
                                                                                              kPublishing),
              1u)
        << "notes went to the pool";
    EXPECT_EQ(published("maps")->layoutRole(), 1);
}

// An external role is part of the layout state but has no controller here. When "maps" moves from
// such a role to Side there is nothing to carry over, although the identifier was in the previous
// layout.
TEST_F(KSSceneLayoutViewControllerTests, AnElementThatWasOnlyExternalGetsANewController) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}, {"maps", KSLayoutRole::ExternalInactiveSide}}));
    EXPECT_EQ(controller->layoutElementControllers().size(), 1u) << "external roles are not shown here";
    const auto notes = publishing(KSLayoutRole::Primary);
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}, {"maps", KSLayoutRole::Side}}));
    EXPECT_EQ(publishing(KSLayoutRole::Primary), notes);
    EXPECT_NE(publishing(KSLayoutRole::Side), nullptr);
    // A count of 1 shows that the controller was configured once and had not served before. The
    // pool could not have supplied one either, as the only earlier controller is still in use for
    // "notes".
    EXPECT_EQ(publishing(KSLayoutRole::Side)->configurations, 1);
}

// Only the orientation differs between the two states, Portrait against LandscapeLeft. The view
// has turned by the time begin returns, while the old orientation stays available until the end.
TEST_F(KSSceneLayoutViewControllerTests, ARotationKeepsTheControllersAndTurnsTheirViews) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    const auto notes = publishing(KSLayoutRole::Primary);
    const auto context =
        contextTo(stateWith({{"notes", KSLayoutRole::Primary}}, TKInterfaceOrientation::LandscapeLeft));
    controller->beginLayoutStateTransitionWithContext(context);
    EXPECT_TRUE(KSSceneLayoutViewControllerTestApi::isCurrentlyRotating(*controller));
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::transitioningFromLayoutOrientation(*controller),
              TKInterfaceOrientation::Portrait);
    EXPECT_EQ(notes->containerView()->orientation(), TKInterfaceOrientation::LandscapeLeft);
    controller->endLayoutStateTransitionForContext(context);
    EXPECT_EQ(publishing(KSLayoutRole::Primary), notes);
    EXPECT_EQ(controller->_layoutOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(controller->coordinateSpace()->orientation(), TKInterfaceOrientation::LandscapeLeft);
    // The counter was not reset after the first move, so 0 says two things: giving a new
    // controller its first element does not call the hook, and neither does a new element object
    // with equal contents.
    EXPECT_EQ(controller->presentationChanges, 0) << "the element did not change";
}

// Begin and end must come in pairs. A refused begin must leave the running transition intact,
// which is why the first context can still be ended afterwards. Ending it again throws because
// nothing is running any more.
TEST_F(KSSceneLayoutViewControllerTests, TransitionsOfOneDisplayNeverOverlap) {
    const auto context = contextTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    controller->beginLayoutStateTransitionWithContext(context);
    EXPECT_THROW(controller->beginLayoutStateTransitionWithContext(contextTo(stateWith({}))),
                 InternalInconsistencyException);
    EXPECT_THROW(controller->beginLayoutStateTransitionWithContext(nullptr), InternalInconsistencyException);
    controller->endLayoutStateTransitionForContext(context);
    EXPECT_THROW(controller->endLayoutStateTransitionForContext(context), InternalInconsistencyException)
        << "no transition runs";
}

TEST_F(KSSceneLayoutViewControllerTests, ElementsWithoutAnEntityOrAKnownClassAreProgrammingErrors) {
    auto context = contextTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    // Replaces the entity contextTo stored with null, so the target still names "notes" in the
    // primary role but the context has no entity to configure it with.
    context->setEntityForKey(nullptr, KSStringFromLayoutRole(KSLayoutRole::Primary));
    EXPECT_THROW(controller->beginLayoutStateTransitionWithContext(context), InternalInconsistencyException);

    // The second case uses its own controller, so it does not depend on the state in which the
    // first exception left the fixture's one. The context is put together by hand because
    // contextTo ties its delegate to the fixture's controller.
    auto other = std::make_shared<KSSceneLayoutViewController>(display);
    auto unknown = KSWorkspaceTransitionContext::context();
    auto layout =
        std::make_shared<ChosenLayout>(other, stateWith({{"notes", KSLayoutRole::Primary, "NoSuchClass"}}));
    unknown->setLayoutDelegate(layout);
    auto entity = KSWorkspaceEntity::entity();
    entity->setIdentifier("notes");
    unknown->setEntityForKey(entity, KSStringFromLayoutRole(KSLayoutRole::Primary));
    EXPECT_THROW(other->beginLayoutStateTransitionWithContext(unknown), InternalInconsistencyException);
}

// The failed end takes the place of the normal end after begin. It must undo what begin did: bring
// back the old controller, visible and published, and put away those made for the target.
TEST_F(KSSceneLayoutViewControllerTests, AFailedTransactionRestoresTheStartState) {
    const auto start = stateWith({{"notes", KSLayoutRole::Primary}});
    moveTo(start);
    const auto notes = publishing(KSLayoutRole::Primary);
    const auto context =
        contextTo(stateWith({{"maps", KSLayoutRole::Primary}, {"mail", KSLayoutRole::Side}}));
    controller->beginLayoutStateTransitionWithContext(context);
    EXPECT_NE(publishing(KSLayoutRole::Primary), notes);
    controller->endLayoutStateTransitionForFailedTransactionWithContext(context);
    // Compares pointers, so the controller has to return to the very state object it started from,
    // not to an equal copy.
    EXPECT_EQ(controller->layoutState(), start);
    EXPECT_EQ(publishing(KSLayoutRole::Primary), notes);
    EXPECT_EQ(controller->layoutElementControllers().size(), 1u);
    EXPECT_FALSE(notes->containerView()->isHidden());
    // The two are the controllers made for "maps" and "mail". The one for "notes" is back in the
    // layout and so is not counted.
    EXPECT_EQ(KSSceneLayoutViewControllerTestApi::reusableLayoutElementControllerCountOfClass(*controller,
                                                                                              kPublishing),
              2u)
        << "the controllers made for the target went to the pool";
    EXPECT_NE(published("notes"), nullptr);
    EXPECT_EQ(published("maps"), nullptr);
    EXPECT_EQ(published("mail"), nullptr);
}

// PublishingController sets a display element whatever its role, so "maps" is missing from the
// published elements because of its breadcrumb role and not because it had nothing to publish. Its
// level of -1 puts it below the side element's 1 in the role-change test.
TEST_F(KSSceneLayoutViewControllerTests, ABreadcrumbIsDimmedAndNeverPublished) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}, {"maps", KSLayoutRole::Breadcrumb}}));
    const auto breadcrumb = publishing(KSLayoutRole::Breadcrumb);
    EXPECT_EQ(breadcrumb->preferredLayoutLevel(), -1);
    EXPECT_EQ(breadcrumb->containerView()->dimmingLevel(), 1);
    EXPECT_EQ(publishing(KSLayoutRole::Primary)->containerView()->dimmingLevel(), 0);
    EXPECT_EQ(published("maps"), nullptr);
    EXPECT_NE(published("notes"), nullptr);
}

// The caller's completion waits for all containers. The count goes to 1 at once when there are
// none, stays at 1 after the first of two reports, reaches 2 with the second, and remains 2 when a
// container reports again.
TEST_F(KSSceneLayoutViewControllerTests, TheDisplayModeCompletionRunsOnceAfterEveryContainer) {
    int completions = 0;
    KSSceneLayoutViewControllerTestApi::
        placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
            *controller, KSAppViewDisplayMode::LiveContent, 0, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "at once without containers";

    moveTo(stateWith(
        {{"notes", KSLayoutRole::Primary, kDeferredApp}, {"maps", KSLayoutRole::Side, kDeferredApp}}));
    const auto primary =
        std::dynamic_pointer_cast<DeferredAppContainer>(controller->primaryLayoutElementController());
    const auto side = std::dynamic_pointer_cast<DeferredAppContainer>(
        controller->layoutElementControllerForLayoutRole(KSLayoutRole::Side));
    // Stops the test here if either container is missing or of another class, since the lines
    // below dereference both.
    ASSERT_TRUE(primary && side);
    KSSceneLayoutViewControllerTestApi::
        placeAppViewControllersInDisplayModeOptionsWithAnimationFactoryCompletion(
            *controller, KSAppViewDisplayMode::LiveContent, 0, nullptr, [&] { ++completions; });
    primary->pending();
    EXPECT_EQ(completions, 1) << "one container is still busy";
    side->pending();
    EXPECT_EQ(completions, 2);
    primary->pending();
    EXPECT_EQ(completions, 2) << "a second report changes nothing";
}

// Moving to "notes" and back to the empty state puts one controller into the pool, so the
// description has a class to name. The checks look for parts of the text and leave its layout and
// order open.
TEST_F(KSSceneLayoutViewControllerTests, TheDescriptionNamesThePool) {
    moveTo(stateWith({{"notes", KSLayoutRole::Primary}}));
    moveTo(stateWith({}));
    const std::string description = controller->description();
    EXPECT_NE(
        description.find("reusableLayoutElementControllerCountOfClass:KSTestPublishingElementViewController"),
        std::string::npos)
        << description;
    EXPECT_NE(description.find("layoutState"), std::string::npos);
}

// Uses the scene manager's own controller and window, so it checks how the two are connected
// rather than the controller alone. The window starts hidden, appears with the first element, and
// stays visible through the way back until that transition ends.
TEST(KSSceneLayoutViewControllerWindowTests, TheSceneManagersWindowFollowsTheLayout) {
    KSSceneManagerTesting::bootTablet();
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto controller = manager->layoutController();
    const auto window = manager->window();
    EXPECT_EQ(window->rootViewController(), controller);
    EXPECT_TRUE(window->isHidden());

    // Names the base element controller class, because the test doubles are registered in the
    // fixture's SetUp, which does not run for this test.
    auto target = std::make_shared<KSLayoutState>(
        std::vector<std::shared_ptr<KSLayoutElement>>{std::make_shared<KSLayoutElement>(
            "notes", KSLayoutRole::Primary, 0, 0, std::string(KSLayoutElementViewController::kClassName),
            nullptr)},
        TKInterfaceOrientation::Portrait);
    auto context = KSWorkspaceTransitionContext::context();
    auto layout = std::make_shared<ChosenLayout>(controller, target);
    context->setLayoutDelegate(layout);
    auto entity = KSWorkspaceEntity::entity();
    entity->setIdentifier("notes");
    context->setEntityForKey(entity, KSStringFromLayoutRole(KSLayoutRole::Primary));
    controller->updateLayoutStateWithContext(context);
    EXPECT_FALSE(window->isHidden());

    auto back = KSWorkspaceTransitionContext::context();
    // The initial layout state serves as the way back to showing nothing. The delegate stays in a
    // local variable so that it lives through both the begin and the end below.
    auto empty = std::make_shared<ChosenLayout>(controller, KSLayoutState::initialLayoutState());
    back->setLayoutDelegate(empty);
    controller->beginLayoutStateTransitionWithContext(back);
    EXPECT_FALSE(window->isHidden()) << "hidden only at the end";
    controller->endLayoutStateTransitionForContext(back);
    EXPECT_TRUE(window->isHidden());
}

// The target is in landscape, so the expected value can only be reached if the orientation of the
// layout gets through to the window.
TEST(KSSceneLayoutViewControllerWindowTests, TheLayoutWindowTakesTheOrientationOfTheLayoutItShows) {
    KSSceneManagerTesting::bootTablet();
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto controller = manager->layoutController();
    const auto window = manager->window();
    auto target = std::make_shared<KSLayoutState>(
        std::vector<std::shared_ptr<KSLayoutElement>>{std::make_shared<KSLayoutElement>(
            "notes", KSLayoutRole::Primary, 0, 0, std::string(KSLayoutElementViewController::kClassName),
            nullptr)},
        TKInterfaceOrientation::LandscapeLeft);
    auto context = KSWorkspaceTransitionContext::context();
    const auto layout = std::make_shared<ChosenLayout>(controller, target);
    context->setLayoutDelegate(layout);
    auto entity = KSWorkspaceEntity::entity();
    entity->setIdentifier("notes");
    context->setEntityForKey(entity, KSStringFromLayoutRole(KSLayoutRole::Primary));
    controller->updateLayoutStateWithContext(context);
    // Asks through the base type, as code would that knows only about windows in general.
    const std::shared_ptr<KSWindow> asWindow = window;
    EXPECT_EQ(asWindow->activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);

    // The orientation comes from the root view controller, so without one the window answers
    // Unknown instead of keeping the last landscape value.
    window->setRootViewController(nullptr);
    EXPECT_EQ(asWindow->activeInterfaceOrientation(), TKInterfaceOrientation::Unknown);
}

} // namespace
