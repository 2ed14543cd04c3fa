#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSUIRemoteAlertButtonAction;

// What a remote alert's service hears as its alert is about to come on
// screen: why, and the button actions that wait for its response.
// Immutable.
class KSSRemoteAlertActivationContext final : public Object {
public:
    using Actions = std::vector<std::shared_ptr<KSUIRemoteAlertButtonAction>>;

    explicit KSSRemoteAlertActivationContext(Actions actions = {},
                                             std::optional<std::string> reason = std::nullopt)
        : _actions(std::move(actions)), _reason(std::move(reason)) {}

    const Actions& actions() const { return _actions; }
    const std::optional<std::string>& reason() const { return _reason; }

private:
    const Actions _actions;
    const std::optional<std::string> _reason;
};
