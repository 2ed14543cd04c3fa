/*
 * Maps the thermal sensor's raw readings to a shell level and acts on it by blocking or unblocking
 * the device and ending applications that use much processor time. After
 * startListeningForThermalEvents, a temperature or cold-pressure event leads to
 * _respondToCurrentThermalCondition, which starts or cancels a sampling run, works out the level
 * and passes the result to _setBlocked. A run that reaches its end queues another look, so a
 * device that stays hot is sampled again without a new event. The block is kept in the security
 * defaults, not in a member. The warning takes its own path: _didReceiveWarningAction shows or
 * withdraws the alert, and the user's answer comes back through
 * thermalWarningAlertDidTriggerAction.
 */
#include "backlight/KSThermalController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalWifiDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "power/ServiceEventLog.h"
#include "power/ThermalSensor.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWPlatform.h"
#include "telephony/RadlTelephonyServer.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <algorithm>
#include <string>

namespace {

std::string boolString(bool value) {
    return value ? "YES" : "NO";
}

// The mitigation behaviours whose thresholds bound the shell's hot levels.
constexpr std::int32_t kMildBehavior = 2;
constexpr std::int32_t kWarnBehavior = 4;
constexpr std::int32_t kSevereBehavior = 8;
constexpr std::int32_t kCriticalBehavior = 9;

// The lock source of a cool-down.

constexpr std::string_view kRespondMessage = "_respondToCurrentThermalCondition";
// Used only to queue the delayed step. The respond message's name is also used to cancel, so
// queuing and cancelling must share the one constant.
constexpr std::string_view kKillMessage = "_killThermallyActiveApplication";

// Tests the thresholds from the hottest down, so the first one reached decides, and reaching it
// exactly is enough. If the four thresholds were 10, 20, 30 and 40, a raw 30 would give 3 and a
// raw 29 would give 2.
std::int64_t levelForRawLevel(std::int32_t raw, std::uint64_t cold) {
    const auto sensor = ThermalSensor::current();
    if (raw >= sensor->thresholdForBehavior(kCriticalBehavior)) {
        return 4;
    }
    if (raw >= sensor->thresholdForBehavior(kSevereBehavior)) {
        return 3;
    }
    if (raw >= sensor->thresholdForBehavior(kWarnBehavior)) {
        return 2;
    }
    if (raw >= sensor->thresholdForBehavior(kMildBehavior)) {
        return 1;
    }
    // The cold state counts only when no hot threshold is reached: 1 gives -1, 2 gives -2, and any
    // other value, including the 0 used when it cannot be read, gives 0.
    if (cold == 1) {
        return -1;
    }
    return cold == 2 ? -2 : 0;
}

} // namespace

// setLevel takes any number, so values outside -2 to 4 must be expected here; the callers in the
// controller print "(null)" for them.
std::optional<std::string> KSThermalLevelDescription(std::int64_t level) {
    switch (level) {
    case 4:
        return "Critical";
    case 3:
        return "Severe";
    case 2:
        return "Warn";
    case 1:
        return "Mild";
    case 0:
        return "None";
    case -1:
        return "Moderately Cold";
    case -2:
        return "Very Cold";
    default:
        return std::nullopt;
    }
}

// The controller has to be owned by a shared_ptr, because listening, sampling and the warning
// alert all take sharedFromThis.
std::shared_ptr<KSThermalController> KSThermalController::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSThermalController>(SystemNotificationCenter::sharedInstance(),
                                                 KSDeviceLockOutController::sharedInstance());
}

std::shared_ptr<KSThermalController> KSBacklightServices::thermalController() {
    return _made(_thermalController, &KSThermalController::create);
}

// Only stores its two references and logs. Registration waits for startListeningForThermalEvents,
// whose blocks need a weak reference to the finished object.
KSThermalController::KSThermalController(std::weak_ptr<SystemNotificationCenter> systemCenter,
                                         std::weak_ptr<KSFLockOutController> lockOut)
    : _systemCenter(std::move(systemCenter)), _lockOut(std::move(lockOut)) {
    KSLogThermal().log("Thermal controller initialized: %{public}@", description());
}

// Delayed messages are queued under this object's address, so they are dropped before it goes. The
// tokens are cancelled only if listening began, and only if the centre still exists.
KSThermalController::~KSThermalController() {
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (!_listening) {
        return;
    }
    if (const auto center = _systemCenter.lock()) {
        center->cancel(_coldTempToken);
        center->cancel(_sunlightStateToken);
        center->cancel(_warningAssertionToken);
        center->cancel(_warningResponseToken);
    }
}

