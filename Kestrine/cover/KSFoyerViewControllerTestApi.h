#pragma once

#include "cover/KSFoyerViewController.h"

// What tests reach inside KSFoyerViewController.
class KSFoyerViewControllerTestApi {
public:
    static decltype(auto)
    canHandleTransitionRequest(const KSFoyerViewController& self,
                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return self._canHandleTransitionRequest(request);
    }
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
};
