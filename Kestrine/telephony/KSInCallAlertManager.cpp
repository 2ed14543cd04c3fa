#include "telephony/KSInCallAlertManager.h"

#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "base/KSShellServices.h"
#include "telephony/KSTelephonyHost.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "kestrineuiservices/KSUIRemoteAlertButtonAction.h"
#include "kestrineuiservices/KSUIRemoteAlertServiceInterface.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

std::shared_ptr<KSInCallAlertManager> KSInCallAlertManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSInCallAlertManager>();
    // The shell started during a call: its screen comes back, obscured.
    std::weak_ptr<KSInCallAlertManager> weakManager = manager;
    DispatchQueue::main()->async([weakManager] {
        const auto self = weakManager.lock();
        const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
        if (self && !self->_currentActiveInCallAlert && telephony && telephony->callCount() > 0) {
            Value options;
            options.set(std::string(KSSUIRemoteAlertOptionLaunchingObscured), Value(true));
            _activateWithOptionsContext(options, nullptr);
        }
    });
    return manager;
}

std::shared_ptr<KSInCallAlertManager> KSTelephonyServices::inCallAlertManager() {
    return _made(_inCallAlertManager, &KSInCallAlertManager::create);
}

namespace {

void appendWorkspaceEvent(std::string name, std::function<void()> handler) {
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(std::move(name), std::move(handler)));
}

Value flagOptions(std::initializer_list<std::string_view> keys) {
    Value options;
    for (const auto key : keys)
        options.set(std::string(key), Value(true));
    return options;
}

} // namespace

void KSInCallAlertManager::_activateWithOptionsContext(
    const Value& options, const std::shared_ptr<const KSSRemoteAlertActivationContext>& context) {
    Value merged;
    merged.set(std::string(KSSUIRemoteAlertOptionViewControllerClass),
               Value(std::string(KSRemoteAlertAdapter::kInCallServiceViewControllerClassName)));
    merged.set(std::string(KSSUIRemoteAlertOptionWantsWallpaperTunnel), Value(true));
    merged.set(std::string(KSSUIRemoteAlertOptionDismissWithHomeButton), Value(true));
    if (options.isDictionary()) {
        for (const auto& [key, value] : options.dictionaryValue())
            merged.set(key, value);
    }
    KSWorkspaceActivateRemoteAlert(std::string(KSRemoteAlertAdapter::kInCallServiceBundleIdentifier), merged,
                                   context, nullptr, nullptr);
}

void KSInCallAlertManager::reactivateAlert() {
    if (_currentActiveInCallAlert) {
        KSWorkspaceActivateAlert(_currentActiveInCallAlert);
        return;
    }
    _activateWithOptionsContext(Value(), nullptr);
}

void KSInCallAlertManager::reactivateAlertFromStatusBarTap() {
    if (_currentActiveInCallAlert) {
        KSWorkspaceActivateAlert(_currentActiveInCallAlert);
        return;
    }
    _activateWithOptionsContext(flagOptions({KSSUIRemoteAlertOptionActivateFromStatusBarTap}), nullptr);
}

void KSInCallAlertManager::reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(
    bool unlock, bool disableAnimatedTransition) {
    if (!_currentActiveInCallAlert) {
        Value options = flagOptions({KSSUIRemoteAlertOptionReturnFromLockScreen});
        options.set(std::string(KSSUIRemoteAlertOptionPerformDeferredUIUnlock), Value(unlock));
        options.set(std::string(KSSUIRemoteAlertOptionDisableAnimatedTransition),
                    Value(disableAnimatedTransition));
        _activateWithOptionsContext(options, nullptr);
        return;
    }
    if (disableAnimatedTransition) {
        _currentActiveInCallAlert->setFlagForActivationSetting(
            SWSettingFlagNo, kKSAppActivationSettingAnimateOthersSuspension);
    }
    KSWorkspaceActivateAlert(_currentActiveInCallAlert);
    KSWorkspaceAppendLockScreenReturnEvents(unlock);
}

void KSInCallAlertManager::reactivateAlertForLockButtonPress() {
    const auto context = _configureContextForUILockActivation();
    const auto current = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert);
    if (!current) {
        Value options = flagOptions({KSSUIRemoteAlertOptionEndingCallForUILock});
        options.set(std::string(KSSUIRemoteAlertOptionCustomActivationReason),
                    Value(std::string(KSUIRemoteAlertActivationReasonActivatingForUILock)));
        _activateWithOptionsContext(options, context);
        return;
    }
    KSWorkspaceActivateAlert(current);
    appendWorkspaceEvent("tell in-call alert to end call for lock button press", [current, context] {
        current->prepareForActivationWithContextCompletion(context, nullptr);
    });
}