std::string KSThermalController::description() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(KSThermalLevelDescription(_level).value_or("(null)"), "ThermalLevel");
    // Joins the assertions with commas inside "{(" and ")}", so two of them read "{(a, b)}" and an
    // empty list reads "{()}".
    std::string assertions;
    for (const auto& assertion : _warningSuppressionAssertions) {
        assertions += (assertions.empty() ? "" : ", ") + assertion->description();
    }
    builder.appendStringWithName("{(" + assertions + ")}", "WarningSuppressionAssertions");
    return builder.build();
}

void KSThermalController::startListeningForThermalEvents() {
    KS_ASSERT_MAIN_THREAD();
    if (_listening) {
        return;
    }
    // Set before anything is registered: a second call then returns early instead of registering
    // twice, and the destructor knows that there may be tokens to cancel.
    _listening = true;
    // The block persisted before a restart holds until the first reading says otherwise.
    if (const auto lockOut = _lockOut.lock()) {
        // _setBlocked returns early when the persisted value already matches, so without this call
        // the lock-out controller would not hear of a block that outlived a restart and still
        // applies.
        lockOut->setThermallyBlocked(isThermalBlocked());
    }
    // The registered blocks hold the controller weakly, so a registration neither keeps it alive
    // nor calls into it once it is gone.
    const std::weak_ptr<KSThermalController> weakSelf = sharedFromThis<KSThermalController>();
    const auto respond = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_respondToCurrentThermalCondition();
        }
    };
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(ThermalSensor::kDidChangeNotification),
                                                     nullptr, [respond](const Notification&) { respond(); });
    const auto center = _systemCenter.lock();
    if (!center) {
        return;
    }
    // Has to come before the first reading below, which fetches the cold state through this token.
    _coldTempToken = center->registerDispatch(std::string(ThermalSensor::kColdPressureName),
                                              DispatchQueue::main(), [respond](int) { respond(); });
    // Takes a reading at once, since a device that is already hot at start may send no change
    // event.
    _respondToCurrentThermalCondition();
    // A check registration delivers no callback; _updateSunlight polls the state when a thermal
    // event is handled.
    _sunlightStateToken = center->registerCheck(std::string(ThermalSensor::kSunlightStateName));
    if (_sunlightStateToken <= 0) {
        KSLogThermal().error("notify_register_check(kSunlightState) failed");
    }
    _warningAssertionToken = center->registerDispatch(
        std::string(ThermalSensor::kWarningAlertName), DispatchQueue::main(), [weakSelf](int token) {
            const auto self = weakSelf.lock();
            const auto center = self ? self->_systemCenter.lock() : nullptr;
            if (self && center) {
                // Only a state of 1 asks for the warning; any other value withdraws it.
                self->_didReceiveWarningAction(center->getState(token) == 1);
            }
        });
    // Not for listening: the user's answer is written to this token's state in
    // thermalWarningAlertDidTriggerAction.
    _warningResponseToken = center->registerCheck(std::string(ThermalSensor::kWarningDecisionName));
    if (_warningResponseToken <= 0) {
        KSLogThermal().error("notify_register_check(kOSThermalNotificationDecision) failed");
    }
}

void KSThermalController::_respondToCurrentThermalCondition() {
    // This look takes the place of a queued recheck, so an event that arrives during the 30 s
    // pause does not leave a second look behind it.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kRespondMessage, Value());
    const std::int32_t raw = ThermalSensor::current()->state().level;
    KSLogThermal().log("Thermal conditions changed.");
    const std::int32_t severe = ThermalSensor::current()->thresholdForBehavior(kSevereBehavior);
    // Reaching the severe threshold starts sampling, and only going past it also logs an event.
    // With a threshold of 30, a raw 30 samples, 31 samples and logs, and 29 cancels a run in
    // progress.
    if (raw >= severe) {
        _beginThermalMemoryKillCPUSampling(raw);
        if (raw > severe) {
            logThermalEvent("ThermalLevel," + std::to_string(raw));
        }
    } else if (_sampling) {
        // A later termination step finds the run cancelled and does nothing.
        KSLogThermal().log("Canceling CPU usage sampling.");
        _sampling = false;
    }
    const auto center = _systemCenter.lock();
    // Without a centre or a valid token the cold state reads as 0, meaning not cold, so a failed
    // registration cannot produce a cold level.
    const std::uint64_t cold =
        center && center->isValidToken(_coldTempToken) ? center->getState(_coldTempToken) : 0;
    const std::int64_t oldLevel = _level;
    _level = levelForRawLevel(raw, cold);
    // _level must already hold the new value here, because _updateSunlight reads it to decide
    // whether sunlight matters at all.
    _updateSunlight(_level != oldLevel);
    KSLogThermal().log("Thermal level changed to %{public}@ (%{public}d)",
                       KSThermalLevelDescription(_level).value_or("(null)"), _level);
    // Called on every look, changed level or not; _setBlocked itself drops the calls that would
    // change nothing.
    _setBlocked(_isLevelBlocked(_level));
}

