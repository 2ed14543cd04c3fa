#include "telephony/KSSIMLockManager.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertView.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "telephony/KSSIMLockAlertItem.h"
#include "telephony/KSSIMLockEntryAlert.h"
#include "telephony/KSSIMLockEntryAlertView.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "telephony/RadlTelephonyServer.h"

#include <fmt/format.h>
#include <map>

namespace {

constexpr std::string_view kTryToUpdateStatusMessage = "_tryToUpdateStatus";
constexpr std::string_view kTearDownMessage = "_tearDownAlertAndUpdateStatus";

} // namespace

std::string KSStringFromSIMStatus(std::int64_t status) {
    static constexpr const char* names[] = {"unknown",
                                            "notReady",
                                            "ready",
                                            "missing",
                                            "bad",
                                            "pinLocked",
                                            "pukLocked",
                                            "pukHopelesslyLocked",
                                            "fixedDialingLocked",
                                            "networkPersonalizationLocked",
                                            "coporatePersonalizationLocked",
                                            "operatorPersonalizationLocked",
                                            "operatorSubsetPersonalizationLocked",
                                            "serviceProviderPersonalizationLocked"};
    if (status >= 0 && status <= 13) {
        return names[status];
    }
    return fmt::format("({})", status);
}

std::int64_t KSSIMStatusFromRadlSIMStatus(const std::optional<std::string>& status) {
    static const std::map<std::string, std::int64_t, std::less<>> statuses = {
        {std::string(Radl::SIMStatusNotInserted), KSSIMStatusMissing},
        {std::string(Radl::SIMStatusPINLocked), KSSIMStatusPINLocked},
        {std::string(Radl::SIMStatusMemoryFailure), KSSIMStatusBad},
        {std::string(Radl::SIMStatusPUKLocked), KSSIMStatusPUKLocked},
        {std::string(Radl::SIMStatusPermanentlyLocked), KSSIMStatusPUKHopelesslyLocked},
        {std::string(Radl::SIMStatusCorporateLocked), KSSIMStatusCorporatePersonalizationLocked},
        {std::string(Radl::SIMStatusNetworkLocked), KSSIMStatusNetworkPersonalizationLocked},
        {std::string(Radl::SIMStatusOperatorSubsetLocked), KSSIMStatusOperatorSubsetPersonalizationLocked},
        {std::string(Radl::SIMStatusServiceProviderLocked), KSSIMStatusServiceProviderPersonalizationLocked},
        {std::string(Radl::SIMStatusReady), KSSIMStatusReady},
        {std::string(Radl::SIMStatusFixedDialingLocked), KSSIMStatusFixedDialingLocked},
        {std::string(Radl::SIMStatusNotReady), KSSIMStatusNotReady},
    };
    if (!status) {
        return KSSIMStatusUnknown;
    }
    const auto found = statuses.find(*status);
    return found == statuses.end() ? KSSIMStatusUnknown : found->second;
}

std::shared_ptr<KSSIMLockManager> KSSIMLockManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSSIMLockManager>();
    std::weak_ptr<KSSIMLockManager> weakManager = manager;
    manager->_promptToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        "PhoneSettingsPromptForSIMUnlockNotification", DispatchQueue::main(), [weakManager](int) {
            if (const auto self = weakManager.lock()) {
                KSLogStatusBarish().info("SLM: prompt for unlock requested");
                self->_handlePromptForUnlock();
            }
        });
    return manager;
}

std::shared_ptr<KSSIMLockManager> KSTelephonyServices::simLockManager() {
    return _made(_simLockManager, &KSSIMLockManager::create);
}

KSSIMLockManager::~KSSIMLockManager() {
    if (const auto item = _weak_currentAlert.lock()) {
        if (const auto alerts = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
            alerts->deactivateAlertItem(item);
        }
    }
    if (const auto system = SystemNotificationCenter::sharedInstanceIfExists()) {
        system->cancel(_promptToken);
    }
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (_lockEntryAlert && _lockEntryAlert->display()) {
        _lockEntryAlert->display()->dismiss();
    }
}

