#include "legacylock/KSLockScreenPlugin.h"

#include "legacylock/KSCallLockScreenPlugin.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWPluginBundle.h"
#include "sillwork/SWPluginManager.h"
#include "toolkit/TKViewController.h"
#include "welkin/WKProcess.h"

#include <algorithm>
#include <filesystem>

bool KSLockScreenPlugin::isValidPluginName(std::string_view name) {
    if (!SWPluginBundle::isSinglePathComponent(name))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

std::shared_ptr<SWPluginBundle> KSLockScreenPlugin::_pluginBundleForPluginWithName(const std::string& name) {
    if (!isValidPluginName(name)) {
        KSLogCommon().error("[KSLockScreenPlugin] Refusing plugin name \"%@\"", name);
        return nullptr;
    }
    const auto manager = SWPluginManager::mainManager();
    auto bundle = manager->pluginBundleForNameType(name, kBundleType);
    if (!bundle)
        return nullptr;
    // Lock-screen plug-ins run inside the shell with its rights: only the
    // shell's own folder may supply them.
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(manager->shellPluginFolder(), error);
    const auto parent = std::filesystem::weakly_canonical(std::filesystem::path(bundle->path()).parent_path(), error);
    if (manager->shellPluginFolder().empty() || error || folder != parent) {
        KSLogCommon().error("[KSLockScreenPlugin] Refusing plugin bundle outside the shell's plugin folder: %@",
                            bundle->path());
        return nullptr;
    }
    return bundle;
}

std::shared_ptr<KSLockScreenPlugin>
KSLockScreenPlugin::pluginWithName(const std::string& name,
                                   const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    const auto bundle = _pluginBundleForPluginWithName(name);
    if (!bundle || !bundle->loadPlugin()) {
        KSLogCommon().error("[KSLockScreenPlugin] No plugin bundle found named \"%@\"", name);
        return nullptr;
    }
    std::shared_ptr<KSLockScreenPlugin> plugin;
    if (name == kCallPluginName)
        plugin = std::make_shared<KSCallLockScreenPlugin>();
    else
        plugin = std::make_shared<KSLockScreenPlugin>();
    if (!plugin->initWithBundleActivationContext(bundle, context))
        return nullptr;
    return plugin;
}

bool KSLockScreenPlugin::initWithBundleActivationContext(
    const std::shared_ptr<SWPluginBundle>& bundle, const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    _bundle = bundle;
    _bundleName = bundle ? bundle->name() : std::string();
    _process = context ? std::dynamic_pointer_cast<WKProcess>(context->process()) : nullptr;
    const bool loaded = bundle && bundle->loadPlugin([this](const std::shared_ptr<const SWPluginClass>& principalClass) {
        const auto instance = principalClass->newInstance();
        if (const auto bundleController = std::dynamic_pointer_cast<KSLockScreenBundleController>(instance)) {
            _controller = bundleController->rootViewController();
        } else if (auto controller = std::dynamic_pointer_cast<KSLockScreenPluginController>(instance)) {
            _controller = std::move(controller);
        } else {
            KSLogCommon().error("[KSLockScreenPlugin] Principal class does not conform to expected protocol: %@",
                                principalClass->name());
            return;
        }
        if (!_controller)
            return;
        if (const auto viewController = _controller->pluginViewController())
            viewController->view();
        _controller->setPluginAgent(std::static_pointer_cast<KSLockScreenPluginAgent>(_self()));
    });
    if (loaded && _controller) {
        if (_process)
            _process->addObserver(std::static_pointer_cast<WKProcessObserver>(_self()));
        return true;
    }
    _controller = nullptr;
    KSLogCommon().error("[KSLockScreenPlugin] No root view controller was returned from %@",
                        bundle ? bundle->description() : std::string("(null)"));
    return false;
}

KSLockScreenPlugin::~KSLockScreenPlugin() {
    _stopObservingProcess();
    if (_controller)
        _controller->setPluginAgent(nullptr);
}

void KSLockScreenPlugin::_stopObservingProcess() {
    if (_process)
        _process->removeObserver(this);
}

std::int64_t KSLockScreenPlugin::pluginPriority() const { return _controller ? _controller->pluginPriority() : 0; }

std::shared_ptr<TKViewController> KSLockScreenPlugin::pluginViewController() const {
    return _controller ? _controller->pluginViewController() : nullptr;
}

std::shared_ptr<const KSLockScreenPluginAction> KSLockScreenPlugin::pluginUnlockAction() const {
    return _controller ? _controller->pluginUnlockAction() : nullptr;
}

bool KSLockScreenPlugin::pluginHandleEvent(std::int64_t event) {
    return _controller && _controller->pluginHandleEvent(event);
}

namespace {

// The controller never sees the animation that runs beside its view.
std::shared_ptr<const KSLockScreenPluginContext>
withoutAuxiliaryAnimation(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    if (!context)
        return nullptr;
    auto copy = context->copy();
    copy->setAuxiliaryAnimation(nullptr);
    return copy;
}

} // namespace

void KSLockScreenPlugin::pluginWillActivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    if (!_controller)
        return;
    _controller->pluginWillActivateWithContext(withoutAuxiliaryAnimation(context));
    const auto appearance = _controller->pluginAppearance();
    _keepAppearance(appearance.get());
}

