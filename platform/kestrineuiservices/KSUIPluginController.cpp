#include "kestrineuiservices/KSUIPluginController.h"

#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "kestrineuiservices/KSUIPluginControllerHost.h"
#include "kestrineuiservices/KSUIPluginViewController.h"

#include "foundation/NotificationCenter.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <array>

// The simulated device's UI plug-ins ("Assistant.uibundle") name this base
// as their principal class.
static const SWPluginClassRegistrar<KSUIPluginController> registrar("KSUIPluginController");

std::string KSUIPluginStringForActivationEvent(KSUIPluginActivationEvent event) {
    static constexpr std::array<std::string_view, 12> names{
        "HomeButton",           "WiredHeadset",     "Bluetooth",    "RaiseToEar",      "RemoteRequest",
        "CorvidEvent",          "CorvidHomeButton", "CorvidBanner", "CorvidAppLaunch", "CorvidVoiceCommand",
        "AccessoryVoiceButton", "Handoff"};
    if (event >= 1 && event <= static_cast<KSUIPluginActivationEvent>(names.size())) {
        return std::string(names[static_cast<std::size_t>(event - 1)]);
    }
    return "Unknown (" + std::to_string(event) + ")";
}

void KSUIPluginController::setVisible(bool visible) {
    if (_visible == visible) {
        return;
    }
    _visible = visible;
    NotificationCenter::defaultCenter()->post(std::string(KSUIPluginVisibilityDidChangeNotification),
                                              sharedFromThis<KSUIPluginController>());
}

void KSUIPluginController::setSupportedAndEnabled(bool supportedAndEnabled) {
    if (_supportedAndEnabled == supportedAndEnabled) {
        return;
    }
    _supportedAndEnabled = supportedAndEnabled;
    NotificationCenter::defaultCenter()->post(std::string(KSUIPluginActivationSettingsDidChangeNotification),
                                              sharedFromThis<KSUIPluginController>());
}

bool KSUIPluginController::handleActivationEventEventSourceContext(KSUIPluginActivationEvent event,
                                                                   KSUIPluginEventSource /*source*/,
                                                                   const Context& context) {
    _pendingEvent.reset();
    const auto currentHost = host();
    const bool activated = currentHost && !_visible &&
                           currentHost->uiPluginWantsActivationForEventCompletion(
                               sharedFromThis<KSUIPluginController>(), event, nullptr);
    if (activated) {
        _activationContext = context;
    }
    return activated;
}

bool KSUIPluginController::wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent /*event*/,
                                                                   KSUIPluginEventSource /*source*/,
                                                                   double* /*interval*/) {
    return supportedAndEnabled();
}

void KSUIPluginController::prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                             KSUIPluginEventSource /*source*/,
                                                                             double /*interval*/) {
    _pendingEvent = event;
}

void KSUIPluginController::cancelPendingActivationEvent(KSUIPluginActivationEvent event) {
    if (_pendingEvent == event) {
        _pendingEvent.reset();
    }
}

bool KSUIPluginController::handledButtonTapFromSource(KSUIPluginEventSource /*source*/) {
    const auto currentHost = host();
    if (!_isShowing() || !currentHost) {
        return false;
    }
    currentHost->uiPluginWantsDismissalWithAnimation(sharedFromThis<KSUIPluginController>(), true);
    return true;
}

std::shared_ptr<KSUIPluginViewController> KSUIPluginController::viewControllerForActivationContext(
    const std::shared_ptr<KSUIPluginActivationContext>&) {
    auto viewController = std::make_shared<KSUIPluginViewController>();
    _viewController = viewController;
    return viewController;
}

bool KSUIPluginController::_isShowing() const {
    if (_visible) {
        return true;
    }
    // The host tells the plug-in its visibility on the main screen only; on
    // the car's screen its view shows while it is in a window there.
    const auto viewController = _viewController.lock();
    const auto window = viewController && viewController->isViewLoaded() ? viewController->view()->window() : nullptr;
    return window && !window->isHidden();
}
