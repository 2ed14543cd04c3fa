#pragma once

#include "alerts/KSAssertion.h"
#include "alerts/KSThermalWarningAlertItem.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFLockOutController;
class KSThermalController;
class SystemNotificationCenter;

// Told after every change of the thermal block.
class KSThermalObserver {
public:
    virtual ~KSThermalObserver() = default;
    virtual void thermalBlockStatusChanged(KSThermalController& controller) = 0;
};

// The name of a thermal level ("Critical", "Severe", "Warn", "Mild", "None",
// "Moderately Cold", "Very Cold"); none for any other value.
std::optional<std::string> KSThermalLevelDescription(std::int64_t level);

// Follows the device's thermal monitor: maps its raw level to the shell's
// level (4 hottest … 0 normal … -2 very cold), blocks the device at the two
// hottest levels (cellular registration and Wi-Fi off, the block persisted,
// observers told), at the severe threshold samples the applications'
// processor use for 10 s and ends the hottest one (or the front-most one),
// shows the thermal warning when the monitor asks for it (unless the
// preference or another process's suppression assertion holds it off) and
// tells the monitor the user's answer, and keeps the sunlight flag of
// internal installs for the status bar. Main thread only.
class KSThermalController final : public Object,
                                  public KSAssertionDelegate,
                                  public KSThermalWarningAlertItemDelegate {
public:
    // Over the device's system-wide notification centre and the lock-out
    // controller its block is told to.
    static std::shared_ptr<KSThermalController> create();

    KSThermalController(std::weak_ptr<SystemNotificationCenter> systemCenter,
                        std::weak_ptr<KSFLockOutController> lockOut);
    ~KSThermalController() override;

    std::string description() const override;

    void startListeningForThermalEvents();

    std::int64_t level() const { return _level; }
    // Forces the level (and the block that goes with it) without asking the monitor.
    void setLevel(std::int64_t level);
    bool isInSunlight() const { return _inSunlight; }
    void setInSunlight(bool inSunlight) { _inSunlight = inSunlight; }

    // The persisted block: it survives a restart.
    bool isThermalBlocked() const;
    // Held weakly; nullptr is ignored.
    void addThermalObserver(const std::shared_ptr<KSThermalObserver>& observer);
    void removeThermalObserver(const std::shared_ptr<KSThermalObserver>& observer);

    // Hands the event, followed by the thermal monitor's state, to the diagnostic service-event log.
    static void logThermalEvent(const std::string& event);

    // Holds the thermal warning off until the client's `port` dies (a
    // showing warning goes away at once); false for port 0 or a port whose
    // death cannot be watched. Each holder has an assertion of its own.
    bool captureWarningSuppressionAssertionWithPortReason(std::uint32_t port, const std::string& reason);
    const std::vector<std::shared_ptr<KSAssertion>>& warningSuppressionAssertions() const {
        return _warningSuppressionAssertions;
    }
    // KSAssertionDelegate: a holder's port died.
    void assertionExpired(const std::shared_ptr<KSAssertion>& assertion) override;
    // KSThermalWarningAlertItemDelegate: ignoring (1) or cooling down (2)
    // is posted back to the monitor; cooling down (2, or 3 by itself) locks,
    // ends the calls and every application and shows the warning again.
    void thermalWarningAlertDidTriggerAction(KSThermalWarningAlertItem& alert, std::int32_t action) override;

    // The sampling window, the share of one processor over it above which an
    // application is ended as the hottest, and the pause before the next look.
    static constexpr double kSamplingInterval = 10;
    static constexpr double kTerminationThresholdPercent = 30;
    static constexpr double kRecheckInterval = 30;

private:
    using CPUTimes = std::map<std::string, double>;

    void _respondToCurrentThermalCondition();
    void _beginThermalMemoryKillCPUSampling(std::int32_t rawLevel);
    static void
    _calculateAppsCPUTimesWithCompletion(const std::function<void(const CPUTimes& times)>& completion);
    void _killThermallyActiveApplication();
    void _killThermallyActiveApplicationGivenCPUTimes(const CPUTimes& times);
    void _endSampling();
    static bool _isLevelBlocked(std::int64_t level) { return level == 3 || level == 4; }
    void _setBlocked(bool blocked);
    void _updateSunlight(bool levelChanged);
    // The monitor asks for the warning (true) or takes it back (false).
    void _didReceiveWarningAction(bool show);

    std::int64_t _level = 0;
    // The device's: either may go first at the end of a run.
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    std::weak_ptr<KSFLockOutController> _lockOut;
    bool _inSunlight = false;
    int _coldTempToken = 0;
    int _sunlightStateToken = 0;
    int _warningAssertionToken = 0;
    int _warningResponseToken = 0;
    bool _listening = false;
    bool _sampling = false;
    double _samplingStartTime = 0;
    CPUTimes _samplingStartCPUTimesByApp;
    std::vector<std::weak_ptr<KSThermalObserver>> _observers;
    std::vector<std::shared_ptr<KSAssertion>> _warningSuppressionAssertions;
};
