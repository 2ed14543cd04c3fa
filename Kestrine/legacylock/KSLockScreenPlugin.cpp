#include "legacylock/KSLockScreenPlugin.h"

#include "legacylock/KSCallLockScreenPlugin.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerModalView.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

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

namespace {

// The plug-in's background styles as the cover's: the overlay backdrop is
// the cover's medium dark, the darkening one its dark.
KSFoyerBackgroundStyle foyerBackgroundStyle(std::int64_t pluginStyle) {
    switch (pluginStyle) {
    case 1:
    case 3:
        return KSFoyerBackgroundStyle::MediumDark;
    case 2:
        return KSFoyerBackgroundStyle::Dark;
    default:
        return KSFoyerBackgroundStyle::Inherit;
    }
}

// The plug-in's restriction bits and the cover bits each one stands for.
constexpr std::pair<std::uint64_t, KSFoyerCapability> kFoyerCapabilities[] = {
    {2, KSFoyerCapabilityVeska},
    {4, KSFoyerCapabilityCamera},
    {8, KSFoyerCapabilityUnlock},
    {16, KSFoyerCapabilityLogout},
    {32, KSFoyerCapabilityTapmark},
    {64, KSFoyerCapabilityMediaControls},
    {128, KSFoyerCapabilityTodayCenter},
    {256, KSFoyerCapabilityControlCenter},
    {512, KSFoyerCapabilityNotificationCenter},
};

KSFoyerNotificationBehavior foyerNotificationBehavior(std::int64_t pluginBehavior) {
    switch (pluginBehavior) {
    case 0:
        return KSFoyerNotificationBehavior::Default;
    case 1:
        return KSFoyerNotificationBehavior::Disabled;
    case 2:
        return KSFoyerNotificationBehavior::Temporary;
    default:
        return KSFoyerNotificationBehavior::Inherit;
    }
}

constexpr std::int64_t kElementStatusBar = KSLockScreenPlugin::kElementStatusBar;
constexpr std::int64_t kElementDateAndTime = KSLockScreenPlugin::kElementTimeAndDate;
constexpr std::int64_t kElementTextUnderDate = KSLockScreenPlugin::kElementTextUnderDate;
constexpr std::int64_t kPresentationStyleModal = 1;
// Cover button presses are the plug-in's events shifted by this much.
constexpr std::int64_t kFoyerButtonEventOffset = 18;

} // namespace

std::shared_ptr<KSFoyerAppearance> KSLockScreenPlugin::foyerAppearance() const {
    if (_appearance->isHidden())
        return nullptr;
    auto appearance = KSFoyerAppearance::appearanceWithIdentifier(_bundleName);
    const auto backgroundStyle = foyerBackgroundStyle(_appearance->backgroundStyle());
    if (backgroundStyle != KSFoyerBackgroundStyle::Inherit)
        appearance->setBackgroundStyle(backgroundStyle);

    std::vector<std::shared_ptr<KSFoyerComponent>> components;
    const auto dateView = KSFoyerComponent::dateView();
    for (const auto& override : _appearance->elementOverrides()) {
        switch (override.element) {
        case kElementTextUnderDate:
            if (override.isHidden) {
                dateView->setString(std::string());
            } else {
                dateView->setString(override.text);
                dateView->setColor(override.color);
            }
            break;
        case kElementDateAndTime:
            dateView->setHidden(override.isHidden);
            break;
        case kElementStatusBar:
            components.push_back(KSFoyerComponent::statusBar()->hidden(override.isHidden));
            break;
        default:
            break;
        }
    }
    components.push_back(dateView);

    if (_appearance->presentationStyle() == kPresentationStyleModal) {
        const auto viewController = pluginViewController();
        const auto* modalView = viewController && viewController->isViewLoaded()
                                    ? dynamic_cast<const KSFoyerModalView*>(viewController->view().get())
                                    : nullptr;
        if (modalView) {
            const bool showsDate = modalView->showsDateView();
            components.push_back(
                KSFoyerComponent::dateView()->hidden(!showsDate)->flag(SWSettingFlagForBool(showsDate))->priority(1));
        } else {
            components.push_back(KSFoyerComponent::dateView()->hidden(true));
        }
        components.push_back(KSFoyerComponent::pageContent()->hidden(true));
        components.push_back(KSFoyerComponent::pageControl()->hidden(true));
    }
    appearance->setComponents(components);
    appearance->setLegibilitySettings(KSFoyerLegibilitySettingsForBackgroundStyle(backgroundStyle));
    return appearance;
}

std::shared_ptr<KSFoyerBehavior> KSLockScreenPlugin::foyerBehavior() const {
    auto behavior = KSFoyerBehavior::behavior();
    const auto restricted = _appearance->restrictedCapabilities();
    KSFoyerCapability capabilities = 0;
    for (const auto& [pluginBit, foyerBits] : kFoyerCapabilities) {
        if (restricted & pluginBit)
            capabilities |= foyerBits;
    }
    behavior->setRestrictedCapabilities(capabilities);
    behavior->setNotificationBehavior(foyerNotificationBehavior(_appearance->notificationBehavior()));
    behavior->setIdleTimerDuration(KSFoyerIdleTimerDuration::Inherit);
    behavior->setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
    behavior->setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
    return behavior;
}

bool KSLockScreenPlugin::handleFoyerEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (!event || !KSFoyerEventTypeIsButton(event->type()))
        return false;
    return pluginHandleEvent(static_cast<std::int64_t>(event->type()) - kFoyerButtonEventOffset) &&
           event->isConsumable();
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
