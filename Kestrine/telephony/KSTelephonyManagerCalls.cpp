// The telephony manager's call tracking.

#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "telephony/KSTelephonyLaunchAlerts.h"
#include "telephony/KSTelephonyManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/KSTelephonyScreenNotifications.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"

#include <algorithm>

namespace {

std::shared_ptr<RadlCallCenter> callCenter() {
    return RadlCallCenter::sharedInstance();
}

// The backlight lights the screen for it.
void postCallUIDidChange() {
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyCallUIDidChangeNotification));
}

} // namespace

void KSTelephonyManager::announceActiveCallState(bool callState) {
    const bool inVidlink = KSShellServices::current().telephony().conferenceManager()->inVidlink();
    const bool active = inVidlink || callState;
    NotificationCenter::defaultCenter()->post(std::string(KSActiveCallStateChangedNotification),
                                              std::make_shared<KSActiveCallState>(active));
}

std::uint32_t KSTelephonyManager::callCount() const {
    return callCenter()->currentCallCount();
}

std::shared_ptr<RadlCall> KSTelephonyManager::displayedCall() const {
    if (_incomingCall) {
        return _incomingCall;
    }
    return _outgoingCall ? _outgoingCall : _activeCall;
}

bool KSTelephonyManager::multipleCallsExist() const {
    const auto& calls = callCenter()->currentCalls();
    if (calls.size() < 2) {
        return false;
    }
    return std::any_of(calls.begin(), calls.end(), [](const auto& call) { return !call->conferenced; });
}

bool KSTelephonyManager::inCall() const {
    const std::uint32_t count = callCount();
    if (count == 0) {
        return false;
    }
    return count >= 2 || !_incomingCall;
}

std::uint32_t KSTelephonyManager::_callCountForService(std::int32_t service) const {
    const auto& calls = callCenter()->currentCalls();
    return static_cast<std::uint32_t>(std::count_if(
        calls.begin(), calls.end(), [service](const auto& call) { return call->service == service; }));
}

bool KSTelephonyManager::isEmergencyCallActive() const {
    const auto& calls = callCenter()->currentCalls();
    return std::any_of(calls.begin(), calls.end(), [](const auto& call) { return call->emergency; });
}

bool KSTelephonyManager::emergencyCallSupported() const {
    if (!_hasCellularTelephony) {
        return false;
    }
    return isEmergencyCallActive() || callCount() == 0;
}

std::optional<RadlAudioRoute> KSTelephonyManager::_fastPickedRouteForCall() const {
    if (!displayedCall()) {
        return std::nullopt;
    }
    const auto& routes = callCenter()->pickableRoutes;
    const auto picked =
        std::find_if(routes.begin(), routes.end(), [](const auto& route) { return route.picked; });
    return picked == routes.end() ? std::nullopt : std::optional(*picked);
}

bool KSTelephonyManager::inCallUsingSpeakerOrReceiver() const {
    if (!inCall()) {
        return false;
    }
    const auto route = _fastPickedRouteForCall();
    return route &&
           (route->name == "Receiver" || route->name == "Speaker" || route->name == "BluetoothLEOutput");
}

void KSTelephonyManager::disconnectIncomingCall() {
    callCenter()->disconnectCall(_incomingCall);
}

void KSTelephonyManager::swapCalls() {
    if (_heldCall && _activeCall) {
        callCenter()->resumeCall(_heldCall);
    }
}

void KSTelephonyManager::disconnectAllCalls() {
    if (inCall()) {
        callCenter()->disconnectAllCalls();
    }
}

void KSTelephonyManager::disconnectCallAndActivateHeld() {
    callCenter()->disconnectCurrentCallAndActivateHeld();
}

std::shared_ptr<KSApplication> KSTelephonyManager::_phoneApp() const {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    return applications ? applications->applicationWithBundleIdentifier(
                              KSApplicationController::kMobilePhoneBundleIdentifier)
                        : nullptr;
}

void KSTelephonyManager::_callStatusChanged(const Notification& notification) {
    if (const auto call = std::dynamic_pointer_cast<RadlCall>(notification.object())) {
        callEventHandler(call);
    }
}

