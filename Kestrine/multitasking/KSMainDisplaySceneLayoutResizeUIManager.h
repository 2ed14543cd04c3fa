#pragma once

#include "scenes/KSAppView.h"
#include "scenes/KSLayoutRole.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DispatchQueue;
class KSAppContainerViewController;
class KSAppResizingPlaceholderView;
class KSLayoutElementViewController;
class KSMainDisplaySceneLayoutResizeUIManagerDelegate;
class KSMainDisplaySceneLayoutViewController;
class KSSceneViewAppIconView;
class SWUIAnimationFactory;
class TKView;

// The states of a resize interface, in the order it passes them.
enum class KSResizeUIState : std::uint64_t {
    Idle = 0,
    GeneratingAppSnapshots = 1,
    ConstructingViews = 2,
    GeneratingBlurs = 3,
    WaitingToObscure = 4,
    AnimatingUI = 5,
    Visible = 6,
    Dismissing = 7,
    Finished = 8,
    Canceled = 9,
};

// "idle", "appearing (generating app snapshots)", ... "canceled"; "" for any other number.
std::string KSResizeUIStateDescription(std::uint64_t state);

// The interface that hides the two applications side by side on the main
// display while the divider between them is dragged: each affected
// application is first frozen on a snapshot of itself, then covered by a
// resizing placeholder (a blurred picture with its icon and name), while the
// whole layout recoils a little. It is built in phases (snapshots,
// placeholder views, blurs) so that no frame does all the work; the showing
// may stop before the placeholders come up until the owner says the
// applications must be obscured. Dismissing brings the applications back;
// cancelling abandons the manager where it stands, for the owner to settle.
//
// Only the primary (role 2, mask bit 4) and side (role 3, bit 8) elements
// are covered, and only when they show applications. A manager is shown at
// most once. Main thread only; snapshots and blurs are rendered off it.
class KSMainDisplaySceneLayoutResizeUIManager final : public Object {
public:
    using Completion = std::function<void()>;
    using Factory = std::shared_ptr<SWUIAnimationFactory>;

    // Breadcrumb, primary and side.
    static constexpr KSLayoutRoleMask kDefaultAffectedLayoutRoles = 14;
    // Who hides the side element's side-switcher grabber.
    static constexpr const char* kSideSwitcherGrabberRequester = "ResizeUI";

    // The element controllers are taken from the layout now and kept.
    explicit KSMainDisplaySceneLayoutResizeUIManager(
        std::shared_ptr<KSMainDisplaySceneLayoutViewController> mainLayoutViewController);
    ~KSMainDisplaySceneLayoutResizeUIManager() override;

    const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& mainLayoutViewController() const {
        return _mainLayoutViewController;
    }
    const std::shared_ptr<KSLayoutElementViewController>& primaryLayoutElementController() const {
        return _primaryLayoutElementController;
    }
    const std::shared_ptr<KSLayoutElementViewController>& sideLayoutElementController() const {
        return _sideLayoutElementController;
    }
    // The element controllers when they show applications; nullptr otherwise.
    std::shared_ptr<KSAppContainerViewController> primaryAppContainerViewController() const;
    std::shared_ptr<KSAppContainerViewController> sideAppContainerViewController() const;

    std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManagerDelegate> delegate() const {
        return _delegate.lock();
    }
    void setDelegate(const std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManagerDelegate>& delegate) {
        _delegate = delegate;
    }

    KSLayoutRoleMask affectedLayoutRoles() const { return _affectedLayoutRoles; }
    // Animated: a role that leaves the mask gets its application back over 0.3 s.
    void setAffectedLayoutRoles(KSLayoutRoleMask roles) { setAffectedLayoutRolesAnimated(roles, true); }
    void setAffectedLayoutRolesAnimated(KSLayoutRoleMask roles, bool animated);
    bool affectsMultipleLayoutRoles() const;

    KSResizeUIState state() const { return _state; }
    bool isShowingResizeUI() const;
    bool isShowingResizeUIOrAlreadyVisible() const;
    bool isResizeUIVisible() const { return _state == KSResizeUIState::Visible; }
    bool isDismissingResizeUI() const { return _state == KSResizeUIState::Dismissing; }
    bool canDismissResizeUI() const { return isShowingResizeUIOrAlreadyVisible(); }

    bool delaysRecoilUntilAppsAreObscured() const { return _delaysRecoilUntilAppsAreObscured; }
    void setDelaysRecoilUntilAppsAreObscured(bool delays) { _delaysRecoilUntilAppsAreObscured = delays; }
    bool isWaitingToObscureAppsDuringShowing() const { return _waitingToObscureAppsDuringShowing; }
    bool isRecoilingLayout() const { return _recoilingLayout; }
    bool isHidingSideSwitcherGrabber() const { return _hidingSideSwitcherGrabber; }