void KSSIMLockManager::registerForAlerts() {
    std::weak_ptr<KSSIMLockManager> weakSelf = sharedFromThis<KSSIMLockManager>();
    const auto center = NotificationCenter::defaultCenter();
    const auto on = [&](const std::shared_ptr<NotificationCenter>& from, std::string_view name,
                        std::function<void(KSSIMLockManager&, const Notification&)> body) {
        _observations.push_back(from->addObserverForName(std::string(name), nullptr, nullptr,
                                                         [weakSelf, body](const Notification& notification) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 body(*self, notification);
                                                             }
                                                         }));
    };
    on(center, KSTelephonyDaemonRestartNotification, [](auto& self, auto&) { self._telephonyDidRestart(); });
    on(center, "KSSIMStatusChangedNotification",
       [](auto& self, auto& n) { self._externalSIMStatusChanged(n); });
    on(center, KSTelephonyManagerAirplaneModeDidChangeNotification,
       [](auto& self, auto&) { self.airplaneModeChanged(); });
    const auto telephony = KSTelephonyManager::defaultTelephonyCenter();
    for (const std::string_view name : {Radl::SIMNewlyInserted, Radl::PINEntryError, Radl::PUKEntryError,
                                        Radl::NetworkPersonalizationError}) {
        on(telephony, name, [](KSSIMLockManager& self, const Notification& notification) {
            KS_ASSERT_MAIN_THREAD();
            self._updateSIMStatusWithOptions(notification.name(), notification.userInfo());
            NotificationCenter::defaultCenter()->post("KSSIMStatusChangedNotification",
                                                      self.sharedFromThis<KSSIMLockManager>());
            if (notification.name() == Radl::SIMNewlyInserted) {
                NotificationCenter::defaultCenter()->post("KSNewSIMNotification");
            }
        });
    }
    RunLoop::main().delayedMessages().performAfterDelay(this, std::string(kTryToUpdateStatusMessage), Value(),
                                                        0.2, [weakSelf] {
                                                            if (const auto self = weakSelf.lock()) {
                                                                self->_tryToUpdateStatus();
                                                            }
                                                        });
}

std::int32_t KSSIMLockManager::pinLockAttemptsRemaining() const {
    return RadlTelephonyServer::sharedInstance()->pinAttemptsRemaining;
}

std::int32_t KSSIMLockManager::pukLockAttemptsRemaining() const {
    return RadlTelephonyServer::sharedInstance()->pukAttemptsRemaining;
}

void KSSIMLockManager::attemptUnlock() {
    if (!_lockEntryAlert) {
        _lockEntryAlert = std::make_shared<KSSIMLockEntryAlert>();
    }
    KSWorkspaceActivateAlert(_lockEntryAlert);
}

void KSSIMLockManager::repopAlert() {
    if (const auto item = _weak_currentAlert.lock()) {
        KSLogStatusBarish().info("SLM: dismissing alert for repop : %p", item.get());
        KSShellServices::current().alerts().alertItemsController()->deactivateAlertItem(item);
    }
    _weak_currentAlert.reset();
    _updateToStatus(_statusFromRadl());
}

void KSSIMLockManager::alertItemDismissed(const KSSIMLockAlertItem* item) {
    if (item && item == _weak_currentAlert.lock().get()) {
        KSLogStatusBarish().info("SLM: alertItemDismissed : %p", item);
        _weak_currentAlert.reset();
    }
}

void KSSIMLockManager::lockEntryAlertDismissed(const KSSIMLockEntryAlert* alert) {
    if (alert && alert == _lockEntryAlert.get()) {
        _lockEntryAlert.reset();
    }
}

std::int64_t KSSIMLockManager::_statusFromRadl() const {
    return KSSIMStatusFromRadlSIMStatus(KSShellServices::current().telephony().telephonyManager()->SIMStatus());
}

void KSSIMLockManager::_tryToUpdateStatus() {
    _updateToStatus(_statusFromRadl());
}

void KSSIMLockManager::_handlePromptForUnlock() {
    _tryToUpdateStatus();
}

void KSSIMLockManager::_dismissEntryAlert() {
    const auto alert = std::move(_lockEntryAlert);
    _lockEntryAlert.reset();
    if (alert && alert->display()) {
        alert->display()->dismiss();
    }
}

void KSSIMLockManager::_tearDownAlertAndUpdateStatus() {
    _dismissEntryAlert();
    _tryToUpdateStatus();
}

