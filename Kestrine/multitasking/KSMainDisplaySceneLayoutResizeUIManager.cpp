/*
 * Covers the affected applications with blurred placeholders during a resize and brings them back
 * afterwards. Showing is a chain of phases (snapshots, placeholder views, blurs, waiting,
 * animation), each started from the completion of the one before and dropped if the state has left
 * the showing range meanwhile. The state, the mask of affected roles and the map of placeholders
 * made here are shared by all phases. Callers show once from idle, may hold the chain until they
 * ask for the applications to be obscured, and end with a dismissal or a cancel. The public
 * operations that change the UI assert the main thread.
 */
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManager.h"

#include "base/KSShellServices.h"
#include "multitasking/KSAppResizingPlaceholderView.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManagerDelegate.h"
#include "multitasking/KSSceneViewAppIconView.h"

#include "applications/KSApplication.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "wallpaper/KSWallpaperStyle.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayerTransaction.h"

#include <array>
#include <bit>
#include <utility>

namespace {

// The trace codes come in began and ended pairs around the snapshot, construction and blur phases.
// The ended point of the snapshot and blur phases is emitted from the group's notification, so
// those spans include the asynchronous waiting.
constexpr std::uint32_t kTraceAppSnapshotsBegan = 730072240;
constexpr std::uint32_t kTraceAppSnapshotsEnded = 730072244;
constexpr std::uint32_t kTraceConstructionBegan = 730072248;
constexpr std::uint32_t kTraceConstructionEnded = 730072252;
constexpr std::uint32_t kTraceBlursBegan = 730072256;
constexpr std::uint32_t kTraceBlursEnded = 730072260;

// The display options of the phases: a snapshot shown while the application
// freezes, the placeholders coming up, and the application coming back.
constexpr std::uint64_t kSnapshotDisplayOptions = 18;
constexpr std::uint64_t kPlaceholderDisplayOptions = 10;
// Used for both applications as soon as one of them has a wallpaper style other than hidden;
// otherwise the reset passes 0.
constexpr std::uint64_t kTranslucentResetDisplayOptions = 4;

// The bits of the role mask that this code tests. A mask of 12 covers both applications, 4 the
// primary one alone and 8 the side one alone.
constexpr KSLayoutRoleMask kPrimaryRoleBit = 4;
constexpr KSLayoutRoleMask kSideRoleBit = 8;

// Indexed by the numeric value of KSResizeUIState, so the order must follow the enumeration. The
// array's size also bounds the loop that fires leftover handlers on a cancel: a state added
// without a name here would be left out of that loop.
constexpr std::array<const char*, 10> kStateNames{
    "idle",
    "appearing (generating app snapshots)",
    "appearing (constructing views)",
    "appearing (generating blurs)",
    "appearing (waiting to obscure)",
    "appearing (animating UI)",
    "visible",
    "dismissing (animating UI)",
    "finished",
    "canceled",
};

// The display mode alone is not enough, since an application view may show a placeholder of
// another kind; the view itself must be the resizing one.
bool isShowingResizingPlaceholder(const KSAppView& appView) {
    return appView.displayMode() == KSAppViewDisplayMode::Placeholder &&
           std::dynamic_pointer_cast<KSAppResizingPlaceholderView>(appView.placeholderView()) != nullptr;
}

} // namespace

// A value past the table gives an empty string instead of reading out of bounds: 6 gives
// "visible", 10 gives "".
std::string KSResizeUIStateDescription(std::uint64_t state) {
    return state < kStateNames.size() ? kStateNames[state] : "";
}

// The initializers run before the assertion in the body, so they test the controller for null
// themselves. The two element controllers are fetched once, here, and the rest of the code works
// with these and does not ask the layout again.
KSMainDisplaySceneLayoutResizeUIManager::KSMainDisplaySceneLayoutResizeUIManager(
    std::shared_ptr<KSMainDisplaySceneLayoutViewController> mainLayoutViewController)
    : _mainLayoutViewController(std::move(mainLayoutViewController)),
      _primaryLayoutElementController(
          _mainLayoutViewController ? _mainLayoutViewController->primaryLayoutElementController() : nullptr),
      _sideLayoutElementController(
          _mainLayoutViewController ? _mainLayoutViewController->sideLayoutElementController() : nullptr) {
    KS_PARAMETER_ASSERT(_mainLayoutViewController);
}

KSMainDisplaySceneLayoutResizeUIManager::~KSMainDisplaySceneLayoutResizeUIManager() = default;