    // From idle only. `completion` runs once the interface is visible; a
    // showing that waits to obscure keeps it until then (it never runs when
    // the manager is dismissed or cancelled first).
    void showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(bool waitToObscure,
                                                                                const Factory& factory,
                                                                                Completion completion);
    // Lets a showing that waits go on to the placeholders. Nothing once cancelled.
    void obscureAppsDuringShowingWithAnimationFactory(const Factory& factory);
    // While showing or visible. `completion` runs once the applications are back.
    void dismissResizeUIWithAnimationFactoryCompletionHandler(const Factory& factory, Completion completion);
    void cancelWithAnimationFactory(const Factory& factory);
    void beginRecoilingWithAnimationFactory(const Factory& factory) { _recoilWithFactory(factory); }

    // Runs `block` once the manager is at `state` or beyond (at once when it
    // is); a block waiting for a state the manager skips runs when it is cancelled.
    void addNotificationHandlerForStateUsingBlock(KSResizeUIState state, Completion block);

    // "affectedLayoutRoles", "state", and the four flags.
    std::string description() const override;

private:
    using PlaceholderOutput = std::shared_ptr<std::shared_ptr<KSAppResizingPlaceholderView>>;

    void _setState(KSResizeUIState state);
    void _setStateIfCurrentlyAtState(KSResizeUIState state, KSResizeUIState currentState);
    void _fireStateNotificationHandlersForState(KSResizeUIState state);
    void _fireRemainingStateNotificationHandlers();
    bool _affects(KSLayoutRole role) const;
    // The container of the role when the mask covers it.
    std::shared_ptr<KSAppContainerViewController> _affectedAppContainer(KSLayoutRole role) const;

    void _performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler(Completion completion);
    void _performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
        std::function<void(std::shared_ptr<KSAppResizingPlaceholderView>,
                           std::shared_ptr<KSAppResizingPlaceholderView>)>
            completion);
    void _performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side, Completion completion);
    void
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side, const Factory& factory,
        Completion completion);
    void _performWaitingStepWithPrimaryPlaceholderViewSidePlaceholderView(
        const std::shared_ptr<KSAppResizingPlaceholderView>& primary,
        const std::shared_ptr<KSAppResizingPlaceholderView>& side);
    void _performNextStepOfShowingResizeUIWithBlock(Completion block);

    void _updateCachedSnapshotViewForAppViewControllerOnQueueCompletionHandler(
        const std::shared_ptr<KSAppContainerViewController>& controller,
        const std::shared_ptr<DispatchQueue>& queue, Completion completion);
    void _displayCachedSnapshotViewForAppViewController(
        const std::shared_ptr<KSAppContainerViewController>& controller, KSLayoutRole role);
    void _updateCachedResizingPlaceholderAppIconViewForAppViewController(
        const std::shared_ptr<KSAppContainerViewController>& controller);
    std::shared_ptr<KSAppResizingPlaceholderView> _resizingPlaceholderViewForAppViewController(
        const std::shared_ptr<KSAppContainerViewController>& controller);
    std::shared_ptr<KSAppResizingPlaceholderView> _bestResizingPlaceholderViewForAppContainerViewController(
        const std::shared_ptr<KSAppContainerViewController>& controller) const;
    void _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
        const std::shared_ptr<KSAppResizingPlaceholderView>& placeholder,
        const std::shared_ptr<KSAppContainerViewController>& controller, std::uint64_t options,
        const Factory& factory, Completion completion);
    void _resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                                  Completion completion);
    void _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(
        const std::shared_ptr<KSAppContainerViewController>& controller, std::uint64_t options,
        const Factory& factory, Completion completion);
    void _willChangeDisplayModeOfAppControllerToDisplayMode(
        const std::shared_ptr<KSAppContainerViewController>& controller, KSAppViewDisplayMode mode);
    void _recoilWithFactory(const Factory& factory);
    void _unrecoilWithFactory(const Factory& factory);
    void _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                              Completion completion);
    void _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                            Completion completion);
    void _setHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(bool hiding,
                                                                            const Factory& factory,
                                                                            Completion completion);

    const std::shared_ptr<KSMainDisplaySceneLayoutViewController> _mainLayoutViewController;
    const std::shared_ptr<KSLayoutElementViewController> _primaryLayoutElementController;
    const std::shared_ptr<KSLayoutElementViewController> _sideLayoutElementController;
    KSLayoutRoleMask _affectedLayoutRoles = kDefaultAffectedLayoutRoles;
    KSResizeUIState _state = KSResizeUIState::Idle;
    bool _delaysRecoilUntilAppsAreObscured = false;
    bool _waitingToObscureAppsDuringShowing = false;
    bool _recoilingLayout = false;
    bool _hidingSideSwitcherGrabber = false;
    // The showing's factory and completion, kept for the show phase.
    Factory _showingAnimationFactory;
    Completion _showingCompletionHandler;
    std::weak_ptr<KSMainDisplaySceneLayoutResizeUIManagerDelegate> _delegate;
    std::map<KSResizeUIState, std::vector<Completion>> _stateNotificationHandlers;
    // By app view: the placeholders this manager made.
    std::map<std::shared_ptr<KSAppView>, std::shared_ptr<KSAppResizingPlaceholderView>>
        _createdPlaceholderViews;
};
