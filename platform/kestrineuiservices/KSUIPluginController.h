#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSUIPluginActivationContext;
class KSUIPluginControllerHost;
class KSUIPluginViewController;

// Posted, with the plug-in controller as object, whenever its visibility changes.
inline constexpr std::string_view KSUIPluginVisibilityDidChangeNotification =
    "KSUIPluginVisibilityDidChangeNotification";
// Posted, with the plug-in controller as object, whenever whether it is
// supported and switched on changes.
inline constexpr std::string_view KSUIPluginActivationSettingsDidChangeNotification =
    "KSUIPluginActivationSettingsDidChangeNotification";

// What brings a plug-in up, and where the press came from.
using KSUIPluginActivationEvent = std::int32_t;
using KSUIPluginEventSource = std::int32_t;

inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventHomeButton = 1;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventWiredHeadset = 2;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventBluetooth = 3;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventRaiseToEar = 4;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventRemoteRequest = 5;
// 6 to 10: the car screen's events.
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventFirstCorvidEvent = 6;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventCorvidHomeButton = 7;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventCorvidBanner = 8;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventCorvidApplicationLaunch = 9;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventCorvidVoiceCommandButton = 10;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventLastCorvidEvent = 10;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventAccessoryVoiceButton = 11;
inline constexpr KSUIPluginActivationEvent KSUIPluginActivationEventHandoff = 12;

// "HomeButton", "WiredHeadset", ...; "Unknown (<number>)" for other numbers.
std::string KSUIPluginStringForActivationEvent(KSUIPluginActivationEvent event);

// The plug-in side of a full-screen UI plug-in: the hosting process loads it
// from a "uibundle", makes itself its host, and drives it with activation
// events, button presses and commands. The host decides when the plug-in's
// view is on screen and tells it (setVisible).
//
// This base is what the simulated device's plug-ins run: it wants every
// activation event while it is supported and enabled, comes up by asking its
// host for the activation, hands out a view controller that dims the screen
// and shows that it listens, and goes when a button is tapped while it shows:
// visible on the main screen, or its view controller's view in a window on
// another (the car's). A plug-in overrides what it does differently.
// Main thread only.
class KSUIPluginController : public Object {
public:
    using Context = std::shared_ptr<Object>;

    KSUIPluginController() = default;

    std::shared_ptr<KSUIPluginControllerHost> host() const { return _host.lock(); }
    void setHost(const std::shared_ptr<KSUIPluginControllerHost>& host) { _host = host; }
    // The host installed itself.
    virtual void registeredWithHost() {}

    bool isVisible() const { return _visible; }
    // Posts KSUIPluginVisibilityDidChangeNotification on a change.
    void setVisible(bool visible);

    virtual bool supportedAndEnabled() const { return _supportedAndEnabled; }
    // Posts KSUIPluginActivationSettingsDidChangeNotification on a change.
    void setSupportedAndEnabled(bool supportedAndEnabled);

    // Whether the plug-in came up for the event.
    virtual bool handleActivationEventEventSourceContext(KSUIPluginActivationEvent event,
                                                         KSUIPluginEventSource source,
                                                         const Context& context);
    // The plug-in may write the interval after which it wants the event.
    virtual bool wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                         KSUIPluginEventSource source, double* interval);
    virtual void prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                   KSUIPluginEventSource source,
                                                                   double interval);
    virtual void cancelPendingActivationEvent(KSUIPluginActivationEvent event);
    // The event last prepared and not cancelled or handled since.
    const std::optional<KSUIPluginActivationEvent>& pendingActivationEvent() const { return _pendingEvent; }
    // The context of the activation the plug-in last came up for.
    const Context& activationContext() const { return _activationContext; }

    virtual bool handledButtonDownEventFromSource(KSUIPluginEventSource /*source*/) { return false; }
    virtual bool handledButtonUpEventFromSource(KSUIPluginEventSource /*source*/) { return false; }
    // While it shows, a tap of a button (the home button among them) asks the
    // host to take it down, animated; otherwise it is not taken.
    virtual bool handledButtonTapFromSource(KSUIPluginEventSource source);
    virtual bool handledPasscodeUnlockWithCompletion(const std::function<void(bool)>& /*completion*/) {
        return false;
    }

    // The view controller to show for an activation; nullptr when the plug-in has none.
    virtual std::shared_ptr<KSUIPluginViewController>
    viewControllerForActivationContext(const std::shared_ptr<KSUIPluginActivationContext>& context);

    // The plug-in's view is being revealed by a finger, `percentRevealed`
    // (0 to 1) of it on screen so far, and then it is fully revealed: a
    // hand-over from the lock screen is coming.
    virtual void viewPartiallyRevealedWithPercentRevealed(double /*percentRevealed*/) {}
    virtual void handleViewFullyRevealed() {}

    // Commands: warm up for a coming activation; a Bluetooth device ended the session.
    virtual void preheat() { ++_preheatCount; }
    virtual void handleBluetoothDismissal() {}
    int preheatCount() const { return _preheatCount; }

private:
    bool _isShowing() const;

    std::weak_ptr<KSUIPluginControllerHost> _host;
    // The view controller last handed out.
    std::weak_ptr<KSUIPluginViewController> _viewController;
    bool _visible = false;
    bool _supportedAndEnabled = true;
    std::optional<KSUIPluginActivationEvent> _pendingEvent;
    Context _activationContext;
    int _preheatCount = 0;
};