// Null when the role has no element or its element is not an application container. Callers rely
// on this to pass over such an element.
std::shared_ptr<KSAppContainerViewController>
KSMainDisplaySceneLayoutResizeUIManager::primaryAppContainerViewController() const {
    return std::dynamic_pointer_cast<KSAppContainerViewController>(_primaryLayoutElementController);
}

std::shared_ptr<KSAppContainerViewController>
KSMainDisplaySceneLayoutResizeUIManager::sideAppContainerViewController() const {
    return std::dynamic_pointer_cast<KSAppContainerViewController>(_sideLayoutElementController);
}

// Counts the bits set in the mask: 12 has two and gives true, 8 has one and gives false. The
// showing steps use the answer to choose how they follow each other.
bool KSMainDisplaySceneLayoutResizeUIManager::affectsMultipleLayoutRoles() const {
    return std::popcount(_affectedLayoutRoles) > 1;
}

// True while the chain of phases is still under way. It excludes Visible, because every queued
// step tests it and none may run once the UI is up, being dismissed or cancelled.
bool KSMainDisplaySceneLayoutResizeUIManager::isShowingResizeUI() const {
    return _state >= KSResizeUIState::GeneratingAppSnapshots && _state <= KSResizeUIState::AnimatingUI;
}

// The same range widened by Visible, for a caller that also counts a finished showing.
bool KSMainDisplaySceneLayoutResizeUIManager::isShowingResizeUIOrAlreadyVisible() const {
    return _state >= KSResizeUIState::GeneratingAppSnapshots && _state <= KSResizeUIState::Visible;
}

// Any role other than Side is tested against the primary bit.
bool KSMainDisplaySceneLayoutResizeUIManager::_affects(KSLayoutRole role) const {
    return (_affectedLayoutRoles & (role == KSLayoutRole::Side ? kSideRoleBit : kPrimaryRoleBit)) != 0;
}

// Null both for a role outside the mask and for one without an application, so the phases need one
// check for the two cases.
std::shared_ptr<KSAppContainerViewController>
KSMainDisplaySceneLayoutResizeUIManager::_affectedAppContainer(KSLayoutRole role) const {
    if (!_affects(role)) {
        return nullptr;
    }
    return role == KSLayoutRole::Side ? sideAppContainerViewController()
                                      : primaryAppContainerViewController();
}

// --- States

void KSMainDisplaySceneLayoutResizeUIManager::_setState(KSResizeUIState state) {
    // Setting the current state again is silent: neither the delegate nor the handlers hear of it.
    if (state == _state) {
        return;
    }
    // The delegate is told first and can still read the old state from the manager, while handlers
    // run after the change and see the new one.
    if (const auto delegate = _delegate.lock()) {
        delegate->resizeUIManagerWillChangeToState(*this, static_cast<std::uint64_t>(state));
    }
    _state = state;
    _fireStateNotificationHandlersForState(state);
}

// Moves on only from the expected state, so a phase that finishes late cannot overwrite a cancel
// or a dismissal. For example, the end of the animation sets Visible only if the state is still
// AnimatingUI.
void KSMainDisplaySceneLayoutResizeUIManager::_setStateIfCurrentlyAtState(KSResizeUIState state,
                                                                          KSResizeUIState currentState) {
    if (_state == currentState) {
        _setState(state);
    }
}

// Runs the block once, when the state is reached. States are compared by their order, so a block
// for Visible added while the UI is being dismissed runs at once and is not stored. An empty block
// is ignored.
void KSMainDisplaySceneLayoutResizeUIManager::addNotificationHandlerForStateUsingBlock(KSResizeUIState state,
                                                                                       Completion block) {
    KS_ASSERT_MAIN_THREAD();
    if (!block) {
        return;
    }
    if (_state >= state) {
        block();
        return;
    }
    _stateNotificationHandlers[state].push_back(std::move(block));
}

void KSMainDisplaySceneLayoutResizeUIManager::_fireStateNotificationHandlersForState(KSResizeUIState state) {
    auto found = _stateNotificationHandlers.find(state);
    if (found == _stateNotificationHandlers.end()) {
        return;
    }
    // The handlers are moved out and their entry erased before the first one runs. A handler may
    // therefore register others or change the state without disturbing this loop, and none runs
    // twice.
    const std::vector<Completion> handlers = std::move(found->second);
    _stateNotificationHandlers.erase(found);
    for (const Completion& handler : handlers) {
        handler();
    }
}