// Reads sunlight only on internal installs and only at a level other than 0; otherwise _inSunlight
// keeps its last value. The status bar is told when either the level or the flag changed, and only
// if its aggregator already exists.
void KSThermalController::_updateSunlight(bool levelChanged) {
    bool sunlightChanged = false;
    if (SWPlatform::sharedInstance()->isInternalInstall() && _level != 0) {
        const auto center = _systemCenter.lock();
        if (!center || !center->isValidToken(_sunlightStateToken)) {
            KSLogThermal().error("notify_get_state(thermalSunlightStateToken) failed");
        } else {
            const bool inSunlight = center->getState(_sunlightStateToken) != 0;
            sunlightChanged = inSunlight != _inSunlight;
            _inSunlight = inSunlight;
        }
    }
    if (levelChanged || sunlightChanged) {
        if (const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregatorIfExists()) {
            aggregator->noteThermalConditionsDidChange();
        }
    }
}

// Records each application's processor time as a baseline and queues the step that compares
// against it 10 s later. While a run is active further calls return at once, so repeated events do
// not stretch the window.
void KSThermalController::_beginThermalMemoryKillCPUSampling(std::int32_t rawLevel) {
    if (_sampling) {
        return;
    }
    KSLogThermal().log("Thermal status level is urgent (%d). Starting CPU usage sampling.", rawLevel);
    // Must be set before the times are collected: the completion runs within that call and
    // discards the baseline if the flag is off.
    _sampling = true;
    _calculateAppsCPUTimesWithCompletion([this](const CPUTimes& times) {
        if (!_sampling) {
            return;
        }
        _samplingStartCPUTimesByApp = times;
        _samplingStartTime = Date::now().timeIntervalSinceReferenceDate();
        const std::weak_ptr<KSThermalController> weakSelf = sharedFromThis<KSThermalController>();
        RunLoop::main().delayedMessages().performAfterDelay(this, std::string(kKillMessage), Value(),
                                                            kSamplingInterval, [weakSelf] {
                                                                if (const auto self = weakSelf.lock()) {
                                                                    self->_killThermallyActiveApplication();
                                                                }
                                                            });
    });
}

// Calls the completion directly, before returning, so callers may rely on its effects straight
// afterwards. Without a process manager it still runs, with an empty map.
void KSThermalController::_calculateAppsCPUTimesWithCompletion(
    const std::function<void(const CPUTimes& times)>& completion) {
    if (!completion) {
        return;
    }
    CPUTimes times;
    if (const auto manager = WKProcessManager::sharedInstanceIfExists()) {
        for (const auto& process : manager->allApplicationProcesses()) {
            if (!process->isSystemApplicationProcess()) {
                // Adds up the processes that share a bundle identifier, so an application with two
                // processes at 2 s and 3 s counts as 5 s.
                times[process->bundleIdentifier()] += process->elapsedCPUTime();
            }
        }
    }
    completion(times);
}

void KSThermalController::_killThermallyActiveApplication() {
    // The run was cancelled while this step was queued, so only its baseline is left to drop.
    if (!_sampling) {
        _samplingStartCPUTimesByApp.clear();
        return;
    }
    _calculateAppsCPUTimesWithCompletion(
        [this](const CPUTimes& times) { _killThermallyActiveApplicationGivenCPUTimes(times); });
}

