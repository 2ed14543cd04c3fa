#include "kestrineuiservices/KSUILoginSceneClientSettingsDiffInspector.h"

#include "kestrineuiservices/KSUILoginSceneClientSettings.h"

#include "welkin/WKSSceneClientSettingsDiff.h"

#include "foundation/InternalInconsistencyException.h"

void KSUILoginSceneClientSettingsDiffInspector::observeBackgroundStyleWithBlock(ObserverBlock block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _observers.emplace_back(std::string(), std::move(block));
}

void KSUILoginSceneClientSettingsDiffInspector::observeIdleTimerModeWithBlock(ObserverBlock block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _observers.emplace_back(KSUILoginSceneClientSettings::kIdleTimerModeKey, std::move(block));
}

void KSUILoginSceneClientSettingsDiffInspector::observeStatusBarUserNameOverrideWithBlock(ObserverBlock block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _observers.emplace_back(KSUILoginSceneClientSettings::kStatusBarUserNameOverrideKey, std::move(block));
}

void KSUILoginSceneClientSettingsDiffInspector::observeRotationModeWithBlock(ObserverBlock block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    _observers.emplace_back(KSUILoginSceneClientSettings::kRotationModeKey, std::move(block));
}

void KSUILoginSceneClientSettingsDiffInspector::inspectDiffWithContext(
    const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff, const std::shared_ptr<Object>& context) const {
    if (!diff || diff->isEmpty()) {
        return;
    }
    const auto observers = _observers;
    for (const auto& [key, block] : observers) {
        const bool changed = key.empty() ? diff->containsField(WKSSceneClientSettingsField::BackgroundStyle)
                                         : diff->containsOtherSettingKey(key);
        if (changed) {
            block(context);
        }
    }
}
