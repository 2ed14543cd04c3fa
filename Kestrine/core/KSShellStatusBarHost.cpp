#include "core/KSShellStatusBarHost.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSLiquidDetectionManager.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSThermalController.h"
#include "backlight/VolumeControl.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenManager.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSMainWorkspace.h"

#include "foundation/Value.h"

#include <utility>

std::optional<bool> KSShellStatusBarHost::lockScreenShowsStatusBarTime() {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (lockScreen && lockScreen->isUILocked() && workspace) {
        const auto controller = lockScreen->lockScreenViewController();
        if (controller && workspace->alertManager()->activeAlert() == controller) {
            return controller->shouldShowLockStatusBarTime();
        }
    }
    return std::nullopt;
}

void KSShellStatusBarHost::lockUIForClockWithOptions(const KSUILockOptions& options) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::Clock, options);
}

std::optional<std::string> KSShellStatusBarHost::signedInUserDisplayName() {
    const auto session = KSShellServices::current().update().userSessionControllerIfExists();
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
    const auto placeholders = KSShellServices::current().homeScreen().applicationPlaceholderControllerIfExists();
    return placeholders && placeholders->isUsingNetwork();
}

bool KSShellStatusBarHost::shouldShowRoadlinkStatusBarItem() {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    return manager && manager->shouldShowRoadlinkStatusBarItem();
}

bool KSShellStatusBarHost::allowsMediaCommands() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    return !policy || policy->allowsCapability(KSPolicyAggregatorCapability::SendMediaCommand);
}

bool KSShellStatusBarHost::isOnAC() {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    return ui && ui->isOnAC();
}

bool KSShellStatusBarHost::isHeadsetDocked() {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    return ui && ui->isHeadsetDocked();
}

std::uint8_t KSShellStatusBarHost::headsetBatteryCapacity() {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    return ui ? ui->headsetBatteryCapacity() : 0;
}

bool KSShellStatusBarHost::isAssistantRunningHidden() {
    return KSAssistantController::isAssistantRunningHidden();
}

void KSShellStatusBarHost::bluetoothDeviceInitiatedVoiceControl(
    const std::optional<BluetoothDevice>& device) {
    KSShellServices::current().assistant().voiceControlController()->bluetoothDeviceInitiatedVoiceControl(device);
}

void KSShellStatusBarHost::bluetoothDeviceEndedVoiceControl(const std::optional<BluetoothDevice>& device) {
    KSShellServices::current().assistant().voiceControlController()->bluetoothDeviceEndedVoiceControl(device);
}

void KSShellStatusBarHost::activateLowPowerAlertForAccessory(const std::string& accessoryName,
                                                             std::int64_t batteryLevel) {
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
        std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>(accessoryName, batteryLevel));
}

bool KSShellStatusBarHost::isOrientationUserLocked() {
    const auto manager = KSShellServices::current().backlight().orientationLockManagerIfExists();
    return manager && manager->isUserLocked();
}

namespace {

// The thermal controller, made on first use.
std::shared_ptr<KSThermalController> thermalController() {
    return KSShellServices::current().backlight().thermalController();
}

// The volume control, made on first use.
std::shared_ptr<VolumeControl> volumeControl() { return KSShellServices::current().backlight().volumeControl(); }

} // namespace

std::int64_t KSShellStatusBarHost::thermalLevel() { return thermalController()->level(); }

bool KSShellStatusBarHost::isThermalInSunlight() { return thermalController()->isInSunlight(); }

bool KSShellStatusBarHost::showsLiquidDetectionIcon() { return KSLiquidDetectionManager::showStatusBarIcon(); }

void KSShellStatusBarHost::resetIdleTimer() {
    KSShellServices::current().backlight().backlightController()->resetIdleTimer();
}

void KSShellStatusBarHost::resetIdleTimerIfMade() {
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->resetIdleTimer();
    }
}

void KSShellStatusBarHost::resetLockScreenIdleTimer() {
    KSShellServices::current().backlight().backlightController()->resetLockScreenIdleTimer();
}

void KSShellStatusBarHost::setVolumeHUDCategoryAlwaysHidden(const std::string& category, bool hidden) {
    const auto volume = volumeControl();
    if (hidden) {
        volume->addAlwaysHiddenCategory(category);
    } else {
        volume->removeAlwaysHiddenCategory(category);
    }
}

float KSShellStatusBarHost::volumeStepUp() { return volumeControl()->volumeStepUp(); }

float KSShellStatusBarHost::volumeStepDown() { return volumeControl()->volumeStepDown(); }

void KSShellStatusBarHost::sendEUVolumeLimitAcknowledgementIfNecessary() {
    volumeControl()->sendEUVolumeLimitAcknowledgementIfNecessary();
}