// Runs what is still stored for every state, in state order, including states that were never
// reached. It serves the cancel, so that nobody is left waiting for a state that will not come.
void KSMainDisplaySceneLayoutResizeUIManager::_fireRemainingStateNotificationHandlers() {
    for (std::uint64_t state = 0; state < kStateNames.size(); ++state) {
        _fireStateNotificationHandlersForState(static_cast<KSResizeUIState>(state));
    }
}

// --- Showing

void KSMainDisplaySceneLayoutResizeUIManager::
    showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(bool waitToObscure,
                                                                           const Factory& factory,
                                                                           Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    // Nothing here returns the state to Idle, so one manager serves one showing.
    KS_ASSERT(_state == KSResizeUIState::Idle, "Trying to show the UI in a bad state");
    // Both values are kept because the waiting step reads them several phases later, when this
    // call has long returned.
    _waitingToObscureAppsDuringShowing = waitToObscure;
    _showingAnimationFactory = factory;
    // The callbacks hold the manager, so it lives until the chain ends even if its owner lets go.
    // This requires the manager to be owned by a shared pointer.
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    _performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler([self,
                                                                    completion = std::move(completion)] {
        // Each phase reports its end here and the next is entered through the step method, which
        // checks the state. When a step is dropped the rest of the chain goes with it, including
        // the caller's completion.
        self->_performNextStepOfShowingResizeUIWithBlock([self, completion] {
            self->_performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
                [self, completion](std::shared_ptr<KSAppResizingPlaceholderView> primary,
                                   std::shared_ptr<KSAppResizingPlaceholderView> side) {
                    self->_performNextStepOfShowingResizeUIWithBlock([self, primary, side, completion] {
                        self->_performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
                            primary, side, [self, primary, side, completion] {
                                self->_performNextStepOfShowingResizeUIWithBlock([self, primary, side,
                                                                                  completion] {
                                    // Stored before the waiting step, which takes it out at once
                                    // when there is no waiting. Otherwise it stays here until
                                    // obscureAppsDuringShowingWithAnimationFactory takes it.
                                    self->_showingCompletionHandler = completion;
                                    self->_performWaitingStepWithPrimaryPlaceholderViewSidePlaceholderView(
                                        primary, side);
                                });
                            });
                    });
                });
        });
    });
    // The layout normally recoils right away, while the snapshots are still being made. With the
    // delay set it recoils when the placeholders come up, where the same call does nothing if the
    // recoil has already happened.
    if (!_delaysRecoilUntilAppsAreObscured) {
        _recoilWithFactory(factory);
    }
    const auto side = sideAppContainerViewController();
    // A side application that already shows its resizing placeholder has its grabber hidden now.
    // The later request in the animation phase then finds the flag set and completes immediately.
    if (const auto appView = side ? side->appView() : nullptr;
        appView && isShowingResizingPlaceholder(*appView)) {
        _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
    }
}

// Runs the block now, after a delay or at a layer commit. The state is tested when the step runs
// and not when it is queued, because it can change in between.
void KSMainDisplaySceneLayoutResizeUIManager::_performNextStepOfShowingResizeUIWithBlock(Completion block) {
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    // Cancelled or dismissed meanwhile: the showing stops where it stands.
    auto step = [self, block = std::move(block)] {
        if (self->isShowingResizeUI()) {
            block();
        }
    };
    const std::uint64_t milliseconds = KSShellServices::current()
                                           .settings().prototypeController()
                                           ->rootSettings()
                                           ->trellisSettings()
                                           ->millisecondsBetweenResizeSteps();
    // A setting of 250 waits 0.25 seconds before the step. The step after the snapshot phase is
    // not delayed, since the state is still GeneratingAppSnapshots then.
    if (milliseconds != 0 && _state >= KSResizeUIState::ConstructingViews) {
        DispatchQueue::main()->after(static_cast<double>(milliseconds) / 1000, std::move(step));
    } else if (affectsMultipleLayoutRoles()) {
        // With both applications affected, the next phase waits for the layer transaction's
        // commit, so the phases are not all run in one go. A single application goes straight on
        // in the same call.
        TKLayerTransaction::addCommitHandler(std::move(step));
    } else {
        step();
    }
}

