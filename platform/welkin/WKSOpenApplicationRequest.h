#pragma once

#include "welkin/WKSProcessHandle.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// What a request to open an application asks for beyond the application: a
// URL to open with it and the option dictionary (WKSOpenApplicationOption...
// keys, WKSOpenApplication.h).
class WKSOpenApplicationOptions final : public Object {
public:
    // Anything but a dictionary is taken as no options.
    WKSOpenApplicationOptions(std::optional<std::string> url, Value dictionary);

    const std::optional<std::string>& url() const { return _url; }
    // Always a dictionary.
    const Value& dictionary() const { return _dictionary; }

    std::string description() const override;

private:
    std::optional<std::string> _url;
    Value _dictionary;
};

// A request another process made of the system service to open an
// application, as the host hands it to the service's delegate.
class WKSOpenApplicationRequest final : public Object {
public:
    WKSOpenApplicationRequest(std::optional<std::string> bundleIdentifier,
                              std::shared_ptr<const WKSOpenApplicationOptions> options,
                              std::shared_ptr<WKSProcessHandle> clientProcess, bool trusted);

    // None: the request opens no application (actions, an extension, the home screen).
    const std::optional<std::string>& bundleIdentifier() const { return _bundleIdentifier; }
    // Never null.
    const std::shared_ptr<const WKSOpenApplicationOptions>& options() const { return _options; }
    // The requesting process; never null.
    const std::shared_ptr<WKSProcessHandle>& clientProcess() const { return _clientProcess; }
    // Decided by the host from the requester's entitlements.
    bool isTrusted() const { return _trusted; }

    std::string description() const override;

private:
    std::optional<std::string> _bundleIdentifier;
    std::shared_ptr<const WKSOpenApplicationOptions> _options;
    std::shared_ptr<WKSProcessHandle> _clientProcess;
    bool _trusted;
};
