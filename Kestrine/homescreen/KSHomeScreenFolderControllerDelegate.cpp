/*
 * Routes what the folder controllers report to the icon controller's parts: icon drags to drag and
 * drop, the end of scrolling to placement, reachability to its own handler. Editing and closing
 * are requests made of the icon controller itself. No state is kept here beyond the reference to
 * the icon controller, which is asked for its parts at each call.
 */
#include "homescreen/KSHomeScreenFolderControllerDelegate.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceInteractionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

bool KSHomeScreenFolderControllerDelegate::folderControllerDraggedIconDidPauseAtLocationInListView(
    KSFolderController& controller, const Point& location, const std::shared_ptr<KSIconListView>& listView) {
    return _icons.dragAndDrop().folderControllerDraggedIconDidPauseAtLocationInListView(controller, location,
                                                                                 listView);
}

bool KSHomeScreenFolderControllerDelegate::folderControllerDraggedIconDidMoveFromListViewToListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>& from,
    const std::shared_ptr<KSIconListView>& to) {
    return _icons.dragAndDrop().folderControllerDraggedIconDidMoveFromListViewToListView(controller, from, to);
}

bool KSHomeScreenFolderControllerDelegate::folderControllerDraggedIconMightDropFromListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>& listView) {
    return _icons.dragAndDrop().folderControllerDraggedIconMightDropFromListView(controller, listView);
}

// The drop needs only the controller; the list view the icon came from is not passed on.
void KSHomeScreenFolderControllerDelegate::folderControllerDraggedIconShouldDropFromListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>&) {
    _icons.dragAndDrop().folderControllerDraggedIconShouldDropFromListView(controller);
}

void KSHomeScreenFolderControllerDelegate::folderControllerShouldBeginEditing(KSFolderController&) {
    // A request to edit is dropped silently while editing is not allowed; editing is never ended
    // from here.
    if (_icons.isEditingAllowed())
        _icons.setIsEditing(true);
}

void KSHomeScreenFolderControllerDelegate::folderControllerShouldCloseWithPinchGesture(
    KSFolderController&, const std::shared_ptr<TKGestureRecognizer>& pinch) {
    // A pinch drives the close: the request carries it to the navigation,
    // which follows it interactively.
    std::shared_ptr<KSWorkspaceTransitionRequest> request;
    // Without a pinch, as for a tap outside the folder, or without a main workspace, no request is
    // made and the folder closes with a null one: still animated, but not following a gesture.
    const auto workspace = pinch ? KSShellServices::current().workspace().mainWorkspaceIfExists() : nullptr;
    if (workspace) {
        request = workspace->createRequestWithOptions(0);
        // The interaction context has to be on the request before the pop below, since the request
        // is the only thing that carries the pinch there.
        request->setInteractionContext(std::make_shared<KSWorkspaceInteractionContext>(pinch));
    }
    _icons.popExpandedIconWithTransitionRequestAnimatedCompletion(request, true, nullptr);
}

void KSHomeScreenFolderControllerDelegate::folderControllerDidEndScrolling(KSFolderController& controller) {
    // Open folders report through this same delegate, so the sender is compared with the root
    // controller and their scrolling is ignored. The cast brings both pointers to the same base
    // type, so that the addresses compare correctly; a null root matches no sender.
    const auto* root = static_cast<const KSFolderController*>(_icons._rootFolderController().get());
    if (&controller == root)
        _icons.placement().rootPagesDidEndScrolling();
}

void KSHomeScreenFolderControllerDelegate::folderControllerDidReceiveCancelReachabilityAction(KSFolderController& controller) {
    _icons.reachability().folderControllerDidReceiveCancelReachabilityAction(controller);
}