// Collects a snapshot for each affected application and shows it as soon as it is there, without
// waiting for the other. The completion runs on the main queue after both are done; with no
// affected application there is nothing to wait for.
void KSMainDisplaySceneLayoutResizeUIManager::_performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler(
    Completion completion) {
    _setState(KSResizeUIState::GeneratingAppSnapshots);
    KSTracePoint(kTraceAppSnapshotsBegan);
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    const auto group = std::make_shared<DispatchGroup>();
    const auto& queue = DispatchQueue::global(QualityOfService::UserInteractive);
    std::vector<std::shared_ptr<KSAppContainerViewController>> containers;
    for (const KSLayoutRole role : {KSLayoutRole::Primary, KSLayoutRole::Side}) {
        const auto container = _affectedAppContainer(role);
        if (!container) {
            continue;
        }
        containers.push_back(container);
        // Entered before the request, because a snapshot that is already cached completes inside
        // the call and leaves the group straight away.
        group->enter();
        _updateCachedSnapshotViewForAppViewControllerOnQueueCompletionHandler(
            container, queue, [self, container, role, group] {
                self->_displayCachedSnapshotViewForAppViewController(container, role);
                group->leave();
            });
    }
    // The icons are prepared here so that the construction phase usually finds them cached. They
    // do not belong to the group, since they are made synchronously.
    for (const auto& container : containers) {
        _updateCachedResizingPlaceholderAppIconViewForAppViewController(container);
    }
    group->notify(DispatchQueue::main(), [completion = std::move(completion)] {
        KSTracePoint(kTraceAppSnapshotsEnded);
        completion();
    });
}

// Looks for a snapshot in order of cost: the one on the application view, one the delegate has
// kept, then a new picture. The first two complete before the method returns, the third later on
// the main queue. The completion is called on every path, because the phase's group waits for it.
void KSMainDisplaySceneLayoutResizeUIManager::
    _updateCachedSnapshotViewForAppViewControllerOnQueueCompletionHandler(
        const std::shared_ptr<KSAppContainerViewController>& controller,
        const std::shared_ptr<DispatchQueue>& queue, Completion completion) {
    const std::shared_ptr<KSAppView> appView = controller->appView();
    if (!appView || appView->sceneSnapshotView()) {
        completion();
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        if (auto kept = delegate->resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
                *this, controller)) {
            appView->setSceneSnapshotView(kept);
            completion();
            return;
        }
    }
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    // The picture is taken from the scene's layers, which belong to the main
    // thread; the trip through the queue keeps the phase from blocking the frame.
    queue->async([self, controller, appView, completion = std::move(completion)]() mutable {
        DispatchQueue::main()->async([self, controller, appView, completion = std::move(completion)] {
            // With no picture to be had, the app view keeps what it has and the completion still
            // runs, so the showing goes on without a snapshot.
            if (auto snapshot = appView->liveSnapshotView()) {
                appView->setSceneSnapshotView(snapshot);
            }
            // The delegate is offered the snapshot so that it can hand it back through the
            // cached-snapshot question asked above.
            if (const auto& snapshot = appView->sceneSnapshotView()) {
                if (const auto delegate = self->delegate()) {
                    delegate->resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
                        *self, snapshot, controller);
                }
            }
            completion();
        });
    });
}

void KSMainDisplaySceneLayoutResizeUIManager::_displayCachedSnapshotViewForAppViewController(
    const std::shared_ptr<KSAppContainerViewController>& controller, KSLayoutRole role) {
    // A snapshot that comes late stays on the app view without being shown.
    if (!_affects(role) || _state != KSResizeUIState::GeneratingAppSnapshots) {
        return;
    }
    const auto appView = controller->appView();
    // The placeholder already covers the application; switching to the snapshot would undo that in
    // the middle of the showing.
    if (appView && isShowingResizingPlaceholder(*appView)) {
        return;
    }
    _willChangeDisplayModeOfAppControllerToDisplayMode(controller, KSAppViewDisplayMode::LiveSnapshot);
    controller->setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode::LiveSnapshot, kSnapshotDisplayOptions, nullptr, nullptr);
}

