/*
 * Keeps a copy of an application's scene layout in step with the transition request, and times
 * when the icon's own elements are hidden. A request set before the view is loaded waits for
 * viewDidLoad; a later one rebuilds the copy at once. primaryAppView loads the view and so
 * triggers that build, then caches the element that animators borrow and returnPrimaryAppView puts
 * back. The hiding in viewWillTransitionToSize works separately, on the icon view from the view
 * map.
 */
#include "homescreen/KSLeafIconViewController.h"

#include "base/KSShellServices.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKViewControllerTransitioning.h"

KSLeafIconViewController::KSLeafIconViewController(std::shared_ptr<KSLeafIcon> leafIcon,
                                                   TKInterfaceOrientation orientation,
                                                   std::shared_ptr<KSIconViewMap> viewMap)
    : _leafIcon(std::move(leafIcon)), _orientation(orientation), _viewMap(std::move(viewMap)) {
    // Reads the member, as the parameter has already been moved from.
    setTreeNode(_leafIcon);
}

KSLeafIconViewController::~KSLeafIconViewController() {
    // The copy is invalidated explicitly before it is released, as it is when a new request
    // replaces it.
    if (_sceneLayoutView) _sceneLayoutView->invalidate();
}

void KSLeafIconViewController::setTransitionRequest(std::shared_ptr<KSWorkspaceTransitionRequest> request) {
    // Setting the same request again must not rebuild, which would replace the copy under an
    // animator that has borrowed from it. A null request is accepted and just takes the old copy
    // down.
    if (request == _transitionRequest) return;
    _transitionRequest = std::move(request);
    if (isViewLoaded()) _updateSceneLayoutView();
}

void KSLeafIconViewController::viewDidLoad() {
    KSTreeNodeViewController::viewDidLoad();
    if (_transitionRequest) _updateSceneLayoutView();
}

std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> KSLeafIconViewController::primaryAppView() {
    // Called for its effect: loading the view runs viewDidLoad, which builds the copy for a
    // request already set.
    view();
    if (!_primaryAppView && _sceneLayoutView) {
        // Cached so that borrowing and returning deal with the same element, wherever an animator
        // has put it meanwhile.
        _primaryAppView = _sceneLayoutView->elementWrapperViewForLayoutRole(KSLayoutRole::Primary);
    }
    return _primaryAppView;
}

void KSLeafIconViewController::returnPrimaryAppView() {
    // Does nothing when the element was never fetched or is already in place, so an extra call
    // does no harm.
    if (!_primaryAppView || !_sceneLayoutView || _primaryAppView->superview() == _sceneLayoutView) return;
    _sceneLayoutView->addSubview(_primaryAppView);
    _sceneLayoutView->setNeedsLayout();
}

void KSLeafIconViewController::_updateSceneLayoutView() {
    // The member is emptied first, so each early return below leaves no copy instead of an
    // outdated one.
    if (const auto old = std::exchange(_sceneLayoutView, nullptr)) {
        old->invalidate();
        old->removeFromSuperview();
    }
    // The cached element belonged to the old copy and has to be looked up again in the new one.
    _primaryAppView = nullptr;
    const auto& context = _transitionRequest ? _transitionRequest->applicationContext() : nullptr;
    if (!context) return;
    // Opening: the layout the application opens into; closing: the one it leaves.
    const auto previousPrimary = context->previousEntityForLayoutRole(KSLayoutRole::Primary);
    // Coming from the home screen, or from no primary entity, counts as opening and picks the new
    // layout state; coming from an application counts as closing and picks the previous one.
    const bool opening = !previousPrimary || previousPrimary->isHomeScreenEntity();
    const auto layoutState = opening ? context->layoutState() : context->previousLayoutState();
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->sceneManagerForDisplay(_transitionRequest->display()) : nullptr;
    const auto layout = manager ? manager->layoutController() : nullptr;
    if (!layoutState || !layout) return;
    if (!layout->_isCurrentlyTransitioning()) {
        // The copy only exists while the display's layout changes; the zoom
        // then has no application view and the icon zooms alone.
        KSLogCommon().error("[KSLeafIconViewController] no layout transition to copy the application from");
        return;
    }
    _sceneLayoutView = layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
        layoutState, KSLayoutRoleMaskForRole(KSLayoutRole::Primary), _orientation);
    // The controller's view takes its size from the copy, so the copy fills it.
    view()->setFrame(_sceneLayoutView->bounds());
    view()->addSubview(_sceneLayoutView);
}

void KSLeafIconViewController::viewWillTransitionToSize(
    const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const auto iconView = _viewMap ? _viewMap->iconViewForIcon(_leafIcon) : nullptr;
    // Without a parent controller the node counts as not expanded.
    const bool expanded = parentTreeNodeViewController() ? isExpanded() : false;
    const bool isTo =
        coordinator && coordinator->viewControllerForKey(TKTransitionContextToViewControllerKey).get() == this;
    // Read once and captured below, so that hiding and showing follow the same answer even if the
    // setting changes during the transition.
    const bool reduceMotion = TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
    // Passes only when the expansion is about to change: not expanded and the destination is
    // opening, expanded and not the destination is closing. When the two agree, as in a mere
    // change of size, the icon is left alone.
    if (iconView && coordinator && expanded != isTo) {
        // Opening or closing: hidden at once when opening, shown again once
        // the icon is back. A fade never hides the icon.
        if (isTo && !reduceMotion) {
            iconView->setAllIconElementsButLabelToHidden(true);
        }
        coordinator->animateAlongsideTransitionCompletion(nullptr, [iconView, isTo, reduceMotion](const auto& context) {
            const bool cancelled = context.isCancelled();
            // Shows the elements after a cancelled opening (true, true) or a completed closing
            // (false, false). A completed opening or a cancelled closing leaves the application
            // open, so they stay hidden.
            if (isTo == cancelled && !reduceMotion) {
                iconView->setAllIconElementsButLabelToHidden(false);
            }
        });
    }
    KSTreeNodeViewController::viewWillTransitionToSize(size, containingExpandedTreeNode, coordinator);
}
