/*
 * Drives an application hosted on the cover through the modes None, Static and Live and checks
 * what follows from each: its view, the authentication assertion, and what the host adds to the
 * cover's appearance and behavior. The fixture installs one test application, boots a shell and
 * makes the host; the tests then move it by setMode, by appearance transitions and by cover
 * events. Two tests outside the fixture treat the sliding variant's fades and the layer that
 * presents content and takes the home button. They meet in one value, the slideable content offset
 * that marks the cover as pushed away.
 */
#include "KSFoyerTestControllers.h"

#include "cover/KSFoyerHostedAppViewController.h"
#include "cover/KSFoyerSlidingPresentationViewController.h"
#include "workspace/KSFoyerEvent.h"

#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "scenes/KSAppView.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"

#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Mode = KSAppViewControllerMode;

constexpr const char* kCamera = "com.orvane.camera";

// Vetoes what it is told to and records what it was asked.
class VetoingDelegate : public KSFoyerHostedAppViewControllerDelegate {
public:
    bool foyerHostedAppViewControllerShouldTransitionToMode(KSFoyerHostedAppViewController&, Mode mode) override {
        // Recorded before the answer is given, so vetoed requests are counted too.
        asked.push_back(mode);
        return !vetoes;
    }
    bool vetoes = true;
    std::vector<Mode> asked;
};

// A presenter whose active appearance a test sets.
class AppearanceRoot : public TestRootViewController {
public:
    // The sliding view controller reads this from its presenter to learn whether the cover was
    // pushed away. It starts without components, which stands for a cover in its place.
    std::shared_ptr<const KSFoyerAppearance> activeAppearance() const override { return appearance; }
    std::shared_ptr<KSFoyerAppearance> appearance = KSFoyerAppearance::appearanceWithIdentifier("root");
};

// Begins and ends the transition without animation, so both halves have happened on return.
// Passing false for visible makes the controller disappear.
void appear(TKViewController& controller, bool visible) {
    controller.beginAppearanceTransitionAnimated(visible, false);
    controller.endAppearanceTransition();
}

std::shared_ptr<const KSFoyerEvent> event(KSFoyerEventType type) { return KSFoyerEvent::eventWithType(type); }

class KSFoyerHostedAppViewControllerTests : public testing::Test {
protected:
    // Declared before the other members and so destroyed after them: the host, the entity and the
    // registry are released while the shell still exists.
    KSTestShell shell;
    void SetUp() override {
        // The application is installed before the shell boots, and the entity is looked up in that
        // same registry afterwards.
        registry = KSTestDevice::install({KSTestDevice::application(kCamera)}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        RunLoop::runUntilIdle();
        entity = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kCamera));
        hosted = KSFoyerHostedAppViewController::withApplication(entity);
        // Called for its effect alone, so that the view exists before a test starts a transition.
        hosted->view();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSWorkspaceApplication> entity;
    std::shared_ptr<KSFoyerHostedAppViewController> hosted;
};

} // namespace

// Both a null entity and an entity of another kind are turned away by an exception and not by a
// null result.
TEST_F(KSFoyerHostedAppViewControllerTests, OnlyAnApplicationEntityCanBeHosted) {
    EXPECT_THROW(KSFoyerHostedAppViewController::withApplication(nullptr), InternalInconsistencyException);
    try {
        KSFoyerHostedAppViewController::withApplication(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>());
        // Reached only if nothing was thrown; without it the test would pass when the wrong entity
        // is accepted.
        ADD_FAILURE() << "a deactivating entity was taken";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(),
                  "Invalid condition not satisfying: [app isKindOfClass: KSWorkspaceApplicationClass]");
    }
}

