#include "legacylock/KSLockScreenPluginManager.h"

#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginNotifications.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "settings/KSLockScreenTestPluginSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <limits>

namespace {

constexpr std::string_view kRelockedNotification = "KSLockScreenUIRelockedNotification";

void removeLoadedView(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    const auto viewController = plugin ? plugin->viewController() : nullptr;
    if (viewController && viewController->isViewLoaded())
        viewController->viewIfLoaded()->removeFromSuperview();
}

} // namespace

std::shared_ptr<KSLockScreenPluginManager> KSLockScreenPluginManager::create() {
    auto manager = std::make_shared<KSLockScreenPluginManager>();
    std::weak_ptr<KSLockScreenPluginManager> weakManager = manager;
    manager->_relockToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(kRelockedNotification), nullptr, nullptr, [weakManager](const Notification&) {
            const auto self = weakManager.lock();
            if (self && self->_enabled)
                self->handleEvent(KSLockScreenPlugin::kEventRelocked);
        });
    if (const auto prototypes = KSShellServices::current().settings().prototypeControllerIfExists()) {
        if (const auto& root = prototypes->rootSettings()) {
            manager->_testSettings = root->lockScreenTestPluginSettings();
            if (manager->_testSettings)
                manager->_testSettings->addKeyObserverIfPrototyping(manager);
        }
    }
    return manager;
}

KSLockScreenPluginManager::~KSLockScreenPluginManager() {
    for (const auto& [name, plugin] : _plugins)
        removeLoadedView(plugin);
    if (_testSettings)
        _testSettings->removeKeyObserver(this);
    if (_relockToken)
        NotificationCenter::defaultCenter()->removeObserver(_relockToken);
}

void KSLockScreenPluginManager::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    _refresh();
}

void KSLockScreenPluginManager::_refresh() {
    std::shared_ptr<KSLockScreenPlugin> active;
    std::shared_ptr<KSLockScreenPlugin> displayed;
    if (_enabled) {
        auto bestActive = std::numeric_limits<std::int64_t>::min();
        auto bestDisplayed = bestActive;
        for (const auto& [name, plugin] : _plugins) {
            const auto priority = plugin->pluginPriority();
            if (priority >= bestActive) {
                active = plugin;
                bestActive = priority;
            }
            if (!plugin->appearance()->isHidden() && priority >= bestDisplayed) {
                displayed = plugin;
                bestDisplayed = priority;
            }
        }
    }
    const bool activeChanged = active != _activePlugin;
    const bool displayedChanged = displayed != _displayedPlugin;
    const auto previousDisplayed = _displayedPlugin;
    _activePlugin = active;
    if (displayedChanged) {
        _displayedPlugin = displayed;
        removeLoadedView(previousDisplayed);
    }
    const auto delegate = this->delegate();
    if (!delegate)
        return;
    if (activeChanged)
        delegate->pluginManagerActivePluginDidChange(*this, active);
    if (displayedChanged)
        delegate->pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(*this, previousDisplayed, displayed);
}

bool KSLockScreenPluginManager::enableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    KS_CONDITION_ASSERT(context != nullptr);
    if (_plugins.contains(context->name()))
        return false;
    const auto plugin = KSLockScreenPlugin::pluginWithName(context->name(), context);
    if (!plugin)
        return false;
    _plugins[context->name()] = plugin;
    plugin->pluginWillActivateWithContext(context);
    plugin->setPluginAgent(std::static_pointer_cast<KSLockScreenPluginAgent>(sharedFromThis<KSLockScreenPluginManager>()));
    if (context->observer())
        plugin->addLifecycleObserver(context->observer());
    plugin->setAuxiliaryActivationAnimationBlock(context->auxiliaryAnimation());
    if (const auto delegate = this->delegate())
        delegate->pluginManagerDidLoadPlugin(*this, plugin);
    _refresh();
    return true;
}

bool KSLockScreenPluginManager::disableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    if (context && context->name().empty())
        return false;
    KS_CONDITION_ASSERT(context != nullptr);
    const auto found = _plugins.find(context->name());
    return found != _plugins.end() && _disablePlugin(found->second, context);
}