// Fills the icon cache of the application view once. Without an application, an icon controller or
// an icon in the model it stays empty, and the construction phase tries again for a new
// placeholder.
void KSMainDisplaySceneLayoutResizeUIManager::_updateCachedResizingPlaceholderAppIconViewForAppViewController(
    const std::shared_ptr<KSAppContainerViewController>& controller) {
    const auto appView = controller->appView();
    if (!appView || appView->cachedResizeIconView() || !appView->application()) {
        return;
    }
    // Asks only for an icon controller that already exists, so preparing a resize does not bring
    // up the home screen's.
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = icons ? icons->model() : nullptr;
    const auto icon =
        model ? model->leafIconForIdentifier(appView->application()->iconIdentifier()) : nullptr;
    if (!icon) {
        return;
    }
    auto iconView = KSSceneViewAppIconView::make(icon);
    iconView->setShowsAppIconBorder(true);
    appView->setCachedResizeIconView(std::move(iconView));
}

// Finds or makes the placeholders and attaches them to the application views, synchronously. The
// display mode is not touched, since the blurs are still to be made; the animation phase switches
// it.
void KSMainDisplaySceneLayoutResizeUIManager::
    _performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
        std::function<void(std::shared_ptr<KSAppResizingPlaceholderView>,
                           std::shared_ptr<KSAppResizingPlaceholderView>)>
            completion) {
    _setStateIfCurrentlyAtState(KSResizeUIState::ConstructingViews, KSResizeUIState::GeneratingAppSnapshots);
    KSTracePoint(kTraceConstructionBegan);
    // Slot 0 is the primary role, slot 1 the side role. A slot stays null for an unaffected role.
    std::shared_ptr<KSAppResizingPlaceholderView> placeholders[2];
    int index = 0;
    for (const KSLayoutRole role : {KSLayoutRole::Primary, KSLayoutRole::Side}) {
        if (const auto container = _affectedAppContainer(role)) {
            placeholders[index] = _resizingPlaceholderViewForAppViewController(container);
            if (placeholders[index]) {
                container->appView()->setPlaceholderView(placeholders[index]);
            }
        }
        // Advances even when the role is skipped. With a mask of 8 the primary slot stays null and
        // the side placeholder still lands in slot 1, where the completion expects it.
        ++index;
    }
    KSTracePoint(kTraceConstructionEnded);
    completion(placeholders[0], placeholders[1]);
}

// Prefers the resizing placeholder on the application view, then one kept by the delegate, and
// makes a new one last. Null comes back only without an application view.
std::shared_ptr<KSAppResizingPlaceholderView>
KSMainDisplaySceneLayoutResizeUIManager::_resizingPlaceholderViewForAppViewController(
    const std::shared_ptr<KSAppContainerViewController>& controller) {
    const auto appView = controller->appView();
    if (!appView) {
        return nullptr;
    }
    if (auto current = std::dynamic_pointer_cast<KSAppResizingPlaceholderView>(appView->placeholderView())) {
        return current;
    }
    const auto delegate = _delegate.lock();
    if (delegate) {
        if (auto kept = std::dynamic_pointer_cast<KSAppResizingPlaceholderView>(
                delegate->resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
                    *this, controller))) {
            return kept;
        }
    }
    if (!appView->cachedResizeIconView()) {
        _updateCachedResizingPlaceholderAppIconViewForAppViewController(controller);
    }
    auto placeholder = KSAppResizingPlaceholderView::make(appView);
    placeholder->setAppIconView(appView->cachedResizeIconView());
    // Only placeholders made here enter the map. The reset removes a placeholder only if it is
    // found there, so one that came from the delegate or was already in place stays on its view.
    _createdPlaceholderViews[appView] = placeholder;
    if (delegate) {
        delegate->resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
            *this, placeholder, controller);
    }
    return placeholder;
}

// Finds the placeholder again for a caller that was not handed it by the chain, as when the
// applications are obscured after waiting. One that was reused is not in the map and is found on
// the application view, where the construction phase attached it.
std::shared_ptr<KSAppResizingPlaceholderView>
KSMainDisplaySceneLayoutResizeUIManager::_bestResizingPlaceholderViewForAppContainerViewController(
    const std::shared_ptr<KSAppContainerViewController>& controller) const {
    const auto appView = controller ? controller->appView() : nullptr;
    if (!appView) {
        return nullptr;
    }
    if (auto found = _createdPlaceholderViews.find(appView); found != _createdPlaceholderViews.end()) {
        return found->second;
    }
    return std::dynamic_pointer_cast<KSAppResizingPlaceholderView>(appView->placeholderView());
}

