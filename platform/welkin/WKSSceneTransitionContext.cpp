#include "welkin/WKSSceneTransitionContext.h"

#include "welkin/WKSAction.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<WKSSceneTransitionContext> WKSSceneTransitionContext::copy() const {
    return std::make_shared<WKSSceneTransitionContext>(*this);
}

void WKSSceneTransitionContext::setAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    _animationSettings = settings ? settings->copy() : nullptr;
}

void WKSSceneTransitionContext::setActions(const std::vector<std::shared_ptr<WKSAction>>& actions) {
    std::vector<std::shared_ptr<WKSAction>> kept;
    for (const auto& action : actions) {
        if (action != nullptr && std::find(kept.begin(), kept.end(), action) == kept.end()) {
            kept.push_back(action);
        }
    }
    _actions = std::move(kept);
}

void WKSSceneTransitionContext::setWatchdogScaleFactor(double factor) {
    _watchdogScaleFactor = std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

void WKSSceneTransitionContext::setPayload(Value payload) {
    _payload = payload.isDictionary() ? std::move(payload) : Value(Value::Dictionary());
}

SWDescriptionBuilder WKSSceneTransitionContext::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithNameSkipIfNil(_animationSettings, "animationSettings", true);
    builder.appendObjectWithNameSkipIfNil(_animationFence, "animationFence", true);
    if (_watchdogPolicy != WatchdogPolicy::Default) {
        builder.appendIntegerWithName(static_cast<std::int64_t>(_watchdogPolicy), "watchdogPolicy");
    }
    if (_watchdogScaleFactor != 1.0) {
        builder.appendDoubleWithName(_watchdogScaleFactor, "watchdogScaleFactor");
    }
    builder.appendBoolWithNameIfEqualTo(_takeKeyboardFocus, "takeKeyboardFocus", true);
    if (_userLaunchEventTime != 0) {
        builder.appendDoubleWithName(_userLaunchEventTime, "userLaunchEventTime");
    }
    builder.appendBoolWithNameIfEqualTo(_forTesting, "forTesting", true);
    return builder;
}

SWDescriptionBuilder
WKSSceneTransitionContext::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendArraySectionWithNameSkipIfEmpty(_actions, "actions", true);
        builder.appendDictionarySectionWithNameSkipIfEmpty(_payload.dictionaryValue(), "payload", true);
    });
    return builder;
}
