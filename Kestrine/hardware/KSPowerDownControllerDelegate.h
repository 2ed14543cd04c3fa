#pragma once

#include <memory>

class KSPowerDownController;

// The one who shuts the device down when the person asks for it on the
// power-down screen, or takes the screen away when they cancel.
class KSPowerDownControllerDelegate {
public:
    virtual ~KSPowerDownControllerDelegate() = default;
    virtual void powerDownRequested(const std::shared_ptr<KSPowerDownController>& controller) = 0;
    virtual void powerDownCanceled(const std::shared_ptr<KSPowerDownController>& controller) = 0;
};
