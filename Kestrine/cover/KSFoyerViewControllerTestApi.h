/*
 * Forwards calls to the part of the foyer controller that does the work: its workspace requests,
 * layers, pages, application hosters or paging gestures. No state is kept here, so a test acts on
 * the real controller and its changes stay there. With `decltype(auto)` a call returns exactly the
 * type the inner call returns, a reference staying a reference.
 */
#pragma once

#include "cover/KSFoyerViewController.h"
#include "cover/KSFoyerWorkspaceRequestsTestApi.h"

// What tests reach inside KSFoyerViewController.
class KSFoyerViewControllerTestApi {
public:
    static decltype(auto)
    canHandleTransitionRequest(const KSFoyerViewController& self,
                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return KSFoyerWorkspaceRequestsTestApi::canHandleTransitionRequest(self._workspaceRequests, request);
    }
    // `completion` is only passed on and never called here; whether and when it runs is up to the
    // layers.
    static decltype(auto) dismissAppBelowFoyerCompletion(KSFoyerViewController& self, bool animated,
                                                         std::function<void()> completion) {
        return self.layers().dismissAppBelowFoyerCompletion(animated, completion);
    }
    static decltype(auto)
    presentModalViewControllerAnimatedCompletion(KSFoyerViewController& self,
                                                 const std::shared_ptr<KSFoyerViewControllerBase>& controller,
                                                 bool animated, std::function<void()> completion) {
        return self.layers().presentModalViewControllerAnimatedCompletion(controller, animated, completion);
    }
    static decltype(auto)
    dismissModalViewControllersWithIdentifierAnimatedCompletion(KSFoyerViewController& self,
                                                                const std::string& identifier, bool animated,
                                                                std::function<void()> completion) {
        return self.layers().dismissModalViewControllersWithIdentifierAnimatedCompletion(identifier, animated,
                                                                                         completion);
    }
    static decltype(auto) setBottomPresentationControllerVisibility(KSFoyerViewController& self,
                                                                    bool visible) {
        return self.layers().setBottomPresentationControllerVisibility(visible);
    }
    static decltype(auto) indexOfMainPage(const KSFoyerViewController& self) {
        return self.pages().indexOfMainPage();
    }
    static decltype(auto) indexOfCameraPage(const KSFoyerViewController& self) {
        return self.pages().indexOfCameraPage();
    }
    static decltype(auto) indexOfTodayPage(const KSFoyerViewController& self) {
        return self.pages().indexOfTodayPage();
    }
    // If the hosters come back by reference, the result refers to the controller's own state and
    // must not be kept beyond it.
    static decltype(auto) applicationHosters(const KSFoyerViewController& self) {
        return self._applicationHosters.hosters();
    }
    // A copy of the flag at the time of the call; it does not follow later changes.
    static bool preventsAppearanceUpdatesForRotation(const KSFoyerViewController& self) {
        return self._preventAppearanceUpdatesForRotation;
    }
    // The destination the root hands its notification dispatcher for full-screen cards.
    static const KSFoyerNotificationDestination*
    modalNotificationDestination(const KSFoyerViewController& self) {
        // Points into the controller, so it is never null, is not owned by the caller and dangles
        // once the controller is destroyed.
        return &self._modalNotifications;
    }
    // The paging gestures' answer to a cancelled paging drag.
    static void cancelHorizontalScrolling(KSFoyerViewController& self) {
        auto& gestures = self._pagingGestures;
        // The gestures' own scroll controller is dereferenced unchecked, so it has to exist before
        // a test calls this.
        gestures.controllerWillCancelHorizontalScrolling(*gestures.scrollGestureController());
    }
};