void KSLockScreenPlugin::pluginDidDeactivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    if (_controller)
        _controller->pluginDidDeactivateWithContext(withoutAuxiliaryAnimation(context));
}

void KSLockScreenPlugin::_keepAppearance(const KSLockScreenPluginAppearance* appearance) {
    _appearance = std::make_shared<KSLockScreenPluginAppearanceContext>(appearance);
}

std::optional<KSLockScreenPluginElementOverride> KSLockScreenPlugin::overrideForElement(std::int64_t element) const {
    for (const auto& override : _appearance->elementOverrides()) {
        if (override.element == element)
            return override;
    }
    return std::nullopt;
}

bool KSLockScreenPlugin::isElementHidden(std::int64_t element) const {
    const auto override = overrideForElement(element);
    return override && override->isHidden;
}

bool KSLockScreenPlugin::isCapabilityRestricted(std::uint64_t capabilities) const {
    return (_appearance->restrictedCapabilities() & capabilities) == capabilities;
}

void KSLockScreenPlugin::addLifecycleObserver(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer) {
    if (observer && std::find(_lifecycleObservers.begin(), _lifecycleObservers.end(), observer) == _lifecycleObservers.end())
        _lifecycleObservers.push_back(observer);
}

void KSLockScreenPlugin::removeLifecycleObserver(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer) {
    std::erase(_lifecycleObservers, observer);
}

void KSLockScreenPlugin::enumerateLifecycleObserversUsingBlock(
    const std::function<void(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>&)>& block) const {
    const auto observers = _lifecycleObservers;
    for (const auto& observer : observers)
        block(observer);
}

void KSLockScreenPlugin::activatePluginController(const std::shared_ptr<KSLockScreenPluginController>&) {
    if (const auto agent = pluginAgent())
        agent->activatePluginController(_self());
}

void KSLockScreenPlugin::deactivatePluginController(const std::shared_ptr<KSLockScreenPluginController>&) {
    if (const auto agent = pluginAgent())
        agent->deactivatePluginController(_self());
}

void KSLockScreenPlugin::pluginControllerUpdateAppearance(
    const std::shared_ptr<KSLockScreenPluginController>&,
    const std::shared_ptr<const KSLockScreenPluginAppearance>& appearance) {
    _keepAppearance(appearance.get());
    const auto self = _self();
    if (const auto agent = pluginAgent())
        agent->pluginControllerUpdateAppearance(self, _appearance);
    if (const auto delegate = this->delegate())
        delegate->pluginAppearanceDidChange(self);
}

bool KSLockScreenPlugin::pluginControllerSendAction(const std::shared_ptr<KSLockScreenPluginController>&,
                                                    const std::shared_ptr<const KSLockScreenPluginAction>& action) {
    const auto agent = pluginAgent();
    return agent && agent->pluginControllerSendAction(_self(), action);
}

void KSLockScreenPlugin::processDidExit(const std::shared_ptr<WKProcess>&) {
    _stopObservingProcess();
    std::weak_ptr<KSLockScreenPlugin> weakSelf = _self();
    DispatchQueue::main()->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->_process = nullptr;
        if (const auto agent = self->pluginAgent())
            agent->deactivatePluginController(self);
    });
}

std::string KSLockScreenPlugin::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleName, "name");
    builder.appendStringWithName(_bundle && _bundle->identifier() ? *_bundle->identifier() : std::string("(null)"), "identifier");
    const auto principal = _bundle ? _bundle->principalClass() : nullptr;
    builder.appendStringWithName(principal ? principal->name() : std::string("(null)"), "principalClass");
    return builder.build();
}
