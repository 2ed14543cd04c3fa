#pragma once

#include "kestrineuiservices/KSUIPluginController.h"

#include "foundation/Object.h"

#include <memory>

class TKScreen;

// What a plug-in is told about one activation: the event and the screen its
// view will be shown on.
class KSUIPluginActivationContext final : public Object {
public:
    explicit KSUIPluginActivationContext(KSUIPluginActivationEvent event) : _activationEvent(event) {}

    KSUIPluginActivationEvent activationEvent() const { return _activationEvent; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    void setScreen(std::shared_ptr<TKScreen> screen) { _screen = std::move(screen); }

private:
    const KSUIPluginActivationEvent _activationEvent;
    std::shared_ptr<TKScreen> _screen;
};
