/*
 * Keeps the shell's view of calls, registration, data and SIM state in step with the telephony
 * server. _init subscribes to three sources, the server's own center, the shell's default center
 * and system-wide notifications, and then reads the starting state; the destructor undoes the
 * subscriptions. Server trouble leads to KSTelephonyDaemonRestartHandler, which makes a new
 * connection and refreshes the state. Slow queries run on a serial background queue with a
 * connection of their own and report back on the main queue. The setters at the end simulate calls
 * through the call center.
 */
#include "telephony/KSTelephonyManager.h"
#include "base/KSShellServices.h"
#include "telephony/KSTelephonyLaunchAlerts.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "deviceinfo/DeviceInfo.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/CallStack.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "telephony/RadlTelephonyServer.h"

#include <fmt/format.h>

namespace {

// Identifies the delayed restart. Scheduling and cancelling must use this same name, or a pending
// restart would not be found.
constexpr std::string_view kRestartMessage = "KSTelephonyDaemonRestartHandler";

} // namespace

// Turns the state into a word for display; a value outside -2 to 1 is kept visible as a number, so
// 7 gives "(7)".
std::string KSStringFromTriState(KSTriState state) {
    switch (state) {
    case -1:
        return "notSet";
    case 0:
        return "false";
    case 1:
        return "true";
    case -2:
        return "error";
    default:
        return fmt::format("({})", state);
    }
}

std::string KSStringFromRegistrationStatus(std::int32_t status) {
    static constexpr const char* names[] = {"unknown", "registering", "registered", "notRegistered",
                                            "emergencyOnly"};
    // The upper bound is the last index of the names above, so a new name needs a new bound. A
    // status of 4 gives "emergencyOnly" and 5 gives "(5)".
    if (status >= 0 && status <= 4) {
        return names[status];
    }
    return fmt::format("({})", status);
}

std::string KSStringFromDataConnectionType(std::int32_t type) {
    static constexpr const char* names[] = {"noConnection",         "1xConnection",   "gprsConnection",
                                            "edgeConnection",       "umtsConnection", "hsdpaConnection",
                                            "4GOverrideConnection", "lteConnection",  "bluetoothConnection",
                                            "wifiConnection",       "otherConnection"};
    // The array's order is the numbering itself: 7 gives "lteConnection", 10 is the last valid
    // index, and 11 gives "(11)".
    if (type >= 0 && type <= 10) {
        return names[type];
    }
    return fmt::format("({})", type);
}

// Folds the server's status strings into four values. A missing status counts as not registered,
// and undetermined counts as registering along with searching.
std::int32_t KSRegistrationStatusFromRadlStatus(const std::optional<std::string>& status) {
    if (!status) {
        return KSRegistrationStatusNotRegistered;
    }
    if (*status == Radl::RegistrationStatusUndetermined || *status == Radl::RegistrationStatusSearching) {
        return KSRegistrationStatusRegistering;
    }
    if (*status == Radl::RegistrationStatusDenied || *status == Radl::RegistrationStatusNotRegistered) {
        return KSRegistrationStatusNotRegistered;
    }
    if (*status == Radl::RegistrationStatusEmergencyOnly) {
        return KSRegistrationStatusEmergencyOnly;
    }
    // Any string not named above counts as registered, so a new server status that means something
    // else has to be tested before this point.
    return KSRegistrationStatusRegistered;
}

void KSResetLaunchAlertOfEveryApplicationForType(std::uint32_t type) {
    // Uses the application controller only if it already exists, so a reset that comes early does
    // nothing instead of creating it.
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        for (const auto& application : applications->allApplications()) {
            application->network().resetLaunchAlertForType(type);
        }
    }
}

// --- Shared instance

std::shared_ptr<NotificationCenter> KSTelephonyManager::defaultTelephonyCenter() {
    // The server's own center, not NotificationCenter::defaultCenter(). An observer added to one
    // is not removed through the other.
    return RadlTelephonyServer::sharedInstance()->center();
}

std::shared_ptr<KSTelephonyManager> KSTelephonyServices::telephonyManager() {
    // Creation on first use is not guarded by a lock; it relies on callers staying on the main
    // thread.
    KS_ASSERT_MAIN_THREAD();
    return _madeInPlace(_telephonyManager, [this](const Placement<KSTelephonyManager>& place) {
        return KSTelephonyManager::create([this, &place](const std::shared_ptr<KSTelephonyManager>& manager) {
            // Puts the manager in its slot and publishes it as the shell's calls and radio while
            // _init has yet to run, so code reached from _init that asks for the manager can find
            // this one.
            place(manager);
            _shellServices().update().setCallsAndRadio(manager);
        });
    });
}

