/*
 * Drives a resize UI manager through showing, obscuring, dismissing and cancelling on a tablet
 * workspace with a primary and a side application, and checks the states, display modes and
 * completions that follow. A test starts a step, reads what must already be true when the call
 * returns, then turns the simulated run loop so that pauses and animations can finish, and reads
 * the manager, the layout and the recording delegate again. The delegate outlives a single
 * manager, so views offered by one showing can be handed to the next. The last tests ask the
 * layout itself about its recoil requests and its adornment container.
 */
#include "base/KSShellServices.h"
#include "multitasking/KSAppResizingPlaceholderView.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManager.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManagerDelegate.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "testsupport/KSTestAfresh.h"

#include "core/KSCommonInitialize.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

// Writes down what the manager tells its owner, and keeps what it offers,
// as the resize transaction does between gestures.
class RecordingDelegate final : public KSMainDisplaySceneLayoutResizeUIManagerDelegate {
public:
    std::shared_ptr<TKView> resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override {
        // A controller with no kept view gets null, and operator[] leaves an empty entry for it in
        // the map.
        return keptSnapshots[controller.get()];
    }
    void resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override {
        // A newer view for the same controller replaces the older one. The shared pointer keeps
        // the view alive after the manager that made it is finished.
        keptSnapshots[controller.get()] = view;
    }
    std::shared_ptr<TKView> resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override {
        // Works like the snapshot lookup: null means nothing is kept yet for this controller,
        // while a view that was kept earlier is handed back as the same object.
        return keptPlaceholders[controller.get()];
    }
    void resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) override {
        keptPlaceholders[controller.get()] = view;
    }
    void resizeUIManagerWillChangeToState(KSMainDisplaySceneLayoutResizeUIManager&,
                                          std::uint64_t state) override {
        // Kept as plain numbers in the order they are reported, so that a test can compare the
        // whole run of phases at once and notice one that is skipped, repeated or out of order.
        states.push_back(state);
    }
    void resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(
        KSMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<KSAppContainerViewController>&,
        KSAppViewDisplayMode mode) override {
        modes.push_back(mode);
    }

    std::vector<std::uint64_t> states;
    std::vector<KSAppViewDisplayMode> modes;
    // The key is the controller's address, used for identity alone. It does not keep the
    // controller alive, and finding a view again depends on the layout still using the same
    // controller object.
    std::map<const void*, std::shared_ptr<TKView>> keptSnapshots;
    std::map<const void*, std::shared_ptr<TKView>> keptPlaceholders;
};

// Every test starts with both applications in place and a fresh delegate, but with no manager, so
// that a test can change settings or register handlers before a showing begins.
class KSResizeUIManagerTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        KSCommonInitialize();
        // Both applications are installed before either is used, and the primary one is launched
        // before the other is put beside it.
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
        putInSideRole(entityOf(kSide));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // filled side role and a layout that is not null.
        ASSERT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
        layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
        ASSERT_NE(layout, nullptr);
    }

    // Each call makes a new manager, but on the same layout and with the same delegate. That
    // sharing is what lets a second manager find the views kept from the first.
    std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManager> makeManager() {
        auto manager = std::make_shared<KSMainDisplaySceneLayoutResizeUIManager>(layout);
        manager->setDelegate(delegate);
        return manager;
    }

    // Advances the clock by 2 seconds in steps of 0.1. That leaves ample room for the 0.3 second
    // animation and, on a pausing model, for waits of 85 ms between phases: even six of them take
    // only 0.51 seconds.
    static void run() {
        for (int turn = 0; turn < 20; ++turn) {
            RunLoop::advance(0.1);
        }
    }

    // Asks for both the display mode and the kind of view, since a placeholder of another kind
    // would also satisfy the mode alone. A missing placeholder view casts to null and counts as
    // not covered, but the container must have an app view.
    static bool coveredByPlaceholder(const std::shared_ptr<KSAppContainerViewController>& container) {
        const auto appView = container->appView();
        return container->displayMode() == KSAppViewDisplayMode::Placeholder &&
               std::dynamic_pointer_cast<KSAppResizingPlaceholderView>(appView->placeholderView()) != nullptr;
    }

    std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<SWUIAnimationFactory> factory = SWUIAnimationFactory::factoryWithDuration(0.3);
};

} // namespace

