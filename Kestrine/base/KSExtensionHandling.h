#pragma once

#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Launches the extensions of one extension point when an open-application
// request names one of them. The completion, when there is one, hears the
// error (none on success).
class KSExtensionHandling {
public:
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~KSExtensionHandling() = default;
    virtual void launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier,
                                                              const Value& options, Completion completion) = 0;
};

// Registers `handler` (held until it is unregistered) for the extension
// point, where the main workspace finds it when it opens an application.
// Nothing is registered when the handler is missing, the identifier is empty
// or a handler is already registered for it (the first stays); answers
// whether the handler was registered.
bool KSWorkspaceRegisterExtensionPointHandler(const std::shared_ptr<KSExtensionHandling>& handler,
                                              const std::string& extensionPointIdentifier);
// Takes away whatever handler is registered for the extension point.
void KSWorkspaceUnregisterExtensionPointHandler(const std::string& extensionPointIdentifier);
// The handler registered for the extension point, nullptr when none.
std::shared_ptr<KSExtensionHandling> KSWorkspaceExtensionPointHandler(const std::string& extensionPointIdentifier);