void KSSIMLockManager::_updateToStatus(std::int64_t status) {
    auto& delayed = RunLoop::main().delayedMessages();
    delayed.cancelPreviousPerformRequests(this, kTryToUpdateStatusMessage, Value());
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    if (status == KSSIMStatusNotReady && !telephony->isInAirplaneMode()) {
        return;
    }
    if (status != _status) {
        KSLogStatusBarish().info("SLM: status changing from %{public}@ to %{public}@",
                                 KSStringFromSIMStatus(_status), KSStringFromSIMStatus(status));
    }
    if (const auto item = _weak_currentAlert.lock(); item && item->status() != status) {
        KSLogStatusBarish().info("SLM: dismissing alert : (status=%{public}@) %p",
                                 KSStringFromSIMStatus(item->status()), item.get());
        KSShellServices::current().alerts().alertItemsController()->deactivateAlertItem(item);
        _weak_currentAlert.reset();
    }
    _status = status;
    if (status == KSSIMStatusReady || status > KSSIMStatusBad) {
        _hasHadSIM = true;
    }
    if (_lockEntryAlert && _lockEntryAlert->status() != status) {
        delayed.cancelPreviousPerformRequests(this, kTearDownMessage, Value());
        if (status == KSSIMStatusReady) {
            if (const auto view = _lockEntryAlert->lockEntryView()) {
                view->setupSuccess();
            }
            std::weak_ptr<KSSIMLockManager> weakSelf = sharedFromThis<KSSIMLockManager>();
            delayed.performAfterDelay(this, std::string(kTearDownMessage), Value(), 2.0, [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_tearDownAlertAndUpdateStatus();
                }
            });
            return;
        }
        _dismissEntryAlert();
    }
    _neededUIM = telephony->needsUserIdentificationModule();
    const bool suppress = _shouldSuppressAlert();

    bool deferred = false;
    if (const auto setup = KSShellServices::current().update().setupManagerIfExists();
        setup && setup->isInSetupMode()) {
        const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
        const auto setupApplication = applications ? applications->setupApplication() : nullptr;
        if (setupApplication &&
            setupApplication->lifecycle().activationState() != KSApplicationActivationState::Activated) {
            std::weak_ptr<KSSIMLockManager> weakSelf = sharedFromThis<KSSIMLockManager>();
            _setupObservations.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSApplicationActivationStateDidChangeNotification), setupApplication, nullptr,
                [weakSelf](const Notification& notification) {
                    if (const auto self = weakSelf.lock()) {
                        self->_setupAppActivationStateDidChange(notification);
                    }
                }));
            deferred = true;
        }
    }
    if (deferred || _weak_currentAlert.lock() || suppress || _lockEntryAlert ||
        status == KSSIMStatusUnknown || status == KSSIMStatusReady ||
        !KSSIMLockAlertItem::alertTitleForStatus(status)) {
        return;
    }
    const auto item = std::make_shared<KSSIMLockAlertItem>(status);
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(item);
    _weak_currentAlert = item;
    KSLogStatusBarish().info("SLM: popping alert : %p", item.get());
}

bool KSSIMLockManager::_shouldSuppressAlert() const {
    return _status == KSSIMStatusMissing && !_hasHadSIM && !_neededUIM;
}

void KSSIMLockManager::_setupAppActivationStateDidChange(const Notification& notification) {
    const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
    if (!application ||
        application->lifecycle().activationState() != KSApplicationActivationState::Activated) {
        return;
    }
    const auto observations = std::move(_setupObservations);
    _setupObservations.clear();
    for (const auto& observation : observations) {
        NotificationCenter::defaultCenter()->removeObserver(observation);
    }
    _tryToUpdateStatus();
}

void KSSIMLockManager::airplaneModeChanged() {
    _hasHadSIM = false;
    if (!KSShellServices::current().telephony().telephonyManager()->isInAirplaneMode()) {
        _tryToUpdateStatus();
    }
}

void KSSIMLockManager::_externalSIMStatusChanged(const Notification& notification) {
    if (notification.object().get() == this) {
        return;
    }
    _tryToUpdateStatus();
}

void KSSIMLockManager::_updateSIMStatusWithOptions(std::string_view name, const Value& userInfo) {
    if (name.empty()) {
        return;
    }
    if (name == Radl::SIMNewlyInserted) {
        _tryToUpdateStatus();
        return;
    }
    if (name == Radl::PINEntryError || name == Radl::PUKEntryError ||
        name == Radl::NetworkPersonalizationError) {
        KSLogStatusBarish().info("SLM SIM Status: updating from %{public}@ with %{public}@",
                                 std::string(name), userInfo);
        const std::int64_t status = KSSIMStatusFromRadlSIMStatus(
            userInfo.isDictionary() ? userInfo[Radl::KeySIMStatus].asString() : std::nullopt);
        if (_lockEntryAlert) {
            if (const auto view = _lockEntryAlert->lockEntryView()) {
                view->setupFailureState();
            }
        }
        _updateToStatus(status);
    }
}
