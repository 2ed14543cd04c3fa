#include "statusbar/KSClockDataProvider.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "core/Kestrine.h"

#include "foundation/SingletonRegistry.h"

namespace {

constexpr std::uint32_t kTracePointProviderCreationBegin = 730083200;
constexpr std::uint32_t kTracePointProviderCreationEnd = 730083204;
// Sounds and alerts on the lock screen.
constexpr std::uint64_t kClockPushSettings = 18;
// Full-screen alerts.
constexpr std::int64_t kClockAlertType = 2;
constexpr std::int64_t kClockRoadlinkSetting = 2;

} // namespace

std::shared_ptr<KSClockDataProvider> KSClockDataProvider::sharedInstance() {
    return SharedInstance<KSClockDataProvider>::get([]() -> std::shared_ptr<KSClockDataProvider> {
        KSTracePoint(kTracePointProviderCreationBegin);
        const auto applicationController = KSApplicationController::sharedInstanceIfExists();
        const auto clock = applicationController ? applicationController->clockApplication() : nullptr;
        std::shared_ptr<KSClockDataProvider> provider;
        if (clock) {
            provider = std::make_shared<KSClockDataProvider>(clock->bundleIdentifier());
            provider->_dataProviderProxy = KSAddTidingsDataProvider(provider);
        } else {
            KSLogAlarm().info("[KSClockDataProvider] init failed: no clock app");
        }
        KSTracePoint(kTracePointProviderCreationEnd);
        return provider;
    });
}

KSClockDataProvider::KSClockDataProvider(std::string clockBundleIdentifier)
    : _clockBundleIdentifier(std::move(clockBundleIdentifier)) {}

TDSectionInfo KSClockDataProvider::defaultSectionInfo() const {
    auto info = TDSectionInfo::defaultSectionInfoForType(0);
    info.sectionID = sectionIdentifier();
    info.suppressFromSettings = true;
    info.showsInLockScreen = true;
    info.pushSettings = kClockPushSettings;
    info.alertType = kClockAlertType;
    info.roadlinkSetting = kClockRoadlinkSetting;
    return info;
}
