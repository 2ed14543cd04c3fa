#pragma once

#include "base/KSWindow.h"

#include <memory>
#include <string>

class KSAssistantRootViewController;

// The window of the voice assistant's view: made with its own root view
// controller for its screen, at the lock screen's level + 35 until its owner
// moves it. It autorotates, is secure and not opaque.
class KSAssistantWindow final : public KSWindowSubclass<KSAssistantWindow, KSWindow> {
public:
    static constexpr double kWindowLevelAboveLockScreen = 35;

    static std::shared_ptr<KSAssistantWindow> withScreenDebugName(std::shared_ptr<TKScreen> screen,
                                                                  std::string debugName) {
        return withScreenLayoutStrategyDebugNameScene(std::move(screen), nullptr, std::move(debugName),
                                                      nullptr);
    }
    static std::shared_ptr<KSAssistantWindow>
    withScreenLayoutStrategyDebugName(std::shared_ptr<TKScreen> screen,
                                      std::shared_ptr<KSWindowLayoutStrategy> strategy,
                                      std::string debugName) {
        return withScreenLayoutStrategyDebugNameScene(std::move(screen), std::move(strategy),
                                                      std::move(debugName), nullptr);
    }
    static std::shared_ptr<KSAssistantWindow>
    withScreenLayoutStrategyDebugNameScene(std::shared_ptr<TKScreen> screen,
                                           std::shared_ptr<KSWindowLayoutStrategy> strategy,
                                           std::string debugName, std::shared_ptr<WKScene> scene);

    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }
    bool isOpaque() const { return false; }

    std::shared_ptr<KSAssistantRootViewController> assistantRootViewController() const;
};
