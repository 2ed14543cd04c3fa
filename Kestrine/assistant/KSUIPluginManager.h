#pragma once

#include "kestrineuiservices/KSUIPluginController.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KSUIPluginHost;
class SWPluginBundle;

// Loads full-screen UI plug-ins ("uibundle" bundles) for their hosts, keeps
// them by name, and routes to their hosts the home-button presses, the
// activation events, and the orientation, screen-dim and notification
// overrides. Hosts are asked in the order of the plug-ins' names. A registry
// singleton; main thread, except that it may be made on any thread.
class KSUIPluginManager final : public Object {
public:
    static constexpr const char* kPluginType = "uibundle";

    static std::shared_ptr<KSUIPluginManager> create();

    KSUIPluginManager() = default;

    // The plug-in of that bundle name ("Assistant.uibundle") for `host`, which
    // hears _pluginDidLoad; nullptr (logged) without a host or when loading fails.
    // A name already loaded answers the loaded plug-in and tells no one.
    std::shared_ptr<KSUIPluginController>
    loadUIPluginNamedWithHost(const std::string& name, const std::shared_ptr<KSUIPluginHost>& host);
    bool unloadUIPluginForHost(const std::shared_ptr<KSUIPluginController>& plugin,
                               const std::shared_ptr<KSUIPluginHost>& host);

    std::vector<std::shared_ptr<KSUIPluginController>> loadedUIPlugins() const;
    std::vector<std::shared_ptr<KSUIPluginHost>> loadedUIPluginHosts() const {
        return _loadedUIPluginHostsVisible(false);
    }

    // The first host whose plug-in takes the press answers true.
    bool handleButtonDownEventFromSource(KSUIPluginEventSource source);
    bool handleButtonUpEventFromSource(KSUIPluginEventSource source);
    bool handleButtonTapFromSource(KSUIPluginEventSource source);

    // The first host that wants the event becomes the pending host and may
    // write the interval it wants.
    bool wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                 KSUIPluginEventSource source, double* interval);
    void prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                           KSUIPluginEventSource source, double interval);
    void cancelPendingActivationEvent(KSUIPluginActivationEvent event);
    // Offers the event to each host until one brings its plug-in up.
    bool handleActivationEventEventSourceWithContext(KSUIPluginActivationEvent event,
                                                     KSUIPluginEventSource source,
                                                     const KSUIPluginController::Context& context);
    std::shared_ptr<KSUIPluginHost> hostPendingActivation() const;

    // `orientation` must be given; written when a host decides.
    bool overrideInterfaceOrientation(TKInterfaceOrientation* orientation) const;
    // Whether a host of a visible plug-in holds notifications back.
    bool suppressingNotifications() const;
    // `dimInterval` must be given; written when a host wants an interval:
    // -1 when one never wants the screen to dim, else the largest wish, and
    // never below the lock screen's own interval.
    bool overrideScreenDimInterval(double* dimInterval) const;

private:
    struct LoadedPlugin {
        std::shared_ptr<KSUIPluginController> controller;
        std::shared_ptr<SWPluginBundle> bundle;
    };

    bool _routeButton(KSUIPluginEventSource source, bool (KSUIPluginHost::*handled)(KSUIPluginEventSource),
                      const char* format);

    std::map<std::string, LoadedPlugin> _uiPlugins;
    mutable std::mutex _pendingMutex;
    std::weak_ptr<KSUIPluginHost> _hostPendingActivation;

    std::vector<std::shared_ptr<KSUIPluginHost>> _loadedUIPluginHostsVisible(bool visibleOnly) const;
};
