#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Value.h"

#include <utility>

// Hands an activity begun elsewhere to the application that continues it.
// `settings` hold the activity.
class WKSActivityContinuationAction : public WKSAction {
public:
    explicit WKSActivityContinuationAction(Value settings) : _settings(std::move(settings)) {}

    const Value& settings() const { return _settings; }

private:
    const Value _settings;
};
