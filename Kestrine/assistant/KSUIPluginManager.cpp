#include "assistant/KSUIPluginManager.h"

#include "assistant/KSUIPluginHost.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWPluginBundle.h"
#include "sillwork/SWPluginManager.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr double kDimIntervalEpsilon = 1.1920928955078125e-07;

std::shared_ptr<KSUIPluginHost> hostOf(const KSUIPluginController& plugin) {
    return std::dynamic_pointer_cast<KSUIPluginHost>(plugin.host());
}

} // namespace

std::shared_ptr<KSUIPluginManager> KSUIPluginManager::create() {
    return std::make_shared<KSUIPluginManager>();
}

std::shared_ptr<KSUIPluginManager> KSAssistantServices::uiPluginManager() {
    return _made(_uiPluginManager, &KSUIPluginManager::create);
}

std::shared_ptr<KSUIPluginController>
KSUIPluginManager::loadUIPluginNamedWithHost(const std::string& name,
                                             const std::shared_ptr<KSUIPluginHost>& host) {
    KS_ASSERT_MAIN_THREAD();
    constexpr const char* method = "-[KSUIPluginManager loadUIPluginNamed:withHost:]";
    if (!host) {
        KSLogCommon().error("%s shell plug-ins require a host", method);
        return nullptr;
    }
    if (const auto loaded = _uiPlugins.find(name); loaded != _uiPlugins.end()) {
        KSLogCommon().error("%s plugin named \"%@\" is already loaded. Ignoring.", method, name);
        return loaded->second.controller;
    }
    const auto bundle = SWPluginManager::mainManager()->pluginBundleForNameType(name, kPluginType);
    std::shared_ptr<KSUIPluginController> controller;
    if (bundle) {
        bundle->loadPlugin([&controller](const std::shared_ptr<const SWPluginClass>& principalClass) {
            controller = std::dynamic_pointer_cast<KSUIPluginController>(principalClass->newInstance());
        });
    }
    if (!controller) {
        return nullptr;
    }
    _uiPlugins[name] = LoadedPlugin{controller, bundle};
    host->_pluginDidLoad(controller);
    return controller;
}

bool KSUIPluginManager::unloadUIPluginForHost(const std::shared_ptr<KSUIPluginController>& plugin,
                                              const std::shared_ptr<KSUIPluginHost>& host) {
    KS_ASSERT_MAIN_THREAD();
    if (!plugin) {
        return false;
    }
    for (auto entry = _uiPlugins.begin(); entry != _uiPlugins.end(); ++entry) {
        const auto& [name, loaded] = *entry;
        if (loaded.controller != plugin || !loaded.bundle || !loaded.bundle->isLoaded() ||
            std::filesystem::path(loaded.bundle->path()).filename().string() != name) {
            continue;
        }
        const auto bundle = loaded.bundle;
        if (host) {
            host->pluginWillUnload(plugin);
        }
        _uiPlugins.erase(entry);
        if (bundle->unload()) {
            KSLogCommon().info("unloaded bundle: %{public}@", bundle->description());
            return true;
        }
        KSLogCommon().info("failed to unload bundle: %{public}@", bundle->description());
        return false;
    }
    return false;
}

std::vector<std::shared_ptr<KSUIPluginController>> KSUIPluginManager::loadedUIPlugins() const {
    std::vector<std::shared_ptr<KSUIPluginController>> plugins;
    for (const auto& [name, loaded] : _uiPlugins) {
        plugins.push_back(loaded.controller);
    }
    return plugins;
}

std::vector<std::shared_ptr<KSUIPluginHost>>
KSUIPluginManager::_loadedUIPluginHostsVisible(bool visibleOnly) const {
    std::vector<std::shared_ptr<KSUIPluginHost>> hosts;
    for (const auto& [name, loaded] : _uiPlugins) {
        if (visibleOnly && !loaded.controller->isVisible()) {
            continue;
        }
        if (auto host = hostOf(*loaded.controller)) {
            hosts.push_back(std::move(host));
        }
    }
    return hosts;
}

bool KSUIPluginManager::_routeButton(KSUIPluginEventSource source,
                                     bool (KSUIPluginHost::*handled)(KSUIPluginEventSource),
                                     const char* format) {
    KS_ASSERT_MAIN_THREAD();
    for (const auto& host : loadedUIPluginHosts()) {
        if (((*host).*handled)(source)) {
            KSLogCommon().info(format, host->description(), source);
            return true;
        }
    }
    return false;
}

