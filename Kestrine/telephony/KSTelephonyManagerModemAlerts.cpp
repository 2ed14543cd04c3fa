// The telephony manager's modem alerts and radio controls.

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSActivationFailedAlertItem.h"
#include "telephony/KSDataPlanActivationAlertItem.h"
#include "telephony/KSDataPlanCompletionAlertItem.h"
#include "telephony/KSDataPlanExpirationAlertItem.h"
#include "telephony/KSDataPlanFailureAlertItem.h"
#include "telephony/KSDataPlanUsageAlertItem.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSTelephonyHost.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/SystemSoundServices.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "sillwork/SWPlatform.h"
#include "telephony/RadlCallCenter.h"
#include "telephony/RadlTelephonyServer.h"

namespace {

std::shared_ptr<KSAlertItemsController> alertItems() {
    return KSShellServices::current().alerts().alertItemsController();
}

// Provisioning alerts show during setup too.
void showInSetupIfNeeded(const std::shared_ptr<KSAlertItem>& item) {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    if (setup && setup->isInSetupMode()) {
        item->setPendInSetupIfNotAllowed(false);
    }
}

std::shared_ptr<KSAlertItem> dismissOnly(std::string_view title, std::optional<std::string_view> body) {
    return std::make_shared<KSDismissOnlyAlertItem>(
        KSIconLocalizedString(title), body ? std::optional(KSIconLocalizedString(*body)) : std::nullopt);
}

std::optional<std::string> accountURLFrom(const Value& info) {
    return info[Radl::KeyAccountURL].asString();
}

bool booleanEntry(const Value& info, std::string_view key) {
    return info[key].isBoolean() && info[key].boolValue();
}

} // namespace

void KSTelephonyManager::_provisioningUpdateWithStatus(std::int32_t status) {
    const bool simNotReady = DeviceInfo::capabilityAnswer("sim").boolValue() &&
                             KSShellServices::current().telephony().simLockManager()->status() != KSSIMStatusReady;
    std::shared_ptr<KSAlertItem> item;
    switch (status) {
    case 2:
        ++_numActivationFailures;
        if (_hasCellularTelephony) {
            item = std::make_shared<KSActivationFailedAlertItem>(_numActivationFailures);
        }
        break;
    case 1:
        if (_hasCellularTelephony) {
            item = dismissOnly("PHONE_ACTIVATED", std::nullopt);
        }
        break;
    case 0:
        if (simNotReady || _hasShownWaitingAlert) {
            return;
        }
        if (_hasCellularTelephony) {
            item = dismissOnly("WAITING_FOR_ACTIVATION_TITLE", "WAITING_FOR_ACTIVATION_BODY");
        }
        _hasShownWaitingAlert = true;
        break;
    default:
        return;
    }
    if (item) {
        showInSetupIfNeeded(item);
    }
    _setCurrentActivationAlertItem(item);
}

void KSTelephonyManager::_setCurrentActivationAlertItem(std::shared_ptr<KSAlertItem> item) {
    if (item == _activationAlertItem) {
        return;
    }
    if (_activationAlertItem) {
        alertItems()->deactivateAlertItem(_activationAlertItem);
    }
    _activationAlertItem = std::move(item);
    if (_activationAlertItem) {
        alertItems()->activateAlertItem(_activationAlertItem);
    }
}

void KSTelephonyManager::_activateDismissOnlyAlert(const std::string& title,
                                                   const std::optional<std::string>& body) {
    alertItems()->activateAlertItem(
        dismissOnly(title, body ? std::optional<std::string_view>(*body) : std::nullopt));
}

void KSTelephonyManager::_CallForwardedHandler(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const auto call = std::dynamic_pointer_cast<RadlCall>(notification.object());
    _activateDismissOnlyAlert(call && call->outgoing ? "OUTGOING_CALL_FORWARDED" : "INCOMING_CALL_FORWARDED",
                              std::nullopt);
}

void KSTelephonyManager::_CallForwardingActiveHandler(const Notification&) {
    KS_ASSERT_MAIN_THREAD();
    _activateDismissOnlyAlert("CALL_FORWARDING_ACTIVE", std::nullopt);
}

void KSTelephonyManager::_RadioModuleDead(const Notification&) {
    KS_ASSERT_MAIN_THREAD();
    _activateDismissOnlyAlert("DEAD_RADIO_TITLE", _hasCellularTelephony ? "DEAD_RADIO_MESSAGE_TELEPHONY"
                                                                        : "DEAD_RADIO_MESSAGE_DATA_ONLY");
}