TEST_F(KSFoyerHostedAppViewControllerTests, ItStartsWithNothingAndPublishesAnUnlockedApplicationCoveringWhatIsBehind) {
    // Making the host and its view starts no hosting: there is no application view until a mode is
    // asked for.
    EXPECT_EQ(hosted->mode(), Mode::None);
    EXPECT_EQ(hosted->appView(), nullptr);
    EXPECT_EQ(hosted->options(), 1u);
    EXPECT_EQ(hosted->bundleIdentifier(), kCamera);
    EXPECT_EQ(hosted->displayLayoutElementIdentifier(), std::optional<std::string>(kCamera));
    WKSDisplayLayoutElement element(kCamera);
    hosted->configureDisplayLayoutElement(element);
    EXPECT_TRUE(element.isTKApplicationElement());
    EXPECT_EQ(element.bundleIdentifier(), kCamera);
    EXPECT_EQ(hosted->presentationStyle(), 1);
    EXPECT_EQ(hosted->presentationType(), 2);

    KSFoyerAppearance appearance("test");
    hosted->aggregateAppearance(appearance);
    const auto statusBar = appearance.componentForTypeProperty(KSFoyerComponentType::StatusBar,
                                                               KSFoyerComponentPropertyHidden);
    // Asserted, not expected, because the component is dereferenced right below.
    ASSERT_NE(statusBar, nullptr);
    EXPECT_TRUE(statusBar->isHidden());
    EXPECT_EQ(statusBar->flag(), SWSettingFlagYes);
    KSFoyerBehavior behavior;
    hosted->aggregateBehavior(behavior);
    // The host asks for the idle timing of an unlocked device although it is shown on the cover,
    // so the hosted application is not dimmed on the lock screen's schedule.
    EXPECT_EQ(behavior.idleTimerDuration(), KSFoyerIdleTimerDuration::Unlocked);
    EXPECT_EQ(behavior.idleTimerMode(), KSFoyerIdleTimerMode::Automatic);
    EXPECT_EQ(behavior.idleWarnMode(), KSFoyerIdleWarnMode::Warn);
}

// The delegate is asked about the mode changes the host starts itself, such as those on appearing,
// and not about a direct setMode. A veto leaves the current mode as it was.
TEST_F(KSFoyerHostedAppViewControllerTests, TheClientIsNeverVetoedButTheControllersOwnRequestsAre) {
    const auto delegate = std::make_shared<VetoingDelegate>();
    hosted->setDelegate(delegate);
    hosted->setMode(Mode::Static);
    EXPECT_EQ(hosted->mode(), Mode::Static);
    EXPECT_TRUE(delegate->asked.empty());
    // Static is enough to have an application view; the checks below show that it does not yet
    // count as hosting.
    ASSERT_NE(hosted->appView(), nullptr);
    EXPECT_EQ(hosted->appViewController()->currentMode(), Mode::Static);

    // Appearing asks for Live twice (will and did appear); both are vetoed.
    appear(*hosted, true);
    EXPECT_EQ(delegate->asked, (std::vector<Mode>{Mode::Live, Mode::Live}));
    EXPECT_EQ(hosted->mode(), Mode::Static);
    EXPECT_FALSE(hosted->isHostingAnApp());

    // The mode it has already is asked of nobody.
    hosted->setMode(Mode::Static);
    appear(*hosted, false);
    // Disappearing leads to Static, which is the mode already, so the count stays at the two
    // requests made while appearing.
    EXPECT_EQ(delegate->asked.size(), 2u);

    // The same transition as before now reaches Live, which shows that the veto alone held it
    // back.
    delegate->vetoes = false;
    appear(*hosted, true);
    EXPECT_EQ(hosted->mode(), Mode::Live);
    EXPECT_TRUE(hosted->isHostingAnApp());
    EXPECT_EQ(hosted->hostedApp(), entity->application());
    EXPECT_EQ(hosted->appView()->displayMode(), KSAppViewDisplayMode::Automatic);
}

