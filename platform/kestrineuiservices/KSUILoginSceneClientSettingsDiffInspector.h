#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class WKSSceneClientSettingsDiff;

// Runs the blocks registered for the login application's client settings
// (KSUILoginSceneClientSettings) that a diff marks as changed: each block
// once, in the order they were registered, with the caller's context.
// Main thread only.
class KSUILoginSceneClientSettingsDiffInspector final : public Object {
public:
    using ObserverBlock = std::function<void(const std::shared_ptr<Object>& context)>;

    void observeBackgroundStyleWithBlock(ObserverBlock block);
    void observeIdleTimerModeWithBlock(ObserverBlock block);
    void observeStatusBarUserNameOverrideWithBlock(ObserverBlock block);
    void observeRotationModeWithBlock(ObserverBlock block);

    // A null or empty diff runs nothing.
    void inspectDiffWithContext(const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
                                const std::shared_ptr<Object>& context) const;

private:
    // A block of the background style (an empty key) or of one other setting.
    std::vector<std::pair<std::string, ObserverBlock>> _observers;
};
