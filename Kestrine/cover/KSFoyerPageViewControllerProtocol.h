#pragma once

#include "applications/KSApplicationHosting.h"
#include "cover/KSFoyerViewPresenting.h"
#include "workspace/KSFoyerBehaviorProviding.h"

#include <memory>

class KSFoyerViewControllerProtocol;
class TKLegibilitySettings;

// A page of the cover, as its root controller handles it: where it belongs,
// whether it may be shown, and the steps of its moves on and off screen.
class KSFoyerPageViewControllerProtocol : public virtual KSFoyerViewPresenting, public KSApplicationHosting {
public:
    virtual std::shared_ptr<KSFoyerViewControllerProtocol> foyerViewController() const = 0;
    virtual void setFoyerViewController(const std::shared_ptr<KSFoyerViewControllerProtocol>& controller) = 0;
    // While the root moves the page on or off screen.
    virtual bool isTransitioning() const = 0;
    virtual void setTransitioning(bool transitioning) = 0;
    virtual bool authenticated() const = 0;

    // Class-level answers: a page is shown when its class is available for
    // the device and configuration and the active behaviour restricts none
    // of the capabilities it requires.
    virtual bool isAvailableForConfiguration() const = 0;
    virtual KSFoyerCapability requiredCapabilities() const = 0;

    virtual void updateLegibilityForSettings(const std::shared_ptr<const TKLegibilitySettings>&) {}
};