void KSTelephonyManager::_DataPlanActivateFailed(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto& host = KSShellServices::current().telephony().telephonyHost();
    const bool sheets =
        applications && host && host->isShowingSheetsForApplication(applications->dataActivationApplication());
    const auto app = KSWorkspaceFrontmostApplication();
    // Only an application in front that uses the network is told.
    if (!app || app->network().dataUsage() == 0 || sheets || app->hasShownDataPlanAlertSinceLock()) {
        return;
    }
    const auto miscellaneous = KSShellServices::current().base().localDefaults()->miscellaneousDefaults();
    const std::int64_t count = miscellaneous->dataPlanActivationPromptCount();
    const Value& info = notification.userInfo();
    alertItems()->activateAlertItem(std::make_shared<KSDataPlanActivationAlertItem>(
        accountURLFrom(info), booleanEntry(info, Radl::KeyNewAccount), count == 2));
    app->setHasShownDataPlanAlertSinceLock(true);
    miscellaneous->setDataPlanActivationPromptCount(count == 2 ? 0 : count + 1);
}

void KSTelephonyManager::_DataPlanStatusHandler(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const Value& info = notification.userInfo();
    const auto accountURL = accountURLFrom(info);
    const auto statusType = info[Radl::KeyStatusType].asString();
    std::shared_ptr<KSAlertItem> item;
    if (!statusType) {
        KSLogCommon().log("Ignoring unsuccessful data plan status (statusType='%{public}@')",
                          info[Radl::KeyStatusType]);
        return;
    }
    if (*statusType == Radl::StatusTypeActivation) {
        std::optional<std::string> carrierName =
            KSShellServices::current().base().externalDefaults()->carrierDefaults()->carrierName();
        if (!serverConnection() || !operatorName()) {
            carrierName.reset();
        }
        const bool newAccount = booleanEntry(info, Radl::KeyNewAccount);
        if (booleanEntry(info, Radl::KeyActivationSuccess)) {
            item = std::make_shared<KSDataPlanCompletionAlertItem>(carrierName, newAccount);
        } else {
            item = std::make_shared<KSDataPlanFailureAlertItem>(accountURL, carrierName, newAccount);
        }
    } else if (*statusType == Radl::StatusTypeUsage) {
        const Value& usage = info[Radl::KeyUsage];
        const Value& size = info[Radl::KeyBucketPlanSize];
        const Value& cap = info[Radl::KeyTimedPlanUsageCap];
        if (usage.isNull() || usage.doubleValue() == 0) {
            if (booleanEntry(info, Radl::KeyAutorenew)) {
                KSLogCommon().log("Ignoring data plan expiration notification because autorenew is enabled");
                return;
            }
            const Value& end = info[Radl::KeyPeriodEndDate];
            if (end.isDate() && end.dateValue() > Date::now()) {
                alertItems()->deactivateAlertItemsOfClass<KSDataPlanExpirationAlertItem>();
                item = std::make_shared<KSDataPlanExpirationAlertItem>(accountURL, end.dateValue());
            } else {
                KSLogCommon().log("Data plan expiration did not include expiration date");
                return;
            }
        } else if (!size.isNull() || !cap.isNull()) {
            const float used = static_cast<float>(usage.doubleValue());
            const float total = static_cast<float>(!size.isNull() ? size.doubleValue() : cap.doubleValue());
            const float remaining = used > 0 && total > 0 ? (total - used) / total : 1.0f;
            item = std::make_shared<KSDataPlanUsageAlertItem>(accountURL, remaining);
        } else {
            KSLogCommon().log(
                "Unsupported combination of usage values (%{public}@=%{public}@, %{public}@=%{public}@, "
                "%{public}@=%{public}@)",
                std::string(Radl::KeyUsage), usage, std::string(Radl::KeyBucketPlanSize), size,
                std::string(Radl::KeyTimedPlanUsageCap), cap);
            return;
        }
    } else {
        KSLogCommon().log("Unknown data plan status type '%{public}@'", *statusType);
        return;
    }
    alertItems()->activateAlertItem(item);
}

void KSTelephonyManager::_BasebandReset(const Notification&) {
    KS_ASSERT_MAIN_THREAD();
    if (!_playSoundOnBasebandReset) {
        _basebandResetSound.reset();
        return;
    }
    const auto sounds = SystemSoundServices::sharedInstance();
    if (!_basebandResetSound) {
        // The "baseband" sound of the internal-settings bundle, which only internal installs have.
        const auto resources = ResourceDirectory::path();
        SystemSoundID sound = 0;
        if (SWPlatform::sharedInstance()->isInternalInstall() && resources &&
            sounds->createSystemSoundIDFromPath(
                FileManager::join(*resources, "PreferenceBundles/InternalSettings.bundle/baseband.aiff"),
                sound)) {
            _basebandResetSound = sound;
        }
    }
    if (_basebandResetSound) {
        sounds->playSystemSoundWithBehaviorAndVibrationPattern(*_basebandResetSound, 0, Value());
    }
}

