#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class KSAlert;
class KSAlertManager;
class KSAlertWindow;
class SWUIAnimationFactory;

// The notices of an alert manager, all optional, in the order it can send
// them. `overAlerts` is the stack without the alert being activated, top
// first; `top` says whether the alert was the top alert. Held weakly. Main
// thread only.
class KSAlertManagerObserver {
public:
    using Alert = std::shared_ptr<KSAlert>;
    using Alerts = std::vector<std::shared_ptr<KSAlert>>;
    using Manager = std::shared_ptr<KSAlertManager>;

    virtual ~KSAlertManagerObserver() = default;

    virtual void alertManagerWillActivateAlertOverAlerts(const Manager&, const Alert&, const Alerts&) {}
    virtual void alertManagerDidActivateAlertOverAlerts(const Manager&, const Alert&, const Alerts&) {}
    virtual void alertManagerWillDeactivateAlertTop(const Manager&, const Alert&, bool /*top*/) {}
    virtual void alertManagerDidDeactivateAlertTop(const Manager&, const Alert&, bool /*top*/) {}
    virtual void alertManagerDidChangeTopAlertFromAlertToAlert(const Manager&, const Alert& /*from*/,
                                                               const Alert& /*to*/) {}
    virtual void alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(
        const Manager&, const Alert&, const std::shared_ptr<SWUIAnimationFactory>&) {}
    virtual void alertManagerTopAlertDidChangeOrientationEventsEnabled(const Manager&, const Alert&) {}
    virtual void alertManagerDidCreateAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) {}
    virtual void alertManagerWillTearDownAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) {}
    virtual void alertManagerDidTearDownAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) {}
    virtual void alertManagerDidRemoveAlertFromWindow(const Manager&, const Alert&,
                                                      const std::shared_ptr<KSAlertWindow>&) {}
};
