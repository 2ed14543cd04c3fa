#pragma once

#include "welkin/WKSAction.h"

#include <string>

// Asks an application to take up the events of one of its background URL
// sessions, named by the session's identifier.
class TKBackgroundURLSessionAction final : public WKSAction {
public:
    explicit TKBackgroundURLSessionAction(std::string sessionIdentifier)
        : _sessionIdentifier(std::move(sessionIdentifier)) {}

    const std::string& sessionIdentifier() const { return _sessionIdentifier; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override {
        SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
        builder.appendStringWithName(_sessionIdentifier, "session");
        return builder;
    }

private:
    const std::string _sessionIdentifier;
};
