#pragma once

#include <memory>
#include <string>
#include <utility>

class KSWindowLayoutStrategy;
class TKScreen;
class TKViewController;
class WKScene;

// The step between a window class of the shell and its superclass that gives
// the class its typed initialisers:
//
//   class KSAlertWindow final : public KSWindowSubclass<KSAlertWindow, KSWindow> { ... };
//
//   auto window = KSAlertWindow::withScreenDebugName(nullptr, "Alert");
//
// Every initialiser ends in the designated one, which lays the new window out
// for its screen and orientation (KSWindow). A window is made only through
// these: its class-level hooks must answer for its own class while it is laid
// out, which they cannot do from inside a constructor. A nullptr screen is the
// main screen, a nullptr strategy the class's default one.
template <class Self, class Super> class KSWindowSubclass : public Super {
public:
    static std::shared_ptr<Self> withScreenDebugName(std::shared_ptr<TKScreen> screen,
                                                     std::string debugName) {
        return _withScreenLayoutStrategyDebugNameRootViewControllerScene(
            std::move(screen), nullptr, std::move(debugName), nullptr, nullptr);
    }
    static std::shared_ptr<Self>
    withScreenLayoutStrategyDebugName(std::shared_ptr<TKScreen> screen,
                                      std::shared_ptr<KSWindowLayoutStrategy> strategy,
                                      std::string debugName) {
        return _withScreenLayoutStrategyDebugNameRootViewControllerScene(
            std::move(screen), std::move(strategy), std::move(debugName), nullptr, nullptr);
    }
    static std::shared_ptr<Self>
    withScreenLayoutStrategyDebugNameScene(std::shared_ptr<TKScreen> screen,
                                           std::shared_ptr<KSWindowLayoutStrategy> strategy,
                                           std::string debugName, std::shared_ptr<WKScene> scene) {
        return _withScreenLayoutStrategyDebugNameRootViewControllerScene(
            std::move(screen), std::move(strategy), std::move(debugName), nullptr, std::move(scene));
    }
    static std::shared_ptr<Self>
    withScreenDebugNameRootViewController(std::shared_ptr<TKScreen> screen, std::string debugName,
                                          std::shared_ptr<TKViewController> controller) {
        return _withScreenLayoutStrategyDebugNameRootViewControllerScene(
            std::move(screen), nullptr, std::move(debugName), std::move(controller), nullptr);
    }

    // The designated initialiser.
    static std::shared_ptr<Self> _withScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindowLayoutStrategy> strategy,
        std::string debugName, std::shared_ptr<TKViewController> controller, std::shared_ptr<WKScene> scene) {
        auto window = std::make_shared<Self>();
        window->_initWithScreenLayoutStrategyDebugNameRootViewControllerScene(
            std::move(screen), std::move(strategy), std::move(debugName), std::move(controller),
            std::move(scene));
        return window;
    }
};
