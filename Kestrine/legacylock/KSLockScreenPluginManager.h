#pragma once

#include "kestrineui/KSLockScreenPluginController.h"
#include "lock/KSLockScreenActionProvider.h"

#include "foundation/Object.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class KSLockScreenPlugin;
class KSLockScreenPluginManager;
class KSLockScreenTestPluginSettings;

// The owner of a plug-in manager: a lock-screen controller.
class KSLockScreenPluginManagerDelegate {
public:
    virtual ~KSLockScreenPluginManagerDelegate() = default;
    virtual void pluginManagerDidLoadPlugin(KSLockScreenPluginManager& manager,
                                            const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        (void)manager, (void)plugin;
    }
    virtual void pluginManagerWillUnloadPlugin(KSLockScreenPluginManager& manager,
                                               const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        (void)manager, (void)plugin;
    }
    virtual void pluginManagerActivePluginDidChange(KSLockScreenPluginManager& manager,
                                                    const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        (void)manager, (void)plugin;
    }
    virtual void pluginManagerDisplayedPluginDidUpdateAppearance(KSLockScreenPluginManager& manager,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        (void)manager, (void)plugin;
    }
    virtual void pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(KSLockScreenPluginManager& manager,
                                                                         const std::shared_ptr<KSLockScreenPlugin>& from,
                                                                         const std::shared_ptr<KSLockScreenPlugin>& to) {
        (void)manager, (void)from, (void)to;
    }
    virtual bool pluginManagerPluginHandleAction(KSLockScreenPluginManager& manager,
                                                 const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                                 const std::shared_ptr<const KSLockScreenPluginAction>& action) {
        (void)manager, (void)plugin, (void)action;
        return false;
    }
};

// Every enabled lock-screen plug-in of one lock-screen controller, by name.
// The active plug-in (highest priority) gets the events; the displayed one
// (highest priority among those not hidden) has its view on screen. Both are
// empty while the manager is disabled. The manager is its plug-ins' agent.
// Main thread only.
class KSLockScreenPluginManager : public Object,
                                  public KSLockScreenPluginAgent,
                                  public KSLockScreenActionProvider,
                                  public TKSettingsKeyObserver {
public:
    static constexpr const char* kTestPluginName = "LockScreenTestPlugin";
    static constexpr const char* kLostModePluginName = "SeekwardLockScreen";

    // A new manager, observing the relock notice and the test plug-in switches.
    static std::shared_ptr<KSLockScreenPluginManager> create();
    KSLockScreenPluginManager() = default;
    ~KSLockScreenPluginManager() override;

    std::shared_ptr<KSLockScreenPluginManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenPluginManagerDelegate>& delegate) { _delegate = delegate; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // True when a plug-in of the context's name was newly loaded.
    bool enableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context);
    // True when the named plug-in was enabled and is now removed.
    bool disableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context);
    // True when a plug-in consumed the event.
    bool handleEvent(std::int64_t event);
    // KSLockScreenActionProvider (the plug-ins' source): what the active
    // plug-in's unlock action does, or nullptr without one.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override;

    const std::shared_ptr<KSLockScreenPlugin>& activePlugin() const { return _activePlugin; }
    const std::shared_ptr<KSLockScreenPlugin>& displayedPlugin() const { return _displayedPlugin; }
    const std::map<std::string, std::shared_ptr<KSLockScreenPlugin>>& plugins() const { return _plugins; }

    // KSLockScreenPluginAgent: a plug-in, or its bundle's controller, calls back.
    void activatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) override;
    void deactivatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) override;
    void pluginControllerUpdateAppearance(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                          const std::shared_ptr<const KSLockScreenPluginAppearance>& appearance) override;
    bool pluginControllerSendAction(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                    const std::shared_ptr<const KSLockScreenPluginAction>& action) override;

    // TKSettingsKeyObserver: the test plug-in switches.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    std::string description() const override;

private:
    void _refresh();
    // The enabled plug-in that is `object` or whose controller it is.
    std::shared_ptr<KSLockScreenPlugin> _pluginOwning(const KSLockScreenPluginController* object) const;
    bool _disablePlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin,
                        const std::shared_ptr<const KSLockScreenPluginContext>& context);
    void _setTestPluginEnabled(const char* name, bool enabled);

    std::map<std::string, std::shared_ptr<KSLockScreenPlugin>> _plugins;
    std::shared_ptr<KSLockScreenPlugin> _activePlugin;
    std::shared_ptr<KSLockScreenPlugin> _displayedPlugin;
    std::weak_ptr<KSLockScreenPluginManagerDelegate> _delegate;
    std::shared_ptr<KSLockScreenTestPluginSettings> _testSettings;
    std::shared_ptr<Object> _relockToken;
    bool _enabled = false;
};