// Picks the application whose processor time grew most since the baseline. A growth from 12 s to
// 16 s over 10 s is 40 percent, above the limit of 30, so that application is ended; otherwise the
// choice falls to the front-most one.
void KSThermalController::_killThermallyActiveApplicationGivenCPUTimes(const CPUTimes& times) {
    if (!_sampling) {
        _endSampling();
        return;
    }
    const std::int32_t raw = ThermalSensor::current()->state().level;
    std::string hottest;
    double best = 0;
    for (const auto& [bundleIdentifier, time] : times) {
        const auto start = _samplingStartCPUTimesByApp.find(bundleIdentifier);
        // An application started during the run counts its whole time.
        const double delta = time - (start == _samplingStartCPUTimesByApp.end() ? 0 : start->second);
        // Starting from 0 with a strict comparison leaves out applications that used no time, and
        // on a tie keeps the first in bundle identifier order.
        if (delta > best) {
            best = delta;
            hottest = bundleIdentifier;
        }
    }
    // Uses the measured time, not the nominal 10 s, because a delayed message can run late and
    // would otherwise inflate the share.
    const double elapsed = Date::now().timeIntervalSinceReferenceDate() - _samplingStartTime;
    // If no time has passed, or the clock was set back, the share becomes 0 and the front-most
    // application is considered instead.
    const double percent = elapsed > 0 ? best / elapsed * 100 : 0;
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    std::shared_ptr<KSApplication> target =
        applications && !hottest.empty() ? applications->applicationWithBundleIdentifier(hottest) : nullptr;
    std::string description;
    // Exactly 30 percent is not enough. The application must also still be running, as it may have
    // quit during the run.
    if (target && percent > kTerminationThresholdPercent && target->isRunning()) {
        KSLogThermal().log(
            "Thermal status level is urgent (%d). Killing %{public}s, which used %.2f%% CPU over the "
            "past %.1f seconds.",
            raw, target->displayName(), percent, elapsed);
        description =
            LogFormat::format("%%CPU:                %.2f%% (sampled for %.1f s)", {percent, elapsed});
    } else {
        target = KSWorkspaceForegroundPrimaryApplication();
        // A front-most application that behaves as a caller is spared, the same as if there were
        // none.
        if (!target || target->info()->behavesAsCaller()) {
            KSLogThermal().log(
                "Thermal status level is urgent (%d) but there are no apps with high CPU usage, nor "
                "is there a frontmost app.",
                raw);
            target = nullptr;
        } else {
            KSLogThermal().log("Thermal status level is urgent (%d). Killing topmost app %{public}s.", raw,
                               target->displayName());
            description = "Topmost application";
        }
    }
    // Checked after both ways of choosing, so the phone is spared whether it was the hottest or
    // the topmost. No substitute is picked: nothing is ended in this round.
    if (target && target->isMobilePhone()) {
        KSLogThermal().log("Keeping phone alive since we need him for emergency calls");
        target = nullptr;
    }
    if (target && applications && target == applications->loginApplication()) {
        KSLogThermal().log("Keeping login window app alive since we can't reasonably exit it");
    } else if (target) {
        KSWorkspaceTerminateApplication(target, WKSApplicationTerminationReason::Thermal, true, description,
                                        nullptr);
    }
    // Queued even when nothing was ended, so a device that stays hot gets another round. The 30 s
    // pause gives an ended application time to make a difference.
    const std::weak_ptr<KSThermalController> weakSelf = sharedFromThis<KSThermalController>();
    RunLoop::main().delayedMessages().performAfterDelay(this, std::string(kRespondMessage), Value(),
                                                        kRecheckInterval, [weakSelf] {
                                                            if (const auto self = weakSelf.lock()) {
                                                                self->_respondToCurrentThermalCondition();
                                                            }
                                                        });
    // Without this the next look would find _sampling still set, and
    // _beginThermalMemoryKillCPUSampling would refuse to start a new run.
    _endSampling();
}

void KSThermalController::_endSampling() {
    _sampling = false;
    _samplingStartCPUTimesByApp.clear();
}

// Goes straight to the block, without sampling or telling the status bar. The next sensor look
// replaces the forced level with the measured one.
void KSThermalController::setLevel(std::int64_t level) {
    if (level == _level) {
        return;
    }
    _level = level;
    _setBlocked(_isLevelBlocked(level));
}

bool KSThermalController::isThermalBlocked() const {
    return KSShellServices::current().base().localDefaults()->securityDefaults()->isBlockedForThermal();
}