bool KSLockScreenPluginManager::_disablePlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                               const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    const auto found = plugin ? _plugins.find(plugin->name()) : _plugins.end();
    if (found == _plugins.end() || found->second != plugin)
        return false;
    const auto kept = plugin;
    _plugins.erase(found);
    kept->setAuxiliaryDeactivationAnimationBlock(context->auxiliaryAnimation());
    _refresh();
    NotificationCenter::defaultCenter()->post(std::string(KSLockScreenPluginWasDisabledNotification), kept);
    if (const auto delegate = this->delegate())
        delegate->pluginManagerWillUnloadPlugin(*this, kept);
    kept->setOverlay(nullptr);
    kept->setPluginAgent(nullptr);
    kept->pluginDidDeactivateWithContext(context);
    return true;
}

std::shared_ptr<KSLockScreenActionContext> KSLockScreenPluginManager::lockScreenActionContext() const {
    return KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForPlugin(
        activePlugin());
}

bool KSLockScreenPluginManager::handleEvent(std::int64_t event) {
    if (!_enabled) {
        KSLogCommon().error("[KSLockScreenPluginManager] Ignoring event %d because plugins are disabled.", event);
        return false;
    }
    if (_activePlugin && _activePlugin->pluginHandleEvent(event))
        return true;
    if (_displayedPlugin == _activePlugin)
        return false;
    return _displayedPlugin && _displayedPlugin->pluginHandleEvent(event);
}

std::shared_ptr<KSLockScreenPlugin>
KSLockScreenPluginManager::_pluginOwning(const KSLockScreenPluginController* object) const {
    for (const auto& [name, plugin] : _plugins) {
        if (static_cast<const KSLockScreenPluginController*>(plugin.get()) == object || plugin->controller().get() == object)
            return plugin;
    }
    return nullptr;
}

void KSLockScreenPluginManager::activatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) {
    if (_pluginOwning(controller.get()))
        _refresh();
}

void KSLockScreenPluginManager::deactivatePluginController(
    const std::shared_ptr<KSLockScreenPluginController>& controller) {
    if (const auto plugin = _pluginOwning(controller.get()))
        _disablePlugin(plugin, KSLockScreenPluginContext::contextWithName(plugin->name()));
}

void KSLockScreenPluginManager::pluginControllerUpdateAppearance(
    const std::shared_ptr<KSLockScreenPluginController>& controller, const std::shared_ptr<const KSLockScreenPluginAppearance>&) {
    _refresh();
    const auto plugin = _pluginOwning(controller.get());
    if (plugin && plugin == _displayedPlugin) {
        if (const auto delegate = this->delegate())
            delegate->pluginManagerDisplayedPluginDidUpdateAppearance(*this, plugin);
    }
}

bool KSLockScreenPluginManager::pluginControllerSendAction(
    const std::shared_ptr<KSLockScreenPluginController>& controller,
    const std::shared_ptr<const KSLockScreenPluginAction>& action) {
    const auto plugin = action ? _pluginOwning(controller.get()) : nullptr;
    const auto delegate = this->delegate();
    return plugin && delegate && delegate->pluginManagerPluginHandleAction(*this, plugin, action);
}

void KSLockScreenPluginManager::_setTestPluginEnabled(const char* name, bool enabled) {
    const auto context = KSLockScreenPluginContext::contextWithName(name);
    if (enabled)
        enableLockScreenPluginWithContext(context);
    else
        disableLockScreenPluginWithContext(context);
}

void KSLockScreenPluginManager::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&, const std::string&) {
    if (!_testSettings)
        return;
    _setTestPluginEnabled(kTestPluginName, _testSettings->enablePlugin());
    _setTestPluginEnabled(kLostModePluginName, _testSettings->enableLostModePlugin());
}

std::string KSLockScreenPluginManager::description() const {
    SWDescriptionBuilder builder(this);
    const auto delegate = this->delegate();
    if (const auto* object = dynamic_cast<const Object*>(delegate.get()))
        builder.appendStringWithName(object->className(), "delegateClass");
    builder.appendObjectWithNameSkipIfNil(_activePlugin.get(), "activePlugin", true);
    builder.appendObjectWithNameSkipIfNil(_displayedPlugin.get(), "displayedPlugin", true);
    for (const auto& [name, plugin] : _plugins)
        builder.appendObjectWithName(plugin.get(), name);
    return builder.build();
}