// Starts the blurs of both placeholders together and completes on the main queue when the last is
// ready. A null placeholder is passed over.
void KSMainDisplaySceneLayoutResizeUIManager::
    _performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side, Completion completion) {
    _setStateIfCurrentlyAtState(KSResizeUIState::GeneratingBlurs, KSResizeUIState::ConstructingViews);
    KSTracePoint(kTraceBlursBegan);
    const auto group = std::make_shared<DispatchGroup>();
    for (const auto& placeholder : {primary, side}) {
        if (placeholder) {
            // Entered before the blur is requested, so that a completion arriving at once cannot
            // leave the group first.
            group->enter();
            placeholder->generateBlurredAppSnapshotWithCompletionHandler([group] { group->leave(); });
        }
    }
    group->notify(DispatchQueue::main(), [completion = std::move(completion)] {
        KSTracePoint(kTraceBlursEnded);
        completion();
    });
}

void KSMainDisplaySceneLayoutResizeUIManager::
    _performWaitingStepWithPrimaryPlaceholderViewSidePlaceholderView(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side) {
    _setState(KSResizeUIState::WaitingToObscure);
    // The flag is read only now, so an obscure request that came during the earlier phases has
    // already cleared it and the showing goes straight on. It then uses the factory given when
    // showing began.
    if (_waitingToObscureAppsDuringShowing) {
        return;
    }
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        primary, side, _showingAnimationFactory, std::exchange(_showingCompletionHandler, {}));
}

// Releases a showing that was started with waiting. Before the waiting state is reached it only
// clears the flag and its factory goes unused; in the waiting state it starts the animation with
// its own factory.
void KSMainDisplaySceneLayoutResizeUIManager::obscureAppsDuringShowingWithAnimationFactory(
    const Factory& factory) {
    KS_ASSERT_MAIN_THREAD();
    // A cancel may come before this request, so that case returns quietly instead of failing the
    // assertion below.
    if (_state == KSResizeUIState::Canceled) {
        return;
    }
    KS_ASSERT(isShowingResizeUI(), "Trying to obscure the apps in a bad state");
    // The flag is cleared right after, so a second request for the same showing fails here.
    KS_ASSERT(_waitingToObscureAppsDuringShowing, "Trying to obscure the apps when not prepared to");
    _waitingToObscureAppsDuringShowing = false;
    if (_state != KSResizeUIState::WaitingToObscure) {
        return;
    }
    // The chain's own references to the placeholders are gone by now, so they are looked up again.
    // Taking the completion out with exchange leaves the member empty, and it cannot be called
    // twice.
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        _bestResizingPlaceholderViewForAppContainerViewController(primaryAppContainerViewController()),
        _bestResizingPlaceholderViewForAppContainerViewController(sideAppContainerViewController()), factory,
        std::exchange(_showingCompletionHandler, {}));
}

// Switches the affected applications to their placeholders, hides the grabber and recoils the
// layout, all with one factory. An application without a placeholder keeps its present display.
void KSMainDisplaySceneLayoutResizeUIManager::
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side, const Factory& factory,
        Completion completion) {
    _setStateIfCurrentlyAtState(KSResizeUIState::AnimatingUI, KSResizeUIState::WaitingToObscure);
    const auto group = std::make_shared<DispatchGroup>();
    const auto leave = [group] { group->leave(); };
    if (const auto container = _affectedAppContainer(KSLayoutRole::Primary); container && primary) {
        group->enter();
        _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
            primary, container, kPlaceholderDisplayOptions, factory, leave);
    }
    if (const auto container = _affectedAppContainer(KSLayoutRole::Side); container && side) {
        group->enter();
        _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
            side, container, kPlaceholderDisplayOptions, factory, leave);
        // The side role enters the group twice, for its placeholder and for its grabber, and each
        // calls leave. With both applications shown there are three entries to balance.
        group->enter();
        _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, leave);
    }
    _recoilWithFactory(factory);
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    group->notify(DispatchQueue::main(), [self, completion = std::move(completion)] {
        // A dismissal or cancel during the animation keeps its own state. The completion below is
        // called in either case.
        self->_setStateIfCurrentlyAtState(KSResizeUIState::Visible, KSResizeUIState::AnimatingUI);
        if (completion) {
            completion();
        }
    });
}

void KSMainDisplaySceneLayoutResizeUIManager::
    _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& placeholder,
        const std::shared_ptr<KSAppContainerViewController>& controller, std::uint64_t options,
        const Factory& factory, Completion completion) {
    // The view must be in place before the mode changes to Placeholder, as that mode shows
    // whatever placeholder the application view holds.
    if (const auto appView = controller->appView()) {
        appView->setPlaceholderView(placeholder);
    }
    _willChangeDisplayModeOfAppControllerToDisplayMode(controller, KSAppViewDisplayMode::Placeholder);
    controller->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::Placeholder,
                                                                    options, factory, std::move(completion));
}

