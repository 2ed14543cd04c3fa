/*
 * Registers a section for the settings application with the bulletin server and describes its
 * defaults. Creation runs between two trace points, and the proxy returned by the registration is
 * kept in the provider.
 */
#include "notifications/KSSettingsDataProvider.h"

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "workspace/KSPresentationHost.h"

#include "foundation/SingletonRegistry.h"

namespace {

constexpr std::uint32_t kTracePointProviderCreationBegin = 730083392;
constexpr std::uint32_t kTracePointProviderCreationEnd = 730083396;
// Banners and sounds.
constexpr std::uint64_t kSettingsPushSettings = 9;

} // namespace

std::shared_ptr<KSSettingsDataProvider> KSSettingsDataProvider::create() {
    KSTracePoint(kTracePointProviderCreationBegin);
    auto provider = std::make_shared<KSSettingsDataProvider>();
    const auto& presentation = KSShellServices::current().workspace().presentationHost();
    // Registration takes a shared pointer to the provider, so it happens after construction.
    // Without a presentation host the provider is still returned, with a null proxy, and nothing
    // here tries again later.
    provider->_dataProviderProxy = presentation ? presentation->addTidingsDataProvider(provider) : nullptr;
    KSTracePoint(kTracePointProviderCreationEnd);
    return provider;
}

std::shared_ptr<KSSettingsDataProvider> KSNotificationServices::settingsDataProvider() {
    // The stored pointer and the factory are handed over together, so that create() and its
    // registration are not repeated for each caller.
    return _made(_settingsDataProvider, &KSSettingsDataProvider::create);
}

std::string KSSettingsDataProvider::sectionIdentifier() const {
    return std::string(KSApplicationController::kSettingsApplicationBundleIdentifier);
}

TDSectionInfo KSSettingsDataProvider::defaultSectionInfo() const {
    auto info = TDSectionInfo::defaultSectionInfoForType(0);
    // Taken from sectionIdentifier() so that the defaults and the provider name the same section.
    // Fields not set here keep the defaults for type 0.
    info.sectionID = sectionIdentifier();
    info.suppressFromSettings = true;
    info.pushSettings = kSettingsPushSettings;
    return info;
}
