#pragma once

#include "alerts/KSAlertWindow.h"

#include <memory>
#include <string>

class KSAlertWindowViewController;
class KSCorvidWindowDelegate;
class KSWindowLayoutStrategy;
class TKScreen;
class WKScene;

// The full-screen alert window of a car display. A back press that ends on
// it goes to its car-window delegate; no press reaches the base window.
class KSCorvidAlertWindow final : public KSWindowSubclass<KSCorvidAlertWindow, KSAlertWindow> {
public:
    static constexpr TKWindowLevel kWindowLevel = TKWindowLevelNormal + 2;

    // A missing screen or root view controller is a programming error.
    static std::shared_ptr<KSCorvidAlertWindow> withScreenRootViewControllerLayoutStrategyDebugNameScene(
        std::shared_ptr<TKScreen> screen, std::shared_ptr<KSAlertWindowViewController> rootViewController,
        std::shared_ptr<KSWindowLayoutStrategy> strategy, std::string debugName, std::shared_ptr<WKScene> scene);

    std::shared_ptr<KSCorvidWindowDelegate> corvidWindowDelegate() const {
        return _corvidWindowDelegate.lock();
    }
    void setCorvidWindowDelegate(const std::shared_ptr<KSCorvidWindowDelegate>& delegate) {
        _corvidWindowDelegate = delegate;
    }

    void pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesChangedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}

private:
    std::weak_ptr<KSCorvidWindowDelegate> _corvidWindowDelegate;
};
