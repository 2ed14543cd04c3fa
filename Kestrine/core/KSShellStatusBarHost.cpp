#include "core/KSShellStatusBarHost.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlController.h"
#include "car/KSCorvidScreenManager.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSMainWorkspace.h"

#include "foundation/Value.h"

#include <utility>

std::optional<bool> KSShellStatusBarHost::lockScreenShowsStatusBarTime() {
    const auto lockScreen = KSLockScreenManager::sharedInstanceIfExists();
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked() && workspace) {
        const auto controller = lockScreen->lockScreenViewController();
        if (controller && workspace->alertManager()->activeAlert() == controller) {
            return controller->shouldShowLockStatusBarTime();
        }
    }
    return std::nullopt;
}

void KSShellStatusBarHost::lockUIFromSourceWithOptions(int source, const Value& options) {
    KSLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(source, options);
}

std::optional<std::string> KSShellStatusBarHost::signedInUserDisplayName() {
    const auto session = KSUserSessionController::sharedInstanceIfExists();
    if (!session || !session->isMultiUserSupported()) {
        return std::nullopt;
    }
    std::string name = session->currentUserGivenName();
    const std::string& family = session->currentUserFamilyName();
    if (!family.empty()) {
        name += (name.empty() ? "" : " ") + family;
    }
    return name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
}

bool KSShellStatusBarHost::areApplicationDownloadsUsingNetwork() {
    const auto placeholders = KSApplicationPlaceholderController::sharedInstanceIfExists();
    return placeholders && placeholders->isUsingNetwork();
}

bool KSShellStatusBarHost::shouldShowRoadlinkStatusBarItem() {
    const auto manager = KSCorvidScreenManager::sharedInstanceIfExists();
    return manager && manager->shouldShowRoadlinkStatusBarItem();
}

bool KSShellStatusBarHost::allowsMediaCommands() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    return !policy || policy->allowsCapability(KSPolicyAggregatorCapability::SendMediaCommand);
}

bool KSShellStatusBarHost::isAssistantRunningHidden() {
    return KSAssistantController::isAssistantRunningHidden();
}

void KSShellStatusBarHost::bluetoothDeviceInitiatedVoiceControl(
    const std::optional<BluetoothDevice>& device) {
    KSVoiceControlController::sharedInstance()->bluetoothDeviceInitiatedVoiceControl(device);
}

void KSShellStatusBarHost::bluetoothDeviceEndedVoiceControl(const std::optional<BluetoothDevice>& device) {
    KSVoiceControlController::sharedInstance()->bluetoothDeviceEndedVoiceControl(device);
}

void KSShellStatusBarHost::activateLowPowerAlertForAccessory(const std::string& accessoryName,
                                                             std::int64_t batteryLevel) {
    KSAlertItemsController::sharedInstance()->activateAlertItem(
        std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>(accessoryName, batteryLevel));
}
