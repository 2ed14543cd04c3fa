#pragma once

#include "base/KSSecureWindow.h"

#include <memory>

class KSIsolationTankController;

// The secure window an isolation tank lives in, below the normal window
// level; it never autorotates and never becomes the key window. Its content
// is seen through the active host's view, so it takes a touch only when the
// event server finds it through that view (it is the window-server hit-test
// window) and its tank does not hold touches back.
class KSIsolationTankWindow final : public KSWindowSubclass<KSIsolationTankWindow, KSSecureWindow> {
public:
    bool ks_autorotates() const override { return false; }
    bool canBecomeKeyWindow() const override { return false; }

    // The root view controller when it is a tank.
    std::shared_ptr<KSIsolationTankController> isolationTankController() const;

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
};