bool KSUIPluginManager::handleButtonDownEventFromSource(KSUIPluginEventSource source) {
    return _routeButton(source, &KSUIPluginHost::pluginHandledButtonDownEventFromSource,
                        "%@ handled button down event from source %d");
}

bool KSUIPluginManager::handleButtonUpEventFromSource(KSUIPluginEventSource source) {
    return _routeButton(source, &KSUIPluginHost::pluginHandledButtonUpEventFromSource,
                        "%@ handled button up event from source %d");
}

bool KSUIPluginManager::handleButtonTapFromSource(KSUIPluginEventSource source) {
    return _routeButton(source, &KSUIPluginHost::pluginHandledButtonTapEventFromSource,
                        "%@ handled button single tap from source %d");
}

std::shared_ptr<KSUIPluginHost> KSUIPluginManager::hostPendingActivation() const {
    std::lock_guard lock(_pendingMutex);
    return _hostPendingActivation.lock();
}

bool KSUIPluginManager::wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                                KSUIPluginEventSource source,
                                                                double* interval) {
    KS_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(_pendingMutex);
        _hostPendingActivation.reset();
    }
    for (const auto& host : loadedUIPluginHosts()) {
        if (host->pluginWantsActivationEventEventSourceInterval(event, source, interval)) {
            std::lock_guard lock(_pendingMutex);
            _hostPendingActivation = host;
            return true;
        }
    }
    return false;
}

void KSUIPluginManager::prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                          KSUIPluginEventSource source,
                                                                          double interval) {
    if (const auto host = hostPendingActivation()) {
        host->preparePluginForActivationEventEventSourceAfterInterval(event, source, interval);
    }
}

void KSUIPluginManager::cancelPendingActivationEvent(KSUIPluginActivationEvent event) {
    const auto host = hostPendingActivation();
    {
        std::lock_guard lock(_pendingMutex);
        _hostPendingActivation.reset();
    }
    if (host) {
        host->cancelPendingPluginActivationEvent(event);
    }
}

bool KSUIPluginManager::handleActivationEventEventSourceWithContext(
    KSUIPluginActivationEvent event, KSUIPluginEventSource source,
    const KSUIPluginController::Context& context) {
    KS_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(_pendingMutex);
        _hostPendingActivation.reset();
    }
    for (const auto& host : loadedUIPluginHosts()) {
        if (host->activatePluginForEventEventSourceContext(event, source, context)) {
            KSLogCommon().info("%@ handled activation event: %{public}@", host->description(),
                               KSUIPluginStringForActivationEvent(event));
            return true;
        }
    }
    return false;
}

bool KSUIPluginManager::overrideInterfaceOrientation(TKInterfaceOrientation* orientation) const {
    KS_ASSERT(orientation != nullptr, "orientation must not be null");
    for (const auto& host : loadedUIPluginHosts()) {
        TKInterfaceOrientation wanted = TKInterfaceOrientation::Unknown;
        if (!host->pluginWantsInterfaceOrientation(&wanted)) {
            continue;
        }
        const auto value = static_cast<int>(wanted);
        if (value >= 1 && value <= 4) {
            *orientation = wanted;
            return true;
        }
    }
    return false;
}

bool KSUIPluginManager::suppressingNotifications() const {
    for (const auto& host : _loadedUIPluginHostsVisible(true)) {
        if (host->pluginSuppressesNotifications()) {
            return true;
        }
    }
    return false;
}

bool KSUIPluginManager::overrideScreenDimInterval(double* dimInterval) const {
    KS_ASSERT(dimInterval != nullptr, "dimInterval must not be null");
    double interval = KSBacklightController::kDefaultLockScreenDimIntervalWhenNotificationsPresent;
    bool wanted = false;
    for (const auto& host : loadedUIPluginHosts()) {
        double hostInterval = 0;
        if (!host->pluginWantsScreenDimInterval(&hostInterval)) {
            continue;
        }
        if (std::fabs(hostInterval + 1) <= kDimIntervalEpsilon) {
            *dimInterval = -1;
            return true;
        }
        wanted = true;
        interval = std::max(interval, hostInterval);
    }
    if (wanted) {
        *dimInterval = interval;
    }
    return wanted;
}