// No delegate is set here, so appearing reaches Live unhindered.
TEST_F(KSFoyerHostedAppViewControllerTests, TheUserStaysAuthenticatedWhileTheApplicationIsShown) {
    appear(*hosted, true);
    ASSERT_EQ(hosted->mode(), Mode::Live);
    // The copied pointer keeps the assertion alive after the host lets go of it. The last check
    // can thus see that it was invalidated and not just forgotten.
    const auto assertion = hosted->authenticationAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_TRUE(assertion->isValid());
    EXPECT_EQ(assertion->type(), KSFAuthenticationAssertion::SustainAuthentication);
    EXPECT_EQ(assertion->identifier(), hosted->appearanceIdentifier());

    appear(*hosted, false);
    EXPECT_EQ(hosted->mode(), Mode::Static);
    EXPECT_EQ(hosted->authenticationAssertion(), nullptr);
    EXPECT_FALSE(assertion->isValid());
}

// Resigning active while shown takes an assertion that freezes the mode. The disappearance is
// remembered and acted on once the assertion is released.
TEST_F(KSFoyerHostedAppViewControllerTests, WhileTheCoverHasResignedActiveTheApplicationKeepsItsModeUntilReleased) {
    appear(*hosted, true);
    // The host acts on the event yet returns false, so the result says nothing about whether its
    // state changed.
    EXPECT_FALSE(hosted->handleEvent(event(KSFoyerEventType::DidResignActive)));
    EXPECT_TRUE(hosted->holdsResignActiveAssertion());

    // Disappearing under the held assertion leaves the mode alone...
    appear(*hosted, false);
    // Without the assertion the same disappearance moves the mode to Static at once, as in the
    // test above.
    EXPECT_EQ(hosted->mode(), Mode::Live);
    // ...and letting the assertion go afterwards moves it to Static.
    EXPECT_FALSE(hosted->handleEvent(event(KSFoyerEventType::DidBecomeActive)));
    EXPECT_FALSE(hosted->holdsResignActiveAssertion());
    EXPECT_EQ(hosted->mode(), Mode::Static);

    // Resigning while disappeared takes nothing; the cover going away ends at None.
    hosted->handleEvent(event(KSFoyerEventType::DidResignActive));
    EXPECT_FALSE(hosted->holdsResignActiveAssertion());
    // Deactivation goes further than disappearing: Static still keeps the application view, None
    // gives it up.
    hosted->handleEvent(event(KSFoyerEventType::DidDeactivate));
    EXPECT_EQ(hosted->mode(), Mode::None);
    EXPECT_EQ(hosted->appView(), nullptr);
}

TEST(KSFoyerSlidingAppViewControllerTests, ItFadesItsWholeViewWhenTheCoverWasPushedAwayElseOnlyTheApplication) {
    const auto registry = KSTestDevice::install({KSTestDevice::application(kCamera)}, false);
    const auto entity = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kCamera));
    // Both views start at 0.5, so the one the fade leaves alone keeps it.
    struct Case {
        bool pushedAway;
        bool visible;
        double viewAlpha;
        double appViewAlpha;
    };
    // Becoming visible with the cover pushed away takes the whole view from 0.5 to 1; with the
    // cover in place only the application's view goes to 1. Hiding changes the application's view
    // alone even when the cover is pushed away, and it ends at 0.25 here, not at 0.
    for (const Case c : {Case{true, true, 1, 0.5}, Case{false, true, 0.5, 1}, Case{true, false, 0.5, 0.25}}) {
        const auto root = std::make_shared<AppearanceRoot>();
        if (c.pushedAway) {
            // An offset of the slideable content in the presenter's active appearance is what
            // tells the controller that the cover was pushed away.
            root->appearance->addComponent(KSFoyerComponent::slideableContent()->offset(Point{0, -202020}));
        }
        const auto sliding = KSFoyerSlidingAppViewController::withApplication(entity);
        sliding->setPresenter(root);
        // Gives the controller an application view without an appearance transition; the alphas
        // set below need it.
        sliding->setMode(Mode::Static);
        ASSERT_NE(sliding->appView(), nullptr);
        EXPECT_EQ(sliding->presentationTransition(), 1);
        sliding->view()->setAlpha(0.5);
        sliding->appView()->setAlpha(0.5);
        bool completed = false;
        sliding->performCustomTransitionToVisibleWithAnimationSettingsCompletion(c.visible, nullptr,
                                                                                 [&] { completed = true; });
        // Without animation settings the completion runs before the call returns, so the final
        // alphas can be read straight away.
        EXPECT_TRUE(completed);
        EXPECT_DOUBLE_EQ(sliding->view()->alpha(), c.viewAlpha) << c.pushedAway << c.visible;
        EXPECT_DOUBLE_EQ(sliding->appView()->alpha(), c.appViewAlpha) << c.pushedAway << c.visible;
    }
}