void KSTelephonyManager::callEventHandler(const std::shared_ptr<RadlCall>& call) {
    KS_ASSERT_MAIN_THREAD();
    const auto center = callCenter();
    const RadlCallStatus status = call->status;
    const std::uint32_t count = center->currentCallCount();

    const std::shared_ptr<RadlCall> prevIncoming = _incomingCall;
    if (prevIncoming && prevIncoming->status != RadlCallStatus::Ringing) {
        _incomingCall.reset();
    }
    bool update = false;
    bool stateValue = false;
    bool postState = false;
    bool wasActive = false;
    switch (status) {
    case RadlCallStatus::Active:
        _activeCall = call;
        update = true;
        wasActive = true;
        break;
    case RadlCallStatus::Held:
        _heldCall = call;
        break;
    case RadlCallStatus::Sending:
        if (_outgoingCall == call) {
            return;
        }
        _outgoingCall = call;
        update = true;
        stateValue = count == 1;
        break;
    case RadlCallStatus::Disconnected: {
        update = true;
        const bool vidlink = KSShellServices::current().telephony().conferenceManager()->inVidlink();
        const auto phone = _phoneApp();
        if (count == 0 && KSCallStartedWhileUILocked() && !vidlink &&
            (call == prevIncoming || !phone || !phone->isRunning())) {
            KSWorkspaceClearInterruptedByPhoneFlag();
            KSLogCommon().info("Locking after call");
            if (const auto& host = KSShellServices::current().telephony().telephonyHost()) {
                host->lockAfterCallDidEndForLockPress(false);
            }
        }
        postState = (count == 0 && !prevIncoming) || (count <= 1 && prevIncoming && prevIncoming != call);
        break;
    }
    default:
        break;
    }
    if (status != RadlCallStatus::Active && _activeCall == call) {
        _activeCall = center->callWithStatus(RadlCallStatus::Active);
    }
    if (status != RadlCallStatus::Held && _heldCall == call) {
        _heldCall = center->callWithStatus(RadlCallStatus::Held);
    }
    if (status != RadlCallStatus::Sending && _outgoingCall == call) {
        _outgoingCall.reset();
    }
    if (call == prevIncoming) {
        if (status != RadlCallStatus::Ringing) {
            stateValue = stateValue || (count == 1 && wasActive);
        }
    } else if (status == RadlCallStatus::Ringing) {
        _incomingCall = call;
        NotificationCenter::defaultCenter()->post(std::string(KSIncomingCallPendingNotification), call);
    }
    if (postState || stateValue) {
        _activeCallState = stateValue;
        announceActiveCallState(_activeCallState);
    }
    if (count != _lastCallCount) {
        NotificationCenter::defaultCenter()->post(std::string(KSCallCountChangedNotification));
    }
    if (update) {
        updateKestrine();
    }
    _lastCallCount = count;
}

void KSTelephonyManager::updateCalls() {
    _incomingCall.reset();
    _activeCall.reset();
    _heldCall.reset();
    _outgoingCall.reset();
    const auto center = callCenter();
    bool metRinging = false;
    for (const auto& call : std::vector(center->currentCalls())) {
        switch (call->status) {
        case RadlCallStatus::Active:
            if (!_activeCall) {
                _activeCall = call;
            }
            break;
        case RadlCallStatus::Held:
            if (!_heldCall) {
                _heldCall = call;
            }
            break;
        case RadlCallStatus::Sending:
            _outgoingCall = call;
            break;
        case RadlCallStatus::Ringing:
            metRinging = true;
            callEventHandler(call);
            break;
        default:
            break;
        }
    }
    if (!metRinging) {
        // Rebuilt without a ringing call: the state is whether a call is in progress.
        _activeCallState = inCall();
        announceActiveCallState(_activeCallState);
    }
    _lastCallCount = center->currentCallCount();
    updateKestrine();
}

void KSTelephonyManager::handleCallControlFailure() {
    KS_ASSERT_MAIN_THREAD();
    updateCalls();
    _activeCallState = _activeCall || _outgoingCall;
    announceActiveCallState(_activeCallState);
    NotificationCenter::defaultCenter()->post(std::string(KSCallCountChangedNotification));
}

void KSTelephonyManager::updateKestrine() {
    if (const auto& host = KSShellServices::current().icons().modelsHost(); host && host->isUILocked()) {
        NotificationCenter::defaultCenter()->post("KSLockScreenTelephoneCallUINeedsUpdateNotification");
    }
    _resetModemConnectionType();
    // Once no call is shown, applications may tell again that they need a call to end.
    if (!callCenter()->displayedCall()) {
        KSResetLaunchAlertOfEveryApplicationForType(KSLaunchAlertTypeInCall);
    }
    postCallUIDidChange();
}

void KSTelephonyManager::telephonyAudioChangeHandler() {
    if (inCall()) {
        postCallUIDidChange();
    }
}
