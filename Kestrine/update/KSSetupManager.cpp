#include "update/KSSetupManager.h"

#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "welkin/WKHostedDevice.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

bool isSetupApplicationInstalled() {
    return WKHostedDevice::current()->applications()->applicationWithBundleIdentifier(
               std::string(KSSetupManager::kSetupApplicationBundleIdentifier)) != nullptr;
}

} // namespace

std::shared_ptr<KSSetupManager> KSSetupManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSetupManager>::get([] {
        KSTracePoint(730083400);
        auto manager = std::make_shared<KSSetupManager>();
        KSTracePoint(730083404);
        return manager;
    });
}

std::shared_ptr<KSSetupManager> KSSetupManager::sharedInstanceIfExists() {
    return SharedInstance<KSSetupManager>::ifExists();
}

KSSetupManager::KSSetupManager()
    : _fromOTASoftwareUpdate(KSDefaults::localDefaults()->bootDefaults()->fromOTASoftwareUpdate()) {}

bool KSSetupManager::isInSetupMode() const {
    return _inSetupMode;
}

bool KSSetupManager::updateInSetupMode() {
    KS_ASSERT_MAIN_THREAD();
    _setInSetupMode(isSetupApplicationInstalled() &&
                    !KSDefaults::externalDefaults()->setupDefaults()->isDeviceSetup());
    return isInSetupMode();
}

bool KSSetupManager::fromOTASoftwareUpdate() const {
    return _fromOTASoftwareUpdate;
}

void KSSetupManager::showSetupLogoForSetupLaunch() {
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidShowSetupLogoNotification));
}

void KSSetupManager::_setInSetupMode(bool inSetupMode) {
    if (inSetupMode == _inSetupMode) {
        return;
    }
    _inSetupMode = inSetupMode;
    if (!inSetupMode) {
        _clearFromOTASoftwareUpdate();
    }
    NotificationCenter::defaultCenter()->post(std::string(KSInGreetelModeDidChangeNotification));
}

void KSSetupManager::_clearFromOTASoftwareUpdate() {
    _fromOTASoftwareUpdate = false;
    KSDefaults::localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(false);
}
