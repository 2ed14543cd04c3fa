/*
 * Works out from the coordinator whether a size transition opens or closes this icon's
 * application, and from that when the icon's elements are hidden or shown. Hiding happens at once,
 * while showing waits for the coordinator's completion. The base class handles the transition
 * afterwards in either case.
 */
#include "search/KSLeafIconViewController.h"

#include "search/KSViewControllerTransitionContext.h"

#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"

#include "toolkit/TKViewControllerTransitioning.h"

KSLeafIconViewController::KSLeafIconViewController(std::shared_ptr<KSLeafIcon> leafIcon,
                                                   TKInterfaceOrientation orientation,
                                                   std::shared_ptr<KSIconViewMap> viewMap)
    : _leafIcon(std::move(leafIcon)), _orientation(orientation), _viewMap(std::move(viewMap)) {
    setTreeNode(_leafIcon);
}

void KSLeafIconViewController::viewWillTransitionToSize(
    const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const auto iconView = _viewMap ? _viewMap->iconViewForIcon(_leafIcon) : nullptr;
    // Without a parent the node counts as collapsed, so just a transition towards this controller
    // is then treated as a change.
    const bool expanded = parentTreeNodeViewController() ? isExpanded() : false;
    const bool isTo =
        coordinator && coordinator->viewControllerForKey(TKTransitionContextToViewControllerKey).get() == this;
    if (iconView && coordinator && expanded != isTo) {
        // Opening or closing: hidden at once when opening, shown again once the icon is back.
        if (isTo) {
            iconView->setAllIconElementsButLabelToHidden(true);
        }
        coordinator->animateAlongsideTransitionCompletion(nullptr, [iconView, isTo](const auto& context) {
            const bool cancelled = context.isCancelled();
            // Equal flags mean the icon is back: an opening that was cancelled (true, true) or a
            // closing that finished (false, false). A finished opening (true, false) leaves the
            // elements hidden.
            if (isTo == cancelled) {
                iconView->setAllIconElementsButLabelToHidden(false);
            }
        });
    }
    KSTreeNodeViewController::viewWillTransitionToSize(size, containingExpandedTreeNode, coordinator);
}
