#include "alerts/KSLaunchAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"

KSLaunchAlertItem::KSLaunchAlertItem(std::int32_t type, bool dataAlert, bool usesCellNetwork,
                                     std::optional<std::string> bundleID)
    : _type(type), _dataAlert(dataAlert), _usesCellNetwork(usesCellNetwork), _bundleID(std::move(bundleID)) {
    setAllowInCar(type == 2);
    setAllowMessageInCar(false);
}

bool KSLaunchAlertItem::showLaunchAlertForApplicationType(const std::shared_ptr<KSApplication>& application,
                                                          std::uint32_t type) {
    if (!application || !application->network().noteLaunchAlertShownForType(type)) {
        return false;
    }
    const auto item = std::make_shared<KSLaunchAlertItem>(
        static_cast<std::int32_t>(type), true,
        (application->network().dataUsage() & KSApplicationNetworkUse::kDataUsageCellular) != 0,
        application->bundleIdentifier());
    item->setAssociatedWithDisplay(application);
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(item);
    return true;
}

KSLaunchAlertItem::~KSLaunchAlertItem() {
    if (_displayDeactivationObserver)
        NotificationCenter::defaultCenter()->removeObserver(_displayDeactivationObserver);
}

void KSLaunchAlertItem::setAssociatedWithDisplay(const std::shared_ptr<KSApplication>& application) {
    if (application == _associatedDisplay.lock() && (application || !_displayDeactivationObserver))
        return;
    const auto center = NotificationCenter::defaultCenter();
    if (_displayDeactivationObserver) {
        center->removeObserver(_displayDeactivationObserver);
        _displayDeactivationObserver = nullptr;
    }
    _associatedDisplay = application;
    if (!application)
        return;
    const std::weak_ptr<KSLaunchAlertItem> weakSelf = sharedFromThis<KSLaunchAlertItem>();
    _displayDeactivationObserver = center->addObserverForName(
        std::string(KSDisplayDidDeactivateNotification), application, nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock())
                self->_displayDeactivated(notification);
        });
}

void KSLaunchAlertItem::_displayDeactivated(const Notification&) {
    setAssociatedWithDisplay(nullptr);
    deactivate();
}

void KSLaunchAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const bool messages = _bundleID == KSApplicationController::kMessagesBundleIdentifier;
    if (_type == 2) {
        configureForInCall();
    } else if (_type == 1 && _dataAlert) {
        if (_usesCellNetwork) {
            configureForAirplaneModeDataAlertOnCellular(messages);
        } else {
            configureForAirplaneModeDataAlertOffCellular(messages);
        }
    } else if (_type == 1) {
        configureForAirplaneModeNonDataAlert();
    }
}

void KSLaunchAlertItem::_addAction(const std::string& key, TKAlertActionStyle style,
                                   void (KSLaunchAlertItem::*action)()) {
    const std::weak_ptr<KSLaunchAlertItem> weakSelf = sharedFromThis<KSLaunchAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(KSIconLocalizedString(key), style,
                                                                 [weakSelf, action](TKAlertAction&) {
                                                                     const auto self = weakSelf.lock();
                                                                     if (!self) {
                                                                         return;
                                                                     }
                                                                     if (action) {
                                                                         ((*self).*action)();
                                                                     }
                                                                     self->deactivateForButton();
                                                                 }));
}

void KSLaunchAlertItem::configureForAirplaneModeDataAlertOnCellular(bool messages) {
    alertController()->setAlertTitle(
        KSIconLocalizedString(messages ? "AIRPLANE_CELL_PROMPT_SMS" : "AIRPLANE_CELL_PROMPT"));
    _addAction("AIRPLANE_DISABLE", TKAlertActionStyle::Default, &KSLaunchAlertItem::turnOffAirplaneMode);
    _addAction("AIRPLANE_CANCEL", TKAlertActionStyle::Cancel, nullptr);
}

void KSLaunchAlertItem::configureForAirplaneModeDataAlertOffCellular(bool messages) {
    std::string title;
    if (messages) {
        title = "AIRPLANE_CELL_PROMPT_SMS";
    } else if (DeviceInfo::capabilityAnswer("wi-fi").boolValue()) {
        title = DeviceInfo::capabilityAnswer("wapi").boolValue() ? "AIRPLANE_DATA_PROMPT_WLAN"
                                                                 : "AIRPLANE_DATA_PROMPT";
    } else {
        title = "AIRPLANE_DATA_PROMPT_NO_WIFI";
    }
    alertController()->setAlertTitle(KSIconLocalizedString(title));
    _addAction("AIRPLANE_DATA_SETTINGS", TKAlertActionStyle::Default, &KSLaunchAlertItem::sendUserToSettings);
    _addAction("AIRPLANE_DATA_OK", TKAlertActionStyle::Default, nullptr);
}

void KSLaunchAlertItem::configureForAirplaneModeNonDataAlert() {
    alertController()->setAlertTitle(KSIconLocalizedString("AIRPLANE_PROMPT"));
    _addAction("AIRPLANE_DISABLE", TKAlertActionStyle::Default, &KSLaunchAlertItem::turnOffAirplaneMode);
    _addAction("AIRPLANE_CANCEL", TKAlertActionStyle::Cancel, nullptr);
}

void KSLaunchAlertItem::configureForInCall() {
    alertController()->setAlertTitle(KSIconLocalizedString("IN_CALL_LAUNCH_ALERT"));
    _addAction("IN_CALL_LAUNCH_OK", TKAlertActionStyle::Default, nullptr);
}

void KSLaunchAlertItem::turnOffAirplaneMode() {
    KSShellServices::current().telephony().telephonyManager()->setIsInAirplaneMode(false);
}

void KSLaunchAlertItem::sendUserToSettings() {
    KSWorkspaceOpenURL(kAirplaneModeSettingsURL, KSLaunchSource::Alert, false, {});
}
