#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <string>

// What the host knows of an application extension: the extension's own
// bundle identifier, the identifier of the extension point it serves
// ("com.orvane.widget-extension", ...) and its entitlements. Immutable; safe
// from any thread.
class WKExtensionInfo final : public Object {
public:
    WKExtensionInfo(std::string extensionIdentifier, std::string typeIdentifier,
                    Value entitlements = Value(Value::Dictionary()))
        : _extensionIdentifier(std::move(extensionIdentifier)), _typeIdentifier(std::move(typeIdentifier)),
          _entitlements(entitlements.isDictionary() ? std::move(entitlements) : Value(Value::Dictionary())) {}

    const std::string& extensionIdentifier() const { return _extensionIdentifier; }
    const std::string& typeIdentifier() const { return _typeIdentifier; }
    // Always a dictionary.
    const Value& entitlements() const { return _entitlements; }

    std::string description() const override {
        return "<WKExtensionInfo " + _extensionIdentifier + " (" + _typeIdentifier + ")>";
    }

private:
    const std::string _extensionIdentifier;
    const std::string _typeIdentifier;
    const Value _entitlements;
};