// Follows a whole gesture with no role mask set, in which case both roles are affected. The
// placeholders must come and go with the showing, and each completion must run exactly once.
TEST_F(KSResizeUIManagerTests, ShowingCoversBothApplicationsInPhasesAndDismissingBringsThemBack) {
    const auto manager = makeManager();
    ASSERT_NE(manager->primaryAppContainerViewController(), nullptr);
    ASSERT_NE(manager->sideAppContainerViewController(), nullptr);
    EXPECT_TRUE(manager->affectsMultipleLayoutRoles());
    int shown = 0;
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory,
                                                                                    [&] { ++shown; });
    // Read before the run loop turns: the manager counts as showing, and the layout recoils, as
    // soon as the call returns. Only the later phases and the completion need time.
    EXPECT_TRUE(manager->isShowingResizeUI());
    EXPECT_TRUE(manager->isRecoilingLayout());
    EXPECT_TRUE(layout->isRecoiled());
    run();

    // Compared before the dismissal starts, so the list holds the showing alone: six phases, each
    // reported once and in rising order.
    EXPECT_EQ(delegate->states, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(manager->isResizeUIVisible());
    for (const auto& container :
         {manager->primaryAppContainerViewController(), manager->sideAppContainerViewController()}) {
        EXPECT_TRUE(coveredByPlaceholder(container));
    }
    EXPECT_TRUE(manager->isHidingSideSwitcherGrabber());
    EXPECT_EQ(delegate->keptPlaceholders.size(), 2u) << "both placeholders offered for keeping";
    EXPECT_NE(manager->description().find("state = visible"), std::string::npos) << manager->description();

    int dismissed = 0;
    manager->dismissResizeUIWithAnimationFactoryCompletionHandler(factory, [&] { ++dismissed; });
    // Again read before the loop turns. Dismissing has begun and the recoil is already released,
    // while the Finished state and the completion are checked only after the run.
    EXPECT_TRUE(manager->isDismissingResizeUI());
    EXPECT_FALSE(layout->isRecoiled()) << "the layout stops recoiling at once";
    run();
    EXPECT_EQ(manager->state(), KSResizeUIState::Finished);
    EXPECT_EQ(dismissed, 1);
    for (const auto& container :
         {manager->primaryAppContainerViewController(), manager->sideAppContainerViewController()}) {
        EXPECT_EQ(container->displayMode(), KSAppViewDisplayMode::Automatic);
        EXPECT_EQ(container->appView()->placeholderView(), nullptr) << "its own placeholders go";
    }
    EXPECT_FALSE(manager->isHidingSideSwitcherGrabber());
    EXPECT_FALSE(manager->sideAppContainerViewController()->isSideSwitcherGrabberHidden());
}

// Each case starts afresh and sets its device profile before asking for the setting, because the
// default depends on the product type. One model gives 85 ms, while the other model and a device
// without a product type both give 0.
TEST(KSTrellisSettings, TheResizePauseFollowsTheDeviceModel) {
    const struct {
        Value productType;
        std::uint64_t milliseconds;
    } cases[] = {{Value("Slabra5,3"), 85}, {Value("Handra8,1"), 0}, {Value(), 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.productType.stringValue(""));
        KSTestStartAfresh();
        DeviceProfile device;
        device.capabilities = Value({{"ProductType", testCase.productType}});
        SimulatedDevice::sharedInstance()->setProfile(device);
        EXPECT_EQ(KSShellServices::current()
                      .settings().prototypeController()
                      ->rootSettings()
                      ->trellisSettings()
                      ->millisecondsBetweenResizeSteps(),
                  testCase.milliseconds);
    }
}

TEST_F(KSResizeUIManagerTests, OnAModelThatPausesTheLaterPhasesWaitTheirTurn) {
    // Set before the manager is made, so that the whole showing runs with the pause.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->trellisSettings()
        ->millisecondsBetweenResizeSteps = KSTrellisSettings::kMillisecondsBetweenResizeStepsOnSlowerModels;
    const auto manager = makeManager();
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory, nullptr);
    // Runs the work that is ready without letting the 85 ms pass, so the showing halts at the
    // first phase that has to wait.
    RunLoop::runUntilIdle();
    // This is a copy, so it stays as it was while the delegate's list grows. The check that
    // follows it must be fatal, because back() on an empty vector is undefined.
    const auto reached = delegate->states;
    ASSERT_FALSE(reached.empty());
    EXPECT_LT(reached.back(), 6u) << "not all phases at once";
    // 80 ms is just short of the 85 ms pause, so the list must not have grown. The full run
    // afterwards gets through the remaining phases in the usual order.
    RunLoop::advance(0.08);
    EXPECT_EQ(delegate->states, reached) << "the next phase waits 85 ms";
    run();
    EXPECT_EQ(delegate->states, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(manager->isResizeUIVisible());
}