// --- Fast dormancy, transmit power, registration

void KSTelephonyManager::setFastDormancySuspended(bool suspended) {
    KS_ASSERT_MAIN_THREAD();
    std::weak_ptr<KSTelephonyManager> weakSelf = sharedFromThis<KSTelephonyManager>();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [weakSelf, suspended](const std::shared_ptr<RadlServerConnection>& connection) {
            if (const auto self = weakSelf.lock()) {
                self->queue_setFastDormancySuspendedWithConnection(suspended, connection);
            }
        },
        nullptr);
}

void KSTelephonyManager::queue_setFastDormancySuspendedWithConnection(
    bool suspended, const std::shared_ptr<RadlServerConnection>& connection) {
    if (!suspended) {
        _queue_fastDormancySuspendAssertion.reset();
        return;
    }
    if (!connection || _queue_fastDormancySuspendAssertion) {
        return;
    }
    const RadlResult result = connection->acquireDormancySuspendAssertion(
        "com.orvane.kestrine", _queue_fastDormancySuspendAssertion);
    if (result.failed()) {
        KSLogCommon().error("RadlServerConnection failed to acquire fastDormancySuspend assertion: (%i, %i)",
                            result.domain, result.code);
    }
}

void KSTelephonyManager::_proximityChanged(const Notification& notification) {
    setLimitTransmitPowerPerBandEnabled(notification.userInfo()["kKSNotificationKeyState"].boolValue());
}

void KSTelephonyManager::setLimitTransmitPowerPerBandEnabled(bool enabled) {
    KSLogCommon().log("Setting _RadlServerConnection%{public}@TransmitPowerLimitPerBand()",
                      enabled ? "Enable" : "Disable");
    if (const auto connection = serverConnection()) {
        connection->setTransmitPowerLimitPerBandEnabled(enabled);
    }
}

std::string KSTelephonyManager::networkRegistrationCookiePath() {
    return FileManager::join(FileManager::homeDirectory(), "KSNetworkRegistrationCookie");
}

bool KSTelephonyManager::isNetworkRegistrationEnabled() const {
    return !FileManager::fileExists(networkRegistrationCookiePath());
}

void KSTelephonyManager::setNetworkRegistrationEnabled(bool enabled) {
    const std::string path = networkRegistrationCookiePath();
    if (enabled) {
        FileManager::removeItem(path);
    } else if (const auto error = FileManager::writeAtomically(path, std::string())) {
        KSLogCommon().error("Could not write %{public}@: %{public}@", path, *error);
    }
    if (const auto connection = serverConnection()) {
        const RadlResult result = connection->setRegistrationEnabled(enabled);
        if (result.failed()) {
            serverConnectionDidError(result);
        }
    }
}

// --- Diagnostics

void KSTelephonyManager::dumpBasebandState(const std::string& reason) {
    const auto connection = serverConnection();
    if (!connection) {
        return;
    }
    KSLogCommon().log("Dumping baseband state: %@", reason);
    const RadlResult result = connection->dumpBasebandState(reason);
    if (result.failed()) {
        serverConnectionDidError(result);
    }
}

bool KSTelephonyManager::MALoggingEnabled() {
    const auto connection = serverConnection();
    if (!connection) {
        return false;
    }
    Value value;
    if (connection->getTraceProperty("CSILog", "enabled", value).failed()) {
        return false;
    }
    return value.isBoolean() && value.boolValue();
}

Value KSTelephonyManager::copyMobileEquipmentInfo() {
    const auto connection = serverConnection();
    if (!connection) {
        return Value();
    }
    Value info;
    const RadlResult result = connection->copyMobileEquipmentInfo(info);
    if (result.failed()) {
        serverConnectionDidError(result);
        return Value();
    }
    return info;
}

std::string KSTelephonyManager::callAudioLoggingSettingsPath() {
    return FileManager::join(FileManager::homeDirectory(),
                             "Media/CallAudioLogging/com.orvane.callaudiologging.plist");
}

void KSTelephonyManager::_readCallAudioLoggingState() {
    const std::string path = callAudioLoggingSettingsPath();
    if (!FileManager::fileExists(path)) {
        _setIsLoggingCallAudio(false);
        return;
    }
    const auto read = PropertyList::readFile(path, StoredFileKind::PreferenceDomain);
    _setIsLoggingCallAudio(read && read.value.isDictionary() && read.value["isStreaming"].boolValue());
}
