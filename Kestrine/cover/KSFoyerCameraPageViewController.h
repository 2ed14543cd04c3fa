#pragma once

#include "cover/KSFoyerHostedAppViewController.h"
#include "cover/KSFoyerPageViewController.h"

#include <memory>

class TKView;

// The cover page beside the main page that holds the camera application.
// While the user pages towards it the camera's snapshot grows from 96 % to
// full size behind a black tint that fades away; once the page is more than
// a fifth of the way in, the camera is brought live inside the page without
// unlocking. On a device whose lock screen has no camera the page is never
// offered, and it hosts nothing. Main thread only.
class KSFoyerCameraPageViewController : public KSFoyerPageViewController,
                                        public KSFoyerHostedAppViewControllerDelegate {
public:
    // Whether the main display's policy lets the lock screen host the camera.
    static bool isLockScreenCameraSupported();

    // The hosted camera; nullptr when the camera is not supported or before the view loads.
    const std::shared_ptr<KSFoyerHostedAppViewController>& appViewController() const { return _appViewController; }
    const std::shared_ptr<TKView>& maskView() const { return _maskView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }
    KSAppViewController::Actions actionsToDeliver() const;
    void setActionsToDeliver(KSAppViewController::Actions actions);

    bool isAvailableForConfiguration() const override { return isLockScreenCameraSupported(); }
    KSFoyerCapability requiredCapabilities() const override { return KSFoyerCapabilityCamera; }
    std::int64_t presentationAltitude() const override { return 1; }

    // KSApplicationHosting: the hosted camera's answers.
    bool canHostAnApp() const override;
    bool isHostingAnApp() const override;
    std::shared_ptr<KSApplication> hostedApp() const override;
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) override;

    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;

    // The camera goes live only as the user pages to it, never while the
    // page is still appearing on its own.
    bool foyerHostedAppViewControllerShouldTransitionToMode(KSFoyerHostedAppViewController& controller,
                                                            KSAppViewControllerMode mode) override;

    void updateTransitionToVisibleProgressMode(bool visible, double progress, std::int64_t mode) override;
    void didTransitionToVisible(bool visible) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void _transitionAppViewWithProgress(double progress);

    std::shared_ptr<TKView> _maskView;
    std::shared_ptr<TKView> _tintView;
    std::shared_ptr<KSFoyerHostedAppViewController> _appViewController;
};
