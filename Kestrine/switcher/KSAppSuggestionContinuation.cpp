/*
 * Turns an activity's identifiers and its suggestion into one continuation action whose settings
 * hold only the facts at hand.
 */
#include "switcher/KSAppSuggestionContinuation.h"

#include "applications/KSBestAppSuggestion.h"
#include "workspace/KSActivityContinuationAction.h"

#include "foundation/Value.h"

std::shared_ptr<KSActivityContinuationAction> KSActivityContinuationActionForSuggestion(
    const std::optional<std::string>& identifier, const std::optional<std::string>& activityTypeIdentifier,
    std::shared_ptr<KSBestAppSuggestion> appSuggestion, std::int64_t launchSource) {
    Value::Dictionary settings;
    // An absent string and an empty one are treated alike: put(1, "") adds no key.
    const auto put = [&settings](unsigned key, const std::optional<std::string>& value) {
        if (value && !value->empty()) {
            settings[std::to_string(key)] = *value;
        }
    };
    put(1, identifier);
    put(2, activityTypeIdentifier);
    // Without a suggestion the settings have keys 1 and 2 at most.
    if (appSuggestion) {
        put(3, appSuggestion->originatingDeviceType());
        put(4, appSuggestion->originatingDeviceName());
        put(5, appSuggestion->activityType());
        if (const auto updated = appSuggestion->lastUpdateTime()) {
            settings["6"] = *updated;
        }
    }
    auto action = std::make_shared<KSActivityContinuationAction>(Value(std::move(settings)));
    action->setLaunchSource(launchSource);
    // Moved from last, since the fields above are read through the same pointer. A null suggestion
    // is passed on as null.
    action->setAppSuggestion(std::move(appSuggestion));
    return action;
}
