#include "assistant/KSAssistantWindow.h"

#include "assistant/KSAssistantRootViewController.h"
#include "settings/KSPrototypeController.h"

std::shared_ptr<KSAssistantWindow> KSAssistantWindow::withScreenLayoutStrategyDebugNameScene(
    std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindowLayoutStrategy> strategy, std::string debugName,
    std::shared_ptr<WKScene> scene) {
    auto controller = std::make_shared<KSAssistantRootViewController>(screen);
    auto window = _withScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::move(screen), std::move(strategy), std::move(debugName), std::move(controller),
        std::move(scene));
    window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + kWindowLevelAboveLockScreen);
    return window;
}

std::shared_ptr<KSAssistantRootViewController> KSAssistantWindow::assistantRootViewController() const {
    return std::dynamic_pointer_cast<KSAssistantRootViewController>(rootViewController());
}