std::shared_ptr<KSTelephonyManager>
KSTelephonyManager::create(const std::function<void(const std::shared_ptr<KSTelephonyManager>&)>& place) {
    // Construction and set-up are separate steps because _init calls sharedFromThis, which needs a
    // shared_ptr to own the object already. place comes between the two and must stay before
    // _init.
    auto made = std::make_shared<KSTelephonyManager>();
    place(made);
    made->_init();
    return made;
}

KSTelephonyManager::KSTelephonyManager() = default;

KSTelephonyManager::~KSTelephonyManager() {
    // Delayed requests are filed under this raw pointer, so they must go before the address can be
    // reused by another object.
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (const auto system = SystemNotificationCenter::sharedInstanceIfExists()) {
        for (const int token : _systemWideTokens) {
            system->cancel(token);
        }
    }
    // The list mixes observations from the default center and the server's center without
    // recording which is which, so each one is offered to both. The server's center may be gone
    // already, hence the lock.
    for (const auto& observation : _observations) {
        NotificationCenter::defaultCenter()->removeObserver(observation);
        if (const auto center = _telephonyCenter.lock()) {
            center->removeObserver(observation);
        }
    }
}

void KSTelephonyManager::_observeServer(std::string_view name,
                                        void (KSTelephonyManager::*handler)(const Notification&),
                                        bool assertsMainThread) {
    // The center keeps the block, so a strong pointer here would keep the manager alive and its
    // destructor would never get to remove the observation.
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _observations.push_back(defaultTelephonyCenter()->addObserverForName(
        std::string(name), nullptr, nullptr,
        [weakSelf, handler, assertsMainThread](const Notification& notification) {
            // Checked before the manager is looked up, so a notification from a wrong thread is
            // caught even after the manager is gone. Handlers registered with false skip the
            // check.
            if (assertsMainThread) {
                KS_ASSERT_MAIN_THREAD();
            }
            if (const auto self = weakSelf.lock()) {
                ((*self).*handler)(notification);
            }
        }));
}

void KSTelephonyManager::_observeShell(std::string_view name,
                                       std::function<void(const Notification&)> handler) {
    // The handler is stored as given, so callers must capture the manager weakly themselves, as
    // those in _init do.
    _observations.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(name), nullptr, nullptr, std::move(handler)));
}

void KSTelephonyManager::_observeSystemWide(std::string_view name, std::function<void()> handler) {
    // Delivered on the main queue. The token is kept for the destructor to cancel, and the integer
    // passed to the block is ignored.
    _systemWideTokens.push_back(SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(name), DispatchQueue::main(), [handler = std::move(handler)](int) { handler(); }));
}