// wouldHandleButtonEvent answers whether the layer wants the button at all, handleEvent whether it
// takes this press. Without content the first is true and the second false.
TEST(KSFoyerSlidingPresentationViewControllerTests, TheHomeButtonIsWantedAlwaysButTakenOnlyWithContent) {
    const auto root = std::make_shared<TestRootViewController>();
    const auto layer = std::make_shared<KSFoyerSlidingPresentationViewController>();
    layer->setPresenter(root);
    const auto window = showInWindow(layer);
    RunLoop::advance(1);
    const auto home = event(KSFoyerEventType::HomeButton);
    EXPECT_TRUE(layer->wouldHandleButtonEvent(home));
    EXPECT_FALSE(layer->wouldHandleButtonEvent(event(KSFoyerEventType::LockButton)));
    EXPECT_FALSE(layer->handleEvent(home));

    KSFoyerBehavior behavior;
    layer->aggregateBehavior(behavior);
    EXPECT_EQ(behavior.notificationBehavior(), KSFoyerNotificationBehavior::Temporary);
    EXPECT_TRUE(behavior.areRestrictedCapabilities(KSFoyerCapabilityTapmark));
    // With nothing presented the layer adds no offset, so the cover stays where it is.
    KSFoyerAppearance empty("test");
    layer->aggregateAppearance(empty);
    EXPECT_EQ(empty.componentForTypeProperty(KSFoyerComponentType::SlideableContent, KSFoyerComponentPropertyOffset),
              nullptr);

    const auto content = std::make_shared<TestContentViewController>("content");
    layer->presentContentViewControllerAnimated(content, false);
    RunLoop::advance(1);
    // A fresh appearance for the second round, so the offset found in it must come from the
    // presented content.
    KSFoyerAppearance shown("test");
    layer->aggregateAppearance(shown);
    const auto slideable =
        shown.componentForTypeProperty(KSFoyerComponentType::SlideableContent, KSFoyerComponentPropertyOffset);
    ASSERT_NE(slideable, nullptr);
    // The same offset that the sliding application test puts into its presenter's appearance to
    // mark a cover pushed away.
    EXPECT_EQ(slideable->offset(), (Point{0, -202020}));
    EXPECT_EQ(slideable->priority(), 1);

    // This time the press is taken, and taking it dismisses the content.
    EXPECT_TRUE(layer->handleEvent(home));
    RunLoop::advance(1);
    EXPECT_FALSE(layer->isPresentingContent());
}

// Invalidation is final for the controller: it drops its view and delegate at once, and a later
// request for Live leaves it at None.
TEST_F(KSFoyerHostedAppViewControllerTests, AnInvalidatedApplicationControllerStaysAtNone) {
    const auto& controller = hosted->appViewController();
    // A direct request reaches Live without the host ever appearing.
    hosted->setMode(Mode::Live);
    ASSERT_TRUE(controller->isHostingAnApp());
    controller->invalidate();
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(controller->appView(), nullptr);
    EXPECT_EQ(controller->delegate(), nullptr);
    controller->setRequestedMode(Mode::Live);
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(hosted->hostedApp(), nullptr);
}