// Passing true splits the showing in two: it goes as far as waiting to obscure and stays there,
// however long the loop runs, until the obscuring call lets it go on.
TEST_F(KSResizeUIManagerTests, AShowingThatWaitsStopsBeforeThePlaceholdersUntilObscured) {
    const auto manager = makeManager();
    // Moves the recoil from the start of the showing to the obscuring call. In the first test,
    // without this setting, the layout is recoiled as soon as the showing starts.
    manager->setDelaysRecoilUntilAppsAreObscured(true);
    int shown = 0;
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(true, factory,
                                                                                    [&] { ++shown; });
    run();
    EXPECT_EQ(KSResizeUIStateDescription(static_cast<std::uint64_t>(manager->state())),
              "appearing (waiting to obscure)");
    EXPECT_TRUE(manager->isWaitingToObscureAppsDuringShowing());
    EXPECT_FALSE(layout->isRecoiled()) << "recoil waits for the placeholders";
    EXPECT_FALSE(coveredByPlaceholder(manager->primaryAppContainerViewController()));
    EXPECT_EQ(shown, 0);

    manager->obscureAppsDuringShowingWithAnimationFactory(factory);
    // The recoil starts inside the obscuring call, before the loop turns. The placeholders and the
    // completion are checked only after the run.
    EXPECT_TRUE(layout->isRecoiled());
    run();
    EXPECT_TRUE(manager->isResizeUIVisible());
    EXPECT_EQ(shown, 1) << "the kept completion runs once visible";
    EXPECT_TRUE(coveredByPlaceholder(manager->primaryAppContainerViewController()));
}

// The obscuring call may come early, while the views are still being constructed. The showing then
// has nothing left to wait for and runs through to visible, although it was asked to wait.
TEST_F(KSResizeUIManagerTests, ObscuringDuringConstructionShowsWithoutStopping) {
    const auto manager = makeManager();
    // Registered before the showing starts, so the block runs from within the showing when that
    // phase is reached. It captures by reference, which works because the manager and the fixture
    // outlast the run.
    manager->addNotificationHandlerForStateUsingBlock(KSResizeUIState::ConstructingViews, [&] {
        manager->obscureAppsDuringShowingWithAnimationFactory(factory);
    });
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(true, factory, nullptr);
    run();
    EXPECT_TRUE(manager->isResizeUIVisible());
    EXPECT_FALSE(manager->isWaitingToObscureAppsDuringShowing());
}

TEST_F(KSResizeUIManagerTests, ASideOnlyMaskLeavesThePrimaryApplicationLive) {
    const auto manager = makeManager();
    // The mask 8 takes in the side role alone, so only that application gets a placeholder.
    manager->setAffectedLayoutRolesAnimated(8, false);
    EXPECT_FALSE(manager->affectsMultipleLayoutRoles());
    // Remembered before the showing, so the later comparison proves that the primary application's
    // mode was left alone, whatever it was.
    const KSAppViewDisplayMode primaryMode = manager->primaryAppContainerViewController()->displayMode();
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory, nullptr);
    run();
    EXPECT_TRUE(manager->isResizeUIVisible());
    EXPECT_TRUE(coveredByPlaceholder(manager->sideAppContainerViewController()));
    EXPECT_EQ(manager->primaryAppContainerViewController()->displayMode(), primaryMode);

    // Taking the side out of the mask gives it its application back.
    manager->setAffectedLayoutRolesAnimated(0, true);
    run();
    EXPECT_EQ(manager->sideAppContainerViewController()->displayMode(), KSAppViewDisplayMode::Automatic);
    EXPECT_FALSE(manager->isHidingSideSwitcherGrabber());
}

// Cancelling treats the two kinds of callback differently. Handlers waiting for a state run even
// though that state was never reached, whereas the showing's own completion is dropped.
TEST_F(KSResizeUIManagerTests, CancellingAbandonsTheShowingAndRunsTheWaitingHandlers) {
    const auto manager = makeManager();
    bool visibleHandlerRan = false;
    int shown = 0;
    manager->addNotificationHandlerForStateUsingBlock(KSResizeUIState::Visible,
                                                      [&] { visibleHandlerRan = true; });
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(true, factory,
                                                                                    [&] { ++shown; });
    run();
    ASSERT_EQ(manager->state(), KSResizeUIState::WaitingToObscure);

    // No run loop turn is needed: the state, the waiting handler and the recoil are all settled
    // when this returns, and a null factory is accepted.
    manager->cancelWithAnimationFactory(nullptr);
    EXPECT_EQ(manager->state(), KSResizeUIState::Canceled);
    EXPECT_TRUE(visibleHandlerRan);
    EXPECT_FALSE(manager->isRecoilingLayout());
    // The same call throws on a manager that was never shown, but after a cancellation it is
    // ignored, so a late obscuring step does no harm.
    EXPECT_NO_THROW(manager->obscureAppsDuringShowingWithAnimationFactory(factory))
        << "nothing after a cancellation";
    run();
    EXPECT_EQ(shown, 0) << "the kept completion is never called";
    bool lateHandlerRan = false;
    manager->addNotificationHandlerForStateUsingBlock(KSResizeUIState::Visible,
                                                      [&] { lateHandlerRan = true; });
    EXPECT_TRUE(lateHandlerRan) << "a cancelled manager is past every state";
}