void KSInCallAlertManager::reactivateAlertForActivityContinuationWithActivityIdentifier(
    const UUID& identifier) {
    const auto current = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert);
    if (!current) {
        Value options;
        options.set(std::string(KSSUIRemoteAlertOptionActivityContinuationIdentifier),
                    Value(identifier.UUIDString()));
        _activateWithOptionsContext(options, nullptr);
        return;
    }
    KSWorkspaceActivateAlert(current);
    appendWorkspaceEvent("inform in-call alert of activity continuation", [current, identifier] {
        current->noteActivatedForActivityContinuationWithIdentifier(identifier);
    });
}

std::shared_ptr<const KSSRemoteAlertActivationContext>
KSInCallAlertManager::_configureContextForUILockActivation() {
    return std::make_shared<KSSRemoteAlertActivationContext>(
        KSSRemoteAlertActivationContext::Actions{_configureActionForEvent(KSUIRemoteAlertButtonEventLock)},
        std::string(KSUIRemoteAlertActivationReasonActivatingForUILock));
}

void KSInCallAlertManager::setCurrentActiveInCallAlert(std::shared_ptr<KSAlert> alert) {
    const auto switcherAlerts = KSShellServices::current().alerts().appSwitcherRemoteAlertManager();
    if (const auto previous = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert))
        switcherAlerts->removeRemoteAlert(previous);
    _currentActiveInCallAlert = std::move(alert);
    if (const auto current = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert))
        switcherAlerts->addRemoteAlert(current);
}

bool KSInCallAlertManager::handleLockButtonPressed(bool) {
    const auto action = _configureActionForEvent(KSUIRemoteAlertButtonEventLock);
    const auto alert = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert);
    if (!alert) {
        // Never delivered: its answer comes now, as unanswered.
        action->invalidate();
        return false;
    }
    return alert->handleButtonActions({action});
}

void KSInCallAlertManager::maybeLockUIAfterCallEnded() {
    if (isEndingCallForLockButtonPress())
        _lockForLockButtonPress();
}

void KSInCallAlertManager::_lockForLockButtonPress() {
    // No call is being ended for the presses any more: the lock goes ahead
    // as a plain lock-button lock, and answers that come later change nothing.
    _endingCallForLockButtonPress = false;
    _outstandingLockButtonActionUUIDs.clear();
    if (const auto& host = KSShellServices::current().telephony().telephonyHost())
        host->lockAfterCallDidEndForLockPress(true);
}

std::shared_ptr<KSUIRemoteAlertButtonAction>
KSInCallAlertManager::_configureActionForEvent(std::uint64_t events) {
    std::optional<UUID> identifier;
    if (events & KSUIRemoteAlertButtonEventLock) {
        identifier = UUID();
        _outstandingLockButtonActionUUIDs.push_back(*identifier);
    }
    std::weak_ptr<KSInCallAlertManager> weakSelf = sharedFromThis<KSInCallAlertManager>();
    // The handler learns of its action once made, and holds it weakly.
    const auto madeAction = std::make_shared<std::weak_ptr<KSUIRemoteAlertButtonAction>>();
    auto action = std::make_shared<KSUIRemoteAlertButtonAction>(
        events, DispatchQueue::main(),
        [weakSelf, identifier, madeAction](std::optional<std::uint64_t> unhandled) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // No answer counts as nothing handled.
            self->_noteActionCompletedWithUnHandledEvents(madeAction->lock(),
                                                          unhandled.value_or(KSUIRemoteAlertButtonEventLock));
            if (identifier)
                self->_removeOutstandingLockButtonAction(*identifier);
        });
    *madeAction = action;
    return action;
}

void KSInCallAlertManager::_noteActionCompletedWithUnHandledEvents(
    const std::shared_ptr<KSUIRemoteAlertButtonAction>& action, std::uint64_t unhandledEvents) {
    const auto alert = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_currentActiveInCallAlert);
    if (!alert)
        return;
    if (action)
        alert->noteButtonActionResponseRecieved(action);
    if ((unhandledEvents & KSUIRemoteAlertButtonEventLock) && !_outstandingLockButtonActionUUIDs.empty() &&
        alert->dismissalAnimationStyle() == 2) {
        // The call's screen did not end the call for the press: lock as the press asked.
        setCurrentActiveInCallAlert(nullptr);
        _lockForLockButtonPress();
    }
}

void KSInCallAlertManager::_removeOutstandingLockButtonAction(const UUID& identifier) {
    std::erase(_outstandingLockButtonActionUUIDs, identifier);
}
