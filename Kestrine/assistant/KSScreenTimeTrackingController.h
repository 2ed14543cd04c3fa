#pragma once

#include "alerts/KSAlertManagerObserver.h"
#include "controlcenter/KSControlCenterController.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsCounters;
class KSAlertManager;
class Notification;

// Where the user spends screen-on time in the shell: one current category
// (home screen, an application, the switcher, the notification centre, the
// lock screen, the assistant over it, passcode entry, ...), moved by the
// shell's notifications and the main alert manager. Each move records how
// long the previous category lasted ("com.orvane.kestrine.<name>.screenOnTime")
// and counts an activation of the new one, unless the previous move was less
// than 0.1 s ago; every move is announced. It also counts lock-screen wakes
// by cause, control-centre control uses, and the auto-lock time once a day.
// The main workspace makes the one instance; main thread only.
class KSScreenTimeTrackingController final : public Object,
                                             public KSAlertManagerObserver,
                                             public KSControlCenterObserver {
public:
    static constexpr double kMinimumReportedInterval = 0.1;

    // Observes the alert manager and the notifications, and counts into the
    // device's analytics counters; `_init` finishes the making.
    static std::shared_ptr<KSScreenTimeTrackingController>
    withAlertManager(const std::shared_ptr<KSAlertManager>& alertManager);

    KSScreenTimeTrackingController(std::shared_ptr<KSAlertManager> alertManager,
                                   std::weak_ptr<AnalyticsCounters> counters);
    ~KSScreenTimeTrackingController() override;

    std::int32_t activeCategory() const { return _activeCategory; }
    std::int32_t previousCategory() const { return _previousCategory; }

    // KSAlertManagerObserver
    void alertManagerDidActivateAlertOverAlerts(const Manager& manager, const Alert& alert,
                                                const Alerts& overAlerts) override;
    // KSControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override { _resetToCurrentContext(); }

private:
    void _init();
    void _observe(std::string_view name, std::function<void(const Notification&)> handler);
    void _resetToCurrentContext() { _resetCategoryForContext(_activeContext()); }
    void _countWake(const Notification& notification);
    void _countControlCenterControl(const Notification& notification, bool deactivated);

    double _thisCategoryStartTime = 0;
    double _lastCategoryChangeTime = 0;
    std::int32_t _activeCategory = 0;
    std::int32_t _previousCategory = 0;
    std::shared_ptr<KSAlertManager> _alertManager;
    // The device's: they may go first at the end of a run.
    std::weak_ptr<AnalyticsCounters> _counters;
    bool _lastCameraActivationWasForBottomCorner = false;
    std::vector<std::shared_ptr<Object>> _observers;

    void _setActiveCategory(std::int32_t category);
    // Category 2 for context 1 (home screen), 3 for 2 (application), 9 for
    // 3 (lock screen), 1 for any other.
    void _resetCategoryForContext(std::int32_t context);
    // 3 under a lock-screen alert, 0 under another alert, else 2 with
    // foreground applications and 1 without.
    std::int32_t _activeContext() const;
    std::string _nameForCurrentContext() const;
};