TEST_F(KSResizeUIManagerTests, ALaterGestureReusesTheKeptViews) {
    const auto first = makeManager();
    first->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory, nullptr);
    run();
    first->dismissResizeUIWithAnimationFactoryCompletionHandler(nullptr, nullptr);
    run();
    // Looked up by the first manager's side controller. The second manager works on the same
    // layout, so it asks the delegate with the same controller and gets this very view; the last
    // check compares the pointers.
    const auto keptPlaceholder = delegate->keptPlaceholders[first->sideLayoutElementController().get()];
    ASSERT_NE(keptPlaceholder, nullptr);

    const auto second = makeManager();
    second->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory, nullptr);
    run();
    EXPECT_EQ(second->sideAppContainerViewController()->appView()->placeholderView(), keptPlaceholder);
}

TEST_F(KSResizeUIManagerTests, StepsInTheWrongStateAreProgrammingErrors) {
    const auto manager = makeManager();
    // Neither dismissing nor obscuring is allowed before a showing. The refused calls leave the
    // manager usable, as the showing that follows succeeds.
    EXPECT_THROW(manager->dismissResizeUIWithAnimationFactoryCompletionHandler(factory, nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(manager->obscureAppsDuringShowingWithAnimationFactory(factory),
                 InternalInconsistencyException);
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, factory, nullptr);
    EXPECT_THROW(manager->obscureAppsDuringShowingWithAnimationFactory(factory),
                 InternalInconsistencyException)
        << "not waiting to obscure";
    EXPECT_THROW(manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(
                     false, factory, nullptr),
                 InternalInconsistencyException)
        << "shown only once";
    EXPECT_EQ(KSResizeUIStateDescription(10), "");
}

// Requests are counted rather than kept as a flag. Two are made at priority 0 and one is taken
// back, which leaves one, so the layout stays recoiled until the second is released too.
TEST_F(KSResizeUIManagerTests, TheLayoutStaysRecoiledWhileAnyRequestIsHeld) {
    const auto& adornments = layout->_adornmentView();
    layout->setRecoilForPriorityWithAnimationFactory(true, 0, nullptr);
    layout->setRecoilForPriorityWithAnimationFactory(true, 0, nullptr);
    layout->setRecoilForPriorityWithAnimationFactory(false, 0, nullptr);
    EXPECT_TRUE(layout->isRecoiled());
    for (const auto& container : {layout->sceneContainerView(), adornments}) {
        // The scale is compared with the float nearest to 0.98. That differs from the double 0.98
        // by about 2e-8, far more than EXPECT_DOUBLE_EQ allows, so the plain literal would fail
        // here.
        EXPECT_DOUBLE_EQ(container->transform().a, static_cast<float>(0.98));
        EXPECT_DOUBLE_EQ(container->transform().d, static_cast<float>(0.98));
    }
    layout->setRecoilForPriorityWithAnimationFactory(false, 0, nullptr);
    EXPECT_FALSE(layout->isRecoiled());
    EXPECT_TRUE(layout->sceneContainerView()->transform().isIdentity());
    EXPECT_TRUE(adornments->transform().isIdentity());
}

TEST_F(KSResizeUIManagerTests, TheAdornmentContainerFillsTheLayoutAndStaysOnTop) {
    const auto& adornments = layout->_adornmentView();
    EXPECT_EQ(&layout->_adornmentView(), &adornments) << "made once";
    EXPECT_FALSE(adornments->isUserInteractionEnabled());
    // Forces a layout pass now, so that the order of subviews and the geometry below are up to
    // date. The last subview is the one drawn on top.
    layout->view()->setNeedsLayout();
    layout->view()->layoutIfNeeded();
    EXPECT_EQ(layout->view()->subviews().back(), adornments);
    const Rect bounds = layout->view()->bounds();
    // Bounds and centre are compared rather than the frame, because a transform such as the recoil
    // scale changes the frame but not these two.
    EXPECT_EQ(adornments->bounds().size, bounds.size) << "portrait";
    EXPECT_EQ(adornments->center(), (Point{bounds.midX(), bounds.midY()}));
    EXPECT_TRUE(adornments->transform().isIdentity());
}