void KSTelephonyManager::_init() {
    // These three capabilities are read first because the groups of subscriptions below depend on
    // them.
    _containsCellularRadio = DeviceInfo::capabilityAnswer("contains-cellular-radio").boolValue();
    _hasCellularTelephony = DeviceInfo::capabilityAnswer("CellularTelephonyCapability").boolValue();
    _hasCellularData = DeviceInfo::capabilityAnswer("cellular-data").boolValue();

    // The server's notifications (rows 1 to 27).
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    const auto center = defaultTelephonyCenter();
    // Remembered for the destructor, which must remove the observations from this same center.
    _telephonyCenter = center;
    // For handlers too small for a member function. This helper captures locals by reference and
    // so must not outlive _init, while the block it registers copies the weak pointer and the body
    // and may.
    const auto onServer = [&](std::string_view name,
                              std::function<void(KSTelephonyManager&, const Notification&)> body) {
        _observations.push_back(center->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, body](const Notification& notification) {
                if (const auto self = weakSelf.lock()) {
                    body(*self, notification);
                }
            }));
    };
    if (_containsCellularRadio) {
        // The number passed on tells the stage: 0 started, 1 succeeded, 2 failed.
        onServer(Radl::ServiceProvisioningStarted,
                 [](auto& self, auto&) { self._provisioningUpdateWithStatus(0); });
        onServer(Radl::ServiceProvisioningSuccessful,
                 [](auto& self, auto&) { self._provisioningUpdateWithStatus(1); });
        onServer(Radl::ServiceProvisioningFailed,
                 [](auto& self, auto&) { self._provisioningUpdateWithStatus(2); });
    }
    if (_hasCellularTelephony) {
        _observeServer(Radl::CallForwarded, &KSTelephonyManager::_CallForwardedHandler);
        _observeServer(Radl::CallForwardingActive, &KSTelephonyManager::_CallForwardingActiveHandler);
        _observeServer(Radl::UnconditionalCallForwardingIndicator,
                       &KSTelephonyManager::_CallForwardingSettingChanged);
        // Passes false, so this handler may be entered without the main-thread check that its
        // neighbours get.
        _observeServer(Radl::EmergencyCallbackModeStatus,
                       &KSTelephonyManager::_emergencyCallbackModeChanged, false);
    }
    _observeServer(Radl::CallStatusChanged, &KSTelephonyManager::_callStatusChanged, false);
    // A handover is treated like any other change of call status, by the same handler.
    _observeServer(Radl::CallHandoverStateChanged, &KSTelephonyManager::_callStatusChanged, false);
    onServer(Radl::CallControlFailure, [](auto& self, auto&) { self.handleCallControlFailure(); });
    onServer(Radl::CallCenterRestart, [](auto& self, auto&) { self.KSTelephonyDaemonRestartHandler(); });
    onServer(Radl::CallModelStateChanged, [](auto& self, auto&) { self.updateKestrine(); });
    onServer(Radl::PickableRoutesChanged, [](auto& self, auto&) { self.telephonyAudioChangeHandler(); });
    _observeServer(Radl::SIMStatusChange, &KSTelephonyManager::_SIMChangedHandler);
    _observeServer(Radl::RegistrationCellChanged, &KSTelephonyManager::_CellChangedHandler);
    _observeServer(Radl::NewServingNetwork, &KSTelephonyManager::_CellChangedHandler);
    _observeServer(Radl::RegistrationDisplayStatusChanged,
                   &KSTelephonyManager::_RegistrationStatusChangedHandler);
    _observeServer(Radl::SignalStrength, &KSTelephonyManager::_SignalStrengthChanged);
    _observeServer(Radl::OperatorNameChanged, &KSTelephonyManager::_OperatorNameChanged);
    _observeServer(Radl::ServiceProviderNameChanged, &KSTelephonyManager::_ProviderNameChanged);
    _observeServer(Radl::RadioModuleDead, &KSTelephonyManager::_RadioModuleDead);
    _observeServer(Radl::RegistrationDataStatusChanged, &KSTelephonyManager::_DataStatusChanged);
    if (DeviceInfo::capabilityAnswer("data-plan").boolValue()) {
        _observeServer(Radl::DataPlanActivateFailed, &KSTelephonyManager::_DataPlanActivateFailed);
        _observeServer(Radl::DataPlanStatus, &KSTelephonyManager::_DataPlanStatusHandler);
    }
    _observeServer(Radl::DataPlanHideIndicator, &KSTelephonyManager::_HideDataIndicatorChanged);
    _observeSystemWide(kKSDataRoamingChangedNotification, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_DataRoamingChanged();
        }
    });
    _observeServer(Radl::RadioModuleReset, &KSTelephonyManager::_BasebandReset);
    _observeServer(Radl::PostponementStatusChange, &KSTelephonyManager::_PostponementStatusChanged);

    // The starting value, set before the operator notification below is observed, so the first
    // change has something to be compared with.
    _lastOperatorDefaults = _operatorDefaultsPath();
    KSLogCommon().log("__lastOperatorDefaults changed (via init) to %{public}@", *_lastOperatorDefaults);
    _observeServer(Radl::CarrierSettingsNewOperator, &KSTelephonyManager::_OperatorBundleChanged);
    _observeServer(Radl::CarrierSettingsNewCarrier, &KSTelephonyManager::_CarrierBundleChanged);
    _observeSystemWide("com.orvane.kestrine.edgeEnabledChanged", [weakSelf] {
        KS_ASSERT_MAIN_THREAD();
        if (const auto self = weakSelf.lock()) {
            self->_resetModemConnectionType();
        }
    });
    _observeSystemWide(kKSCallAudioLoggingChangedNotification, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_readCallAudioLoggingState();
        }
    });
    _observeShell("KSBluetoothConnectionChangedNotification", [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_postDataConnectionTypeChanged();
        }
    });
    _observeShell("KSProximityDidChangeNotification", [weakSelf](const Notification& notification) {
        if (const auto self = weakSelf.lock()) {
            self->_proximityChanged(notification);
        }
    });
    // Needs nothing from the manager: it passes the server's notification on to the shell's
    // default center under the shell's own name.
    onServer(Radl::TTYSettingsChanged,
             [](auto&, auto&) { NotificationCenter::defaultCenter()->post("KSTTYChangedNotification"); });

    // Comes after the subscriptions above, so that notifications set off by registration or by the
    // first state update find their handlers in place.
    setNetworkRegistrationEnabled(true);
    _updateState();
    // Put off to a later turn of the main queue, by which time _init has finished and the manager
    // is complete.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->updateCalls();
        }
    });
    // Joins the common list, so the destructor removes it with the others.
    _observations.push_back(_networkLinks->observePersonalHotspot(defaultTelephonyCenter()));
    KSShellServices::current()
        .base().externalDefaults()
        ->globalDefaults()
        ->removeFormattedPhoneNumberFromGlobalPreferences();
    const auto sounds = KSShellServices::current().base().localDefaults()->soundDefaults();
    // Read once for the starting value; the observation below then refreshes the copy whenever the
    // default changes.
    _playSoundOnBasebandReset = sounds->playSoundOnBasebandReset();
    _basebandSoundPreferenceObservation =
        sounds->observeDefaultOnQueueWithBlock("playSoundOnBasebandReset", DispatchQueue::main(), [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_playSoundOnBasebandReset =
                    KSShellServices::current().base().localDefaults()->soundDefaults()->playSoundOnBasebandReset();
            }
        });
    _radioPrefs = RadlRadioPreferences::create(sharedFromThis<KSTelephonyManager>());
    _readCallAudioLoggingState();
    onServer(Radl::CellularFallbackChanged, [](auto& self, auto&) { self._networkLinks->cellularFallbackChanged(); });
    // The first evaluation of the fallback, since the observer above reports later changes only.
    // It is queued after updateCalls and runs after it.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_networkLinks->cellularFallbackChanged();
        }
    });
    _observeShell(KSWifiManagerPrimaryInterfaceMayHaveChangedNotification, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_networkLinks->updateWiFiInUse();
        }
    });
    // Sets the starting value by hand, as the observer above speaks only when the interface may
    // have changed. The VPN state below follows the same pattern.
    _networkLinks->updateWiFiInUse();
    onServer(Radl::VPNActiveChanged, [](auto& self, auto&) {
        self._networkLinks->vpnActiveChanged(RadlTelephonyServer::sharedInstance()->vpnActive);
    });
    _networkLinks->vpnActiveChanged(RadlTelephonyServer::sharedInstance()->vpnActive);
    // Queued last of the three main-queue blocks in this method. The queue runs them in order, so
    // whoever hears that the manager has started finds the calls and the cellular fallback already
    // brought up to date.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_postStartupNotification();
        }
    });
    // Called for its effect alone; the returned call center is not kept here.
    RadlCallCenter::sharedInstance();
}