// Compares with the persisted block, so the radio changes and the observer calls happen only on a
// real transition. Going from level 3 to 4 changes nothing here; going from 3 to 2 lifts the
// block.
void KSThermalController::_setBlocked(bool blocked) {
    if (isThermalBlocked() == blocked) {
        return;
    }
    KSLogThermal().log("Will toggle bricked state to: %{public}@", boolString(blocked));
    KSLogStatusBarish().info("Will toggle bricked state to: %{public}@", boolString(blocked));
    logThermalEvent(blocked ? "ThermalUIAlertEnter" : "ThermalUIAlertExit");
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    if (const auto connection = telephony->serverConnection()) {
        const RadlResult result = connection->setRegistrationEnabled(!blocked);
        // A failure is passed to the telephony manager, but the rest of the transition still goes
        // ahead, so the block does not depend on the cellular side.
        if (result.failed()) {
            telephony->serverConnectionDidError(result);
        }
    } else {
        constexpr const char* kNoConnection =
            "Unable to change CT registration status. _TelephonyServerConnectionCreate() failed.";
        KSLogThermal().error(kNoConnection);
        KSLogStatusBarish().info(kNoConnection);
    }
    const auto thermalDefaults = KSShellServices::current().base().localDefaults()->thermalDefaults();
    const auto wifi = KSShellServices::current().statusBar().wiFiManager();
    const auto networkDefaults = KSShellServices::current().base().externalDefaults()->networkDefaults();
    if (blocked) {
        // Remembers Wi-Fi only if the block is what turned it off. If the user already had it off,
        // the flag is not set here and lifting the block does not turn it on.
        if (wifi->wiFiEnabled()) {
            wifi->setWiFiEnabled(false);
            thermalDefaults->setWasConnectedToWiFiWhenBrickedForThermalConditions(true);
        }
        networkDefaults->setWifiEnabled(false);
    } else if (thermalDefaults->wasConnectedToWiFiWhenBrickedForThermalConditions()) {
        wifi->setWiFiEnabled(true);
        networkDefaults->setWifiEnabled(true);
        // Cleared once used, so that a later unblocking does not switch Wi-Fi on again on the
        // strength of an old block.
        thermalDefaults->setWasConnectedToWiFiWhenBrickedForThermalConditions(false);
    }
    const auto securityDefaults = KSShellServices::current().base().localDefaults()->securityDefaults();
    // Written before the lock-out controller and the observers are told, so one that asks
    // isThermalBlocked during its callback gets the new value.
    securityDefaults->setBlockedForThermal(blocked);
    securityDefaults->synchronizeDefaults();
    if (const auto lockOut = _lockOut.lock()) {
        lockOut->setThermallyBlocked(blocked);
    }
    KSLogThermal().log("Did toggle bricked state to: %{public}@", boolString(blocked));
    KSLogStatusBarish().info("Did toggle bricked state to: %{public}@", boolString(blocked));
    std::erase_if(_observers, [](const auto& observer) { return observer.expired(); });
    // Iterates over a copy because an observer may add or remove observers in its callback, which
    // would invalidate iterators into _observers. One removed during the round is still told this
    // time if it is alive.
    const auto observers = _observers;
    for (const auto& weakObserver : observers) {
        if (const auto observer = weakObserver.lock()) {
            observer->thermalBlockStatusChanged(*this);
        }
    }
}

// Adding the same observer twice keeps a single entry, so it is told once per change.
void KSThermalController::addThermalObserver(const std::shared_ptr<KSThermalObserver>& observer) {
    const bool known =
        std::ranges::any_of(_observers, [&](const auto& held) { return held.lock() == observer; });
    if (observer && !known) {
        _observers.push_back(observer);
    }
}

void KSThermalController::removeThermalObserver(const std::shared_ptr<KSThermalObserver>& observer) {
    // Entries whose observer is already gone are swept out on the way.
    std::erase_if(_observers, [&](const auto& weakObserver) {
        const auto held = weakObserver.lock();
        return !held || held == observer;
    });
}

// --- The warning

