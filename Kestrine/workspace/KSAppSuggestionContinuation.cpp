/*
 * Builds a continuation action from a suggested activity, with settings keyed by numbers written
 * as strings, and wraps such an action in a launch intent. The intent carries no action when there
 * is no suggestion or its identifier is empty.
 */
#include "workspace/KSAppSuggestionContinuation.h"

#include "applications/KSBestAppSuggestion.h"
#include "workspace/KSActivityContinuationAction.h"

#include "foundation/Value.h"

std::shared_ptr<KSActivityContinuationAction> KSActivityContinuationActionForSuggestion(
    const std::optional<std::string>& identifier, const std::optional<std::string>& activityTypeIdentifier,
    std::shared_ptr<KSBestAppSuggestion> appSuggestion, KSLaunchSource launchSource) {
    Value::Dictionary settings;
    // An absent or empty value leaves its key out altogether, so a reader finds no key instead of
    // a blank: put(2, "") stores nothing.
    const auto put = [&settings](unsigned key, const std::optional<std::string>& value) {
        if (value && !value->empty()) {
            settings[std::to_string(key)] = *value;
        }
    };
    put(1, identifier);
    put(2, activityTypeIdentifier);
    if (appSuggestion) {
        put(3, appSuggestion->originatingDeviceType());
        put(4, appSuggestion->originatingDeviceName());
        put(5, appSuggestion->activityType());
        // The update time is not an optional string, so it cannot go through put and is stored
        // under its key directly.
        if (const auto updated = appSuggestion->lastUpdateTime()) {
            settings["6"] = *updated;
        }
    }
    auto action = std::make_shared<KSActivityContinuationAction>(Value(std::move(settings)));
    action->setLaunchSource(launchSource);
    // The suggestion is moved away here, so its fields have to be read above this line.
    action->setAppSuggestion(std::move(appSuggestion));
    return action;
}

std::shared_ptr<const KSLaunchIntent> KSLaunchIntentForSuggestion(const std::string& bundleIdentifier,
                                                                  const std::shared_ptr<KSBestAppSuggestion>& suggestion,
                                                                  const std::optional<std::string>& url, bool animated,
                                                                  KSLaunchSource source) {
    KSLaunchIntent::Actions actions;
    if (suggestion && !suggestion->uniqueIdentifier().empty()) {
        // The activity type ends up in the settings twice, under 2 from this argument and under 5
        // from the suggestion itself.
        actions.insert(KSActivityContinuationActionForSuggestion(suggestion->uniqueIdentifier(),
                                                                 suggestion->activityType(), suggestion, source));
    }
    return std::make_shared<const KSLaunchIntent>(KSLaunchIntent{.bundleIdentifier = bundleIdentifier,
                                                                 .source = source,
                                                                 .url = url,
                                                                 .animated = animated,
                                                                 .actions = std::move(actions)});
}
