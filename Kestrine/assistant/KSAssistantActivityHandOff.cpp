/*
 * Turns a request to hand over an activity into a plug-in activation, and makes the main switcher
 * with an object that leads to the same function. The context is filled with event, screen and
 * user info before the plug-in manager receives it.
 */
#include "assistant/KSAssistantActivityHandOff.h"

#include "assistant/KSUIPluginManager.h"
#include "base/KSShellServices.h"
#include "switcher/KSMainSwitcherViewController.h"

#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "toolkit/TKScreen.h"

#include <memory>

void KSAssistantHandActivityOver(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                 const Value& userInfo) {
    auto activation = std::make_shared<KSUIPluginActivationContext>(event);
    activation->setScreen(TKScreen::mainScreen());
    activation->setOptions(userInfo);
    if (const auto plugins = KSShellServices::current().assistant().uiPluginManager()) {
        plugins->handleActivationEventEventSourceWithContext(event, source, activation);
    }
}

// The switcher is made here, with its way to the assistant: the switcher
// does not know the assistant's side.
std::shared_ptr<KSMainSwitcherViewController> KSSwitcherServices::mainSwitcherViewController() {
    return _made(_mainSwitcherViewController, [] {
        // The switcher is given sole ownership of the hand-off object.
        return KSMainSwitcherViewController::create(std::make_unique<KSAssistantActivityHandOff>());
    });
}