void KSThermalController::_didReceiveWarningAction(bool show) {
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    if (!show) {
        // Withdrawing comes before the suppression checks, so it works whatever the preference or
        // the assertions say.
        alerts->deactivateAlertItemsOfClass<KSThermalWarningAlertItem>(KSAlertItemDeactivateReason::Replaced, true);
        return;
    }
    const bool preference =
        KSShellServices::current().base().localDefaults()->thermalDefaults()->suppressThermalWarning();
    if (preference || !_warningSuppressionAssertions.empty()) {
        // Each reason brings its own leading space, so they can follow the colon directly. With
        // the preference set and one assertion for "demo", the list is " KSSuppressThermalWarning
        // demo".
        std::string reasons = preference ? " KSSuppressThermalWarning" : "";
        for (const auto& assertion : _warningSuppressionAssertions) {
            reasons += " " + assertion->reason();
        }
        logThermalEvent("ThermalWarningUISuppressed:" + reasons);
        return;
    }
    const auto visible = std::dynamic_pointer_cast<KSThermalWarningAlertItem>(alerts->visibleAlertItem());
    // A warning still waiting for its answer stays as it is; replacing it would take the question
    // away from the user. The cast gives null when no alert or another kind is showing.
    if (visible && visible->isWaitingForResponse()) {
        return;
    }
    // Clears earlier warnings, such as one already answered, before the new one is activated.
    alerts->deactivateAlertItemsOfClass<KSThermalWarningAlertItem>(KSAlertItemDeactivateReason::Replaced, true);
    alerts->activateAlertItem(std::make_shared<KSThermalWarningAlertItem>(sharedFromThis<KSThermalController>()));
    logThermalEvent("ThermalWarningUIDisplayed");
}

// The actions form two overlapping groups: ignoring and cooling down are reported to the monitor,
// while cooling down and the automatic cool-down are carried out here. Choosing to cool down
// therefore does both, and any other action is only logged.
void KSThermalController::thermalWarningAlertDidTriggerAction(KSThermalWarningAlertItem& alert, std::int32_t action) {
    const auto center = _systemCenter.lock();
    if (center && (action == KSThermalWarningAlertItem::kActionIgnore ||
                   action == KSThermalWarningAlertItem::kActionCoolDown)) {
        // The state is set before the post, so a listener woken by the notification reads this
        // answer and not the previous one: 1 for cooling down, 0 for ignoring.
        center->setState(_warningResponseToken, action == KSThermalWarningAlertItem::kActionCoolDown ? 1 : 0);
        center->post(ThermalSensor::kWarningDecisionName);
    }
    logThermalEvent("ThermalWarningUIAction: " + KSThermalWarningAlertItem::nameOfAction(action));
    if (action != KSThermalWarningAlertItem::kActionCoolDown && action != KSThermalWarningAlertItem::kActionAutoCoolDown) {
        return;
    }
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::Thermal,
                                                                                {.forceLock = true});
    // The telephony manager is not made for this.
    if (const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists()) {
        telephony->disconnectAllCalls();
    }
    KSShellServices::current().telephony().conferenceManager()->endVidlink();
    KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::Thermal, false, "thermal cool down", nullptr);
    // Activates the same alert object again, now that the screen is locked and the applications
    // have been told to end.
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
        alert.sharedFromThis<KSThermalWarningAlertItem>());
}

bool KSThermalController::captureWarningSuppressionAssertionWithPortReason(std::uint32_t port,
                                                                          const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    const auto assertion = KSAssertion::withClientPortReason(port, reason);
    if (!assertion) {
        KSLogThermal().info("Failed to create thermal warning assertion for reason %@", reason);
        return false;
    }
    KSLogThermal().info("Adding thermal warning assertion : %@", assertion->description());
    // Set before the assertion is stored, so that its expiry can reach assertionExpired, which
    // takes it out of the list again.
    assertion->setDelegate(sharedFromThis<KSThermalController>());
    _warningSuppressionAssertions.push_back(assertion);
    // Takes the same path as a withdrawal by the monitor, so a warning already on screen goes
    // away.
    _didReceiveWarningAction(false);
    return true;
}

// A warning held off earlier does not come back by itself: the monitor's
// next warning decides again.
void KSThermalController::assertionExpired(const std::shared_ptr<KSAssertion>& assertion) {
    KSLogCommon().info("Removing thermal warning assertion : %@", assertion->description());
    // Removes by pointer, so another assertion with the same reason stays and goes on holding the
    // warning off.
    std::erase(_warningSuppressionAssertions, assertion);
}

// The event is the first line of the entry and the sensor's diagnostic state follows, read at the
// moment of logging.
void KSThermalController::logThermalEvent(const std::string& event) {
    std::vector<std::string> lines{event};
    const auto state = ThermalSensor::current()->diagnosticStateEntries();
    lines.insert(lines.end(), state.begin(), state.end());
    ServiceEventLog::sharedInstance()->logEvent(std::move(lines));
}
