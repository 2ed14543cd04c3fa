#pragma once

#include "hardware/KSPowerDownControllerDelegate.h"

#include <functional>
#include <memory>

class Kestrine;

// The power-down screen: brought up (over a banner, which goes), on top,
// and taken away, and what follows when the person asks to power down or
// cancels. Owned by the application object, whose restart manager shuts
// the device down; the screen holds it weakly as its delegate, through its
// owner. Main thread only.
class KSPowerDownAlert final : public KSPowerDownControllerDelegate {
public:
    explicit KSPowerDownAlert(Kestrine& application) : _application(application) {}
    KSPowerDownAlert(const KSPowerDownAlert&) = delete;
    KSPowerDownAlert& operator=(const KSPowerDownAlert&) = delete;

    void showPowerDownAlert();
    bool isPowerDownAlertFrontmost() const;
    // `completion` (may be empty) runs once it is gone.
    void dismissPowerDownAlertWithCompletionHandler(const std::function<void()>& completion);
    // KSPowerDownControllerDelegate
    void powerDownRequested(const std::shared_ptr<KSPowerDownController>& controller) override;
    void powerDownCanceled(const std::shared_ptr<KSPowerDownController>& controller) override;

private:
    Kestrine& _application;
    std::shared_ptr<KSPowerDownController> _powerDownController;
};