void KSTelephonyManager::_postStartupNotification() {
    NotificationCenter::defaultCenter()->post("KSTelephonyManagerDidStartNotification");
}

// --- Connection

std::shared_ptr<RadlServerConnection> KSTelephonyManager::serverConnection() {
    // The connection is made on first use and kept. A failed attempt leaves the pointer empty, so
    // callers can get null and the next call tries again.
    if (!_connection) {
        _connection = RadlServerConnection::create("com.orvane.kestrine");
        if (!_connection) {
            KSLogCommon().error(
                "Unable to create TelephonyServerConnection. Telephony state may be incorrect.");
        }
    }
    return _connection;
}

// Does not restart at once but a second later. The handler it schedules is the one that drops the
// connection, so the old one stays in use until then.
void KSTelephonyManager::serverConnectionDidError(const RadlResult& error) {
    KSLogCommon().error(
        "RadlServerConnection returned error: (%i, %i). Destroying connection. (Callstack: %{public}@)",
        error.domain, error.code, CallStackSymbols());
    auto& delayed = RunLoop::main().delayedMessages();
    // Replaces a restart already waiting, so a burst of errors ends in one: errors at 0 s and 0.4
    // s give a single restart at 1.4 s.
    delayed.cancelPreviousPerformRequests(this, kRestartMessage, Value());
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    delayed.performAfterDelay(this, std::string(kRestartMessage), Value(), 1.0, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->KSTelephonyDaemonRestartHandler();
        }
    });
}

