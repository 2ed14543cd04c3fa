#pragma once

#include "cover/KSFoyerPageViewControllerProtocol.h"
#include "cover/KSFoyerPresentationViewController.h"

#include <cstdint>
#include <memory>

class KSFoyerPageViewBase;

// One of the cover's side-by-side pages: a presentation container that also
// tells the root controller whether it may be shown and needs which
// capabilities, and hears from it when it moves on or off screen. A Dismiss
// sent by one of its content controllers removes that controller here
// instead of climbing to the root. The base is always available, requires
// nothing and hosts no application. Main thread only.
class KSFoyerPageViewController : public KSFoyerPresentationViewController,
                                  public KSFoyerPageViewControllerProtocol {
public:
    KSFoyerPageViewController() = default;

    // The view when it is loaded; never loads it.
    std::shared_ptr<KSFoyerPageViewBase> pageView() const;

    // KSFoyerPageViewControllerProtocol
    std::shared_ptr<KSFoyerViewControllerProtocol> foyerViewController() const override {
        return _foyerViewController.lock();
    }
    void setFoyerViewController(const std::shared_ptr<KSFoyerViewControllerProtocol>& controller) override {
        _foyerViewController = controller;
    }
    // The root moving the page (set by the root); not the container's content transitions.
    bool isTransitioning() const override { return _transitioning; }
    void setTransitioning(bool transitioning) override { _transitioning = transitioning; }
    bool authenticated() const override { return _authenticated; }
    bool isAvailableForConfiguration() const override { return true; }
    KSFoyerCapability requiredCapabilities() const override { return 0; }

    // KSApplicationHosting: no application in the base.
    bool canHostAnApp() const override { return false; }
    bool isHostingAnApp() const override { return false; }
    std::shared_ptr<KSApplication> hostedApp() const override { return nullptr; }
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation) override {}

    // The steps of a move on or off screen, from the root controller.
    virtual void willTransitionToVisible(bool visible);
    virtual void updateTransitionToVisibleProgressMode(bool visible, double progress, std::int64_t mode);
    virtual void didTransitionToVisible(bool visible);

    // KSFoyerPageViewBase.
    ViewClass viewClass() const override;
    // Inactive while the page is disappeared.
    KSFoyerParticipantState participantState() const override;
    std::int64_t presentationAltitude() const override { return 2; }
    bool handleActionFromController(const std::shared_ptr<const KSFoyerAction>& action,
                                    const std::shared_ptr<KSFoyerViewControlling>& controller) override;
    void viewDidLoad() override;

private:
    std::weak_ptr<KSFoyerViewControllerProtocol> _foyerViewController;
    bool _transitioning = false;
    bool _authenticated = false;
};
