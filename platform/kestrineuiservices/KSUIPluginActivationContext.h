#pragma once

#include "kestrineuiservices/KSUIPluginController.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>

class TKScreen;

// Keys of an activation's options: the application the assistant comes up
// for (a bundle identifier) and whether it may fill the car screen (a flag).
inline constexpr std::string_view KSUIPluginContextOptionBundleId = "bundleId";
inline constexpr std::string_view KSUIPluginContextOptionSupportsCarFullScreen = "supportsCarFullScreen";

// What a plug-in is told about one activation: the event and the screen its
// view will be shown on.
class KSUIPluginActivationContext final : public Object {
public:
    explicit KSUIPluginActivationContext(KSUIPluginActivationEvent event) : _activationEvent(event) {}

    KSUIPluginActivationEvent activationEvent() const { return _activationEvent; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    void setScreen(std::shared_ptr<TKScreen> screen) { _screen = std::move(screen); }
    // What the requester of the activation asked for: a dictionary, or null.
    const Value& options() const { return _options; }
    void setOptions(Value options) { _options = std::move(options); }

private:
    const KSUIPluginActivationEvent _activationEvent;
    std::shared_ptr<TKScreen> _screen;
    Value _options;
};