void KSTelephonyManager::KSTelephonyDaemonRestartHandler() {
    // The server's own restart notice can arrive while a delayed restart is waiting; cancelling
    // that one avoids doing the work twice.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kRestartMessage, Value());
    // Must come before serverConnection(), which makes a new connection only when there is none.
    _connection.reset();
    serverConnection();
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [weakSelf](const std::shared_ptr<RadlServerConnection>& connection) {
            const auto self = weakSelf.lock();
            // A fast-dormancy suspension that was in force is taken again after the restart: the
            // old assertion is released, then a new one is requested over the background
            // connection. Without an assertion nothing is done.
            if (self && self->_queue_fastDormancySuspendAssertion) {
                self->_queue_fastDormancySuspendAssertion.reset();
                self->queue_setFastDormancySuspendedWithConnection(true, connection);
            }
        },
        nullptr);
    handleCallControlFailure();
    _updateState();
    updateCallForwardingIndicator();
    // Posted after the calls, the state and the forwarding indicator have been asked to refresh,
    // so listeners do not react ahead of that work. The background query above may still be
    // running.
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyDaemonRestartNotification));
}

// Runs the query on the serial queue, so queries never overlap and keep the order they were given
// in, then runs the result on the main queue. Either function may be null.
void KSTelephonyManager::_performQueryInBackgroundWithMainQueueResultHandler(
    std::function<void(const std::shared_ptr<RadlServerConnection>&)> query, std::function<void()> result) {
    // The queue and its connection are created together on the first query, so the test on the
    // queue stands for both.
    if (!_backgroundQueryQueue) {
        _backgroundQueryQueue = DispatchQueue::serial("KSTelephonyManagerBackgroundQueryQueue");
        _backgroundQueryConnection = RadlServerConnection::create("com.orvane.kestrine.background");
    }
    _backgroundQueryQueue->async([connection = _backgroundQueryConnection, query = std::move(query),
                                  result = std::move(result)] {
        // Without a connection the query is skipped, but the result still runs. A result handler
        // therefore cannot take its call as proof that the query ran.
        if (query && connection) {
            query(connection);
        }
        DispatchQueue::main()->async([result] {
            if (result) {
                result();
            }
        });
    });
}

// --- Simulation

void KSTelephonyManager::setInCall(bool inCall) {
    const auto calls = RadlCallCenter::sharedInstance();
    // Switching off ends all calls, not just one that was simulated here.
    if (!inCall) {
        calls->disconnectAllCalls();
        return;
    }
    // Places a call only when none is in progress, so setting true twice does not add a second
    // one.
    if (!this->inCall()) {
        calls->setCallStatus(calls->placeCall("5550100"), RadlCallStatus::Active);
    }
}

void KSTelephonyManager::setIncomingCallExists(bool exists) {
    const auto calls = RadlCallCenter::sharedInstance();
    // Acts only when the wish differs from the present state: a second true adds no further call,
    // and false without an incoming call does nothing.
    if (exists && !_incomingCall) {
        calls->receiveCall("5550101");
    } else if (!exists && _incomingCall) {
        calls->disconnectCall(_incomingCall);
    }
}

void KSTelephonyManager::setEmergencyCallActive(bool active) {
    const auto calls = RadlCallCenter::sharedInstance();
    // With an emergency call already active, true falls through both tests and changes nothing.
    if (active && !isEmergencyCallActive()) {
        calls->setCallStatus(calls->placeCall("911", true), RadlCallStatus::Active);
        return;
    }
    if (!active) {
        // Walks a copy of the list, because disconnecting a call may change the call center's own
        // list and upset the loop. Ordinary calls are left alone.
        for (const auto& call : std::vector(calls->currentCalls())) {
            if (call->emergency) {
                calls->disconnectCall(call);
            }
        }
    }
}

void KSTelephonyManager::setEmergencyCallbackModeEnabled(bool enabled) {
    const auto server = RadlTelephonyServer::sharedInstance();
    // Sets the server's value first and then the manager's own, so the two agree without waiting
    // for a notification.
    server->emergencyCallbackMode = enabled;
    _setIsInEmergencyCallbackMode(enabled);
}
