#pragma once

#include "base/KSServiceGroup.h"

class KSDefaultIconModelStore;
class KSHomeScreenWallpaperSource;
class KSIconImageFormatMetrics;
class KSIconWallpaperBackgroundProvider;
class KSModelsHost;

// The icon models' services and hosts (icons/), reached through KSShellServices::current().icons():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSIconServices : public KSServiceGroup {
public:
    KSIconServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSDefaultIconModelStore> defaultIconModelStore();
    std::shared_ptr<KSDefaultIconModelStore> defaultIconModelStoreIfExists() const {
        return _existing(_defaultIconModelStore);
    }
    std::shared_ptr<KSIconImageFormatMetrics> iconImageFormatMetrics();
    std::shared_ptr<KSIconImageFormatMetrics> iconImageFormatMetricsIfExists() const {
        return _existing(_iconImageFormatMetrics);
    }
    std::shared_ptr<KSIconWallpaperBackgroundProvider> iconWallpaperBackgroundProvider();
    std::shared_ptr<KSIconWallpaperBackgroundProvider> iconWallpaperBackgroundProviderIfExists() const {
        return _existing(_iconWallpaperBackgroundProvider);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSHomeScreenWallpaperSource>& homeScreenWallpaperSource() const {
        return _homeScreenWallpaperSource;
    }
    void setHomeScreenWallpaperSource(std::shared_ptr<KSHomeScreenWallpaperSource> value) {
        _homeScreenWallpaperSource = std::move(value);
    }
    const std::shared_ptr<KSModelsHost>& modelsHost() const { return _modelsHost; }
    void setModelsHost(std::shared_ptr<KSModelsHost> value) { _modelsHost = std::move(value); }

private:
    std::shared_ptr<KSDefaultIconModelStore> _defaultIconModelStore;
    std::shared_ptr<KSIconImageFormatMetrics> _iconImageFormatMetrics;
    std::shared_ptr<KSIconWallpaperBackgroundProvider> _iconWallpaperBackgroundProvider;
    std::shared_ptr<KSHomeScreenWallpaperSource> _homeScreenWallpaperSource;
    std::shared_ptr<KSModelsHost> _modelsHost;
};
