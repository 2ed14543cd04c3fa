#pragma once

#include "scenes/KSAppViewController.h"

#include <functional>
#include <memory>
#include <string>

class KSFoyerPresentationViewController;
class KSFoyerViewController;
class KSFoyerViewControllerBase;
class KSWorkspaceApplication;

// The two layers over and under the cover's pages: the modal layer (cards,
// the passcode, the emergency dialer, full-screen notifications, a modal
// plug-in), a child of the root exactly while it has content, and the
// bottom layer that shows an application below the cover, made when shown
// and dropped when hidden. Showing the modal layer hides the bottom one and
// ends the touches under way. Made and owned by the cover's root controller.
// Main thread only.
class KSFoyerLayers final {
public:
    explicit KSFoyerLayers(KSFoyerViewController& foyer);
    KSFoyerLayers(const KSFoyerLayers&) = delete;
    KSFoyerLayers& operator=(const KSFoyerLayers&) = delete;

    const std::shared_ptr<KSFoyerPresentationViewController>& modalPresentationController() const {
        return _modal;
    }
    // The bottom (sliding) layer while it exists.
    const std::shared_ptr<KSFoyerPresentationViewController>& bottomPresentationController() const {
        return _bottom;
    }
    void setBottomPresentationController(std::shared_ptr<KSFoyerPresentationViewController> controller) {
        _bottom = std::move(controller);
    }

    // The modal layer lists content of the identifier.
    bool isPresentingModalViewControllerWithIdentifier(const std::string& identifier) const;
    // Each restarts the idle timer; nothing to present or dismiss only completes.
    void
    presentModalViewControllerAnimatedCompletion(const std::shared_ptr<KSFoyerViewControllerBase>& controller,
                                                 bool animated, std::function<void()> completion);
    void
    dismissModalViewControllerAnimatedCompletion(const std::shared_ptr<KSFoyerViewControllerBase>& controller,
                                                 bool animated, std::function<void()> completion);
    void dismissModalViewControllersWithIdentifierAnimatedCompletion(const std::string& identifier,
                                                                     bool animated,
                                                                     std::function<void()> completion);
    void updateModalPresentationControllerVisibility();
    void setModalPresentationControllerVisibility(bool visible);
    void setBottomPresentationControllerVisibility(bool visible);
    // An application shown below the cover, in the bottom layer: the one
    // already shown there takes the actions, another replaces it.
    void activateAppBelowFoyerWithActions(const std::shared_ptr<KSWorkspaceApplication>& application,
                                          KSAppViewController::Actions actions);
    // true when there was something to dismiss; the completion runs either way.
    bool dismissAppBelowFoyerCompletion(bool animated, std::function<void()> completion);

private:
    KSFoyerViewController& _foyer;
    const std::shared_ptr<KSFoyerPresentationViewController> _modal;
    std::shared_ptr<KSFoyerPresentationViewController> _bottom;
};