// Called just before each change of display mode made here, so the delegate hears of it while the
// old mode is still showing.
void KSMainDisplaySceneLayoutResizeUIManager::_willChangeDisplayModeOfAppControllerToDisplayMode(
    const std::shared_ptr<KSAppContainerViewController>& controller, KSAppViewDisplayMode mode) {
    if (const auto delegate = _delegate.lock()) {
        delegate->resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(*this, controller, mode);
    }
}

// --- Taking it down

void KSMainDisplaySceneLayoutResizeUIManager::dismissResizeUIWithAnimationFactoryCompletionHandler(
    const Factory& factory, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_ASSERT(canDismissResizeUI(), "Trying to dismiss the UI in a bad state");
    // Set before the reset starts, so that steps of the showing still in the queue find the state
    // outside their range and stop.
    _setState(KSResizeUIState::Dismissing);
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    _resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(
        factory, [self, completion = std::move(completion)] {
            // The state is already Finished when the caller's completion runs, so handlers for
            // Finished come before it.
            self->_setState(KSResizeUIState::Finished);
            if (completion) {
                completion();
            }
        });
    // The layout comes back alongside the applications; the completion above does not wait for it.
    _unrecoilWithFactory(factory);
}

// Ends the showing without putting the applications' display modes back: it undoes the recoil,
// brings the grabber back and changes the state. It has no state precondition and no completion.
void KSMainDisplaySceneLayoutResizeUIManager::cancelWithAnimationFactory(const Factory& factory) {
    KS_ASSERT_MAIN_THREAD();
    _unrecoilWithFactory(factory);
    _setState(KSResizeUIState::Canceled);
    // Comes after the change to Canceled, so handlers for that state have already run. A block
    // added later runs immediately, as Canceled is the last state in the order.
    _fireRemainingStateNotificationHandlers();
    _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
}

// Returns the affected applications to their automatic display and shows the grabber again when
// the side one is among them. The completion waits for all of it.
void KSMainDisplaySceneLayoutResizeUIManager::
    _resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                             Completion completion) {
    const auto primary = _affectedAppContainer(KSLayoutRole::Primary);
    const auto side = _affectedAppContainer(KSLayoutRole::Side);
    bool translucent = false;
    for (const auto& container : {primary, side}) {
        const auto appView = container ? container->appView() : nullptr;
        // One translucent application decides for both: with the primary's wallpaper style hidden
        // and the side's not, both are reset with the value 4, so they come back in the same way.
        translucent = translucent || (appView && appView->_wallpaperStyle() != KSWallpaperStyleHidden);
    }
    const std::uint64_t options = translucent ? kTranslucentResetDisplayOptions : 0;
    const auto group = std::make_shared<DispatchGroup>();
    const auto leave = [group] { group->leave(); };
    if (primary) {
        group->enter();
        _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(primary, options,
                                                                                      factory, leave);
    }
    if (side) {
        group->enter();
        _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(side, options, factory,
                                                                                      leave);
        group->enter();
        _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, leave);
    }
    group->notify(DispatchQueue::main(), std::move(completion));
}

// Hands the display mode back and cleans up the placeholder in the animation's completion, because
// it is visible until then. If the controller is showing a placeholder again by that time, the
// view is left alone. The completion may be null.
void KSMainDisplaySceneLayoutResizeUIManager::
    _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(
        const std::shared_ptr<KSAppContainerViewController>& controller, std::uint64_t options,
        const Factory& factory, Completion completion) {
    _willChangeDisplayModeOfAppControllerToDisplayMode(controller, KSAppViewDisplayMode::Automatic);
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutResizeUIManager>();
    // Held by the callback, so the cleanup looks up the same view the reset began with.
    const auto appView = controller->appView();
    controller->setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode::Automatic, options, factory,
        [self, controller, appView, completion = std::move(completion)] {
            // Only this manager's own placeholder goes, once it no longer shows.
            if (appView && controller->displayMode() != KSAppViewDisplayMode::Placeholder) {
                // The map entry must be the very object on the view; if another placeholder has
                // replaced it, that one is not removed.
                auto found = self->_createdPlaceholderViews.find(appView);
                if (found != self->_createdPlaceholderViews.end() &&
                    appView->placeholderView() == found->second) {
                    appView->setPlaceholderView(nullptr);
                    self->_createdPlaceholderViews.erase(found);
                }
            }
            if (completion) {
                completion();
            }
        });
}

