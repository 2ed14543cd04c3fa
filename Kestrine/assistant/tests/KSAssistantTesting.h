#pragma once

#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"

#include "kestrineuiservices/KSUIPluginController.h"

#include <memory>

// Gives the assistant controller a plain plug-in, as loading
// "Assistant.uibundle" would, and sets whether it is supported and switched
// on. A plug-in the controller has already is kept.
inline std::shared_ptr<KSUIPluginController>
KSAssistantTestingInstallPlugin(bool supportedAndEnabled = true) {
    const auto controller = KSShellServices::current().assistant().assistantController();
    auto plugin = controller->pluginController();
    if (!plugin) {
        plugin = std::make_shared<KSUIPluginController>();
        controller->_pluginDidLoad(plugin);
    }
    plugin->setSupportedAndEnabled(supportedAndEnabled);
    return plugin;
}
