/*
 * Runs a plug-in's default life cycle against its host and supplies the listening screen it shows.
 * An activation may first be prepared, which parks the event; handling it clears that slot and
 * asks the host, whose answer decides the result. The host then fetches a view controller, which
 * is remembered weakly so that a later button tap can tell whether its view is still up. Nothing
 * here changes visibility by itself: activation and dismissal are requests to the host, and
 * setVisible records the outcome and notifies observers.
 */
#include "kestrineuiservices/KSUIPluginController.h"

#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "kestrineuiservices/KSUIPluginControllerHost.h"
#include "kestrineuiservices/KSUIPluginViewController.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <array>

// The simulated device's UI plug-ins ("Assistant.uibundle") name this base
// as their principal class.
static const SWPluginClassRegistrar<KSUIPluginController> registrar("KSUIPluginController");

namespace {

// What the plug-in shows while it is up: the screen under it dimmed, and a
// ring over the word "Listening" in the middle, so that a user sees what
// takes the taps.
class ListeningViewController final : public KSUIPluginViewController {
public:
    static constexpr double kRingDiameter = 72;
    static constexpr double kRingBorderWidth = 3;
    static constexpr double kLabelGap = 16;
    static constexpr double kLabelHeight = 24;

    void loadView() override {
        // The backdrop and label start with empty frames; viewWillLayoutSubviews places the label
        // and ring once the bounds are known.
        auto backdrop = std::make_shared<TKView>(Rect{});
        backdrop->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.6));
        _ring = std::make_shared<TKView>(Rect{{0, 0}, {kRingDiameter, kRingDiameter}});
        _ring->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.2));
        // Half the diameter, 36 for a ring of 72, turns the square view into a circle.
        _ring->layer()->setCornerRadius(kRingDiameter / 2);
        _ring->layer()->setBorderWidth(kRingBorderWidth);
        _ring->layer()->setBorderColor(TKColor::whiteColor());
        backdrop->addSubview(_ring);
        _label = std::make_shared<TKLabel>(Rect{});
        _label->setText("Listening");
        _label->setFont(TKFont::systemFontOfSize(TKLabel::kDefaultFontSize));
        _label->setTextColor(TKColor::whiteColor());
        _label->setTextAlignment(TKTextAlignment::Center);
        backdrop->addSubview(_label);
        setView(std::move(backdrop));
    }

    void viewWillLayoutSubviews() override {
        KSUIPluginViewController::viewWillLayoutSubviews();
        const Rect bounds = view()->bounds();
        // Ring, gap and label are centred as one block of 72 + 16 + 24 = 112. With bounds 568 high
        // from 0, top is 284 - 56 = 228, and the label starts at 316 and ends at 340.
        const double blockHeight = kRingDiameter + kLabelGap + kLabelHeight;
        const double top = bounds.midY() - blockHeight / 2;
        _ring->setFrame(Rect{{bounds.midX() - kRingDiameter / 2, top}, {kRingDiameter, kRingDiameter}});
        _label->setFrame(Rect{{bounds.minX(), top + kRingDiameter + kLabelGap}, {bounds.width(), kLabelHeight}});
    }

private:
    // Both are created in loadView, which must have run before a layout pass dereferences them.
    std::shared_ptr<TKView> _ring;
    std::shared_ptr<TKLabel> _label;
};

} // namespace

std::string KSUIPluginStringForActivationEvent(KSUIPluginActivationEvent event) {
    static constexpr std::array<std::string_view, 12> names{
        "HomeButton",           "WiredHeadset",     "Bluetooth",    "RaiseToEar",      "RemoteRequest",
        "CorvidEvent",          "CorvidHomeButton", "CorvidBanner", "CorvidAppLaunch", "CorvidVoiceCommand",
        "AccessoryVoiceButton", "Handoff"};
    // Events count from 1 and the array from 0, so the order of names must follow the event
    // constants: 12 gives names[11], "Handoff", while 0, 13 and negative numbers fall through.
    if (event >= 1 && event <= static_cast<KSUIPluginActivationEvent>(names.size())) {
        return std::string(names[static_cast<std::size_t>(event - 1)]);
    }
    return "Unknown (" + std::to_string(event) + ")";
}

void KSUIPluginController::setVisible(bool visible) {
    if (_visible == visible) {
        return;
    }
    // Stored before posting, so an observer that reads isVisible() gets the new value.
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
    // Cleared whichever event was pending, and even if the host then refuses this one.
    _pendingEvent.reset();
    const auto currentHost = host();
    // The host is not asked while the plug-in is already visible; the result is then false.
    const bool activated = currentHost && !_visible &&
                           currentHost->uiPluginWantsActivationForEventCompletion(
                               sharedFromThis<KSUIPluginController>(), event, nullptr);
    // A refused activation leaves the context of the previous successful one in place.
    if (activated) {
        _activationContext = context;
    }
    return activated;
}

bool KSUIPluginController::wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent /*event*/,
                                                                   KSUIPluginEventSource /*source*/,
                                                                   double* /*interval*/) {
    // The interval is left unwritten, so the caller's own value stands.
    return supportedAndEnabled();
}

void KSUIPluginController::prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                             KSUIPluginEventSource /*source*/,
                                                                             double /*interval*/) {
    // There is one slot: a second prepared event replaces the first.
    _pendingEvent = event;
}

void KSUIPluginController::cancelPendingActivationEvent(KSUIPluginActivationEvent event) {
    // Cancelling 7 while 1 is pending changes nothing, and an empty slot matches no event.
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
    auto viewController = std::make_shared<ListeningViewController>();
    // An override that doesn't call this leaves the private pointer unset, so _isShowing() then
    // rests on _visible alone.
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
    // The view is requested only if already loaded, so this check doesn't create one. A released
    // controller yields null and counts as not showing.
    const auto window = viewController && viewController->isViewLoaded() ? viewController->view()->window() : nullptr;
    return window && !window->isHidden();
}