void KSMainDisplaySceneLayoutResizeUIManager::setAffectedLayoutRolesAnimated(KSLayoutRoleMask roles,
                                                                             bool animated) {
    KS_ASSERT_MAIN_THREAD();
    // An unchanged mask starts no animation.
    if (roles == _affectedLayoutRoles) {
        return;
    }
    // A null factory stands for a change without animation in the calls below.
    const Factory factory = animated ? SWUIAnimationFactory::factoryWithDuration(0.3) : nullptr;
    // Only roles leaving the mask are acted on. Going from 12 to 4 resets the side application and
    // brings its grabber back; going from 4 to 12 changes nothing on screen here.
    if ((_affectedLayoutRoles & kSideRoleBit) && !(roles & kSideRoleBit)) {
        if (const auto side = sideAppContainerViewController()) {
            _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(side, 0, factory,
                                                                                          nullptr);
            _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
        }
    }
    if ((_affectedLayoutRoles & kPrimaryRoleBit) && !(roles & kPrimaryRoleBit)) {
        if (const auto primary = primaryAppContainerViewController()) {
            _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(primary, 0, factory,
                                                                                          nullptr);
        }
    }
    // Changed after the resets, which take their containers directly by role. From now on the
    // phases pass over a removed role, and a snapshot that arrives late for it is not displayed.
    _affectedLayoutRoles = roles;
}

// --- Recoil and the side-switcher grabber

void KSMainDisplaySceneLayoutResizeUIManager::_recoilWithFactory(const Factory& factory) {
    // The flag pairs the calls: the layout gets one recoil and one matching release, however often
    // the phases ask.
    if (_recoilingLayout) {
        return;
    }
    _recoilingLayout = true;
    _mainLayoutViewController->setRecoilForPriorityWithAnimationFactory(true, 0, factory);
}

// Does nothing without an earlier recoil, so a cancel before the recoil leaves the layout
// untouched. The priority must match the one used above.
void KSMainDisplaySceneLayoutResizeUIManager::_unrecoilWithFactory(const Factory& factory) {
    if (!_recoilingLayout) {
        return;
    }
    _recoilingLayout = false;
    _mainLayoutViewController->setRecoilForPriorityWithAnimationFactory(false, 0, factory);
}

void KSMainDisplaySceneLayoutResizeUIManager::
    _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                         Completion completion) {
    _setHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(true, factory, std::move(completion));
}

void KSMainDisplaySceneLayoutResizeUIManager::
    _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                       Completion completion) {
    _setHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(false, factory, std::move(completion));
}

void KSMainDisplaySceneLayoutResizeUIManager::
    _setHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(bool hiding, const Factory& factory,
                                                                       Completion completion) {
    // The completion is called even when nothing has to change. Callers pass a group's leave here,
    // and without this call their group would wait forever.
    if (_hidingSideSwitcherGrabber == hiding) {
        if (completion) {
            completion();
        }
        return;
    }
    // Set before the animation starts, so an opposite request during it is carried out and not
    // taken for a repeat.
    _hidingSideSwitcherGrabber = hiding;
    const auto side = sideAppContainerViewController();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [side, hiding] {
            // Without a side application only the flag changes, and the completion still goes
            // through the animation call.
            if (side) {
                side->setSideSwitcherGrabberHiddenForRequester(hiding, kSideSwitcherGrabberRequester);
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

// Reports the mask and the state in words, then the four flags that decide how a showing proceeds
// and what has to be undone.
std::string KSMainDisplaySceneLayoutResizeUIManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(KSLayoutRoleMaskDescription(_affectedLayoutRoles), "affectedLayoutRoles");
    builder.appendStringWithName(KSResizeUIStateDescription(static_cast<std::uint64_t>(_state)), "state");
    builder.appendBoolWithName(_delaysRecoilUntilAppsAreObscured, "delaysRecoilUntilAppsAreObscured");
    builder.appendBoolWithName(_waitingToObscureAppsDuringShowing, "waitingToObscureAppsDuringShowing");
    builder.appendBoolWithName(_recoilingLayout, "recoilingLayout");
    builder.appendBoolWithName(_hidingSideSwitcherGrabber, "hidingSideSwitcherGrabber");
    return builder.build();
}
