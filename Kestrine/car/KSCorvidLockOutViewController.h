#pragma once

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>

class KSCorvidScreenController;
class KSCorvidSessionConfiguring;

// The car's lock-out screen: it tells the driver why the car screen is locked
// out. So far it keeps the mode it shows; it draws nothing of its own yet.
// Main thread only.
class KSCorvidLockOutViewController final : public TKViewController {
public:
    explicit KSCorvidLockOutViewController(std::shared_ptr<KSCorvidSessionConfiguring> configuration);

    std::shared_ptr<KSCorvidScreenController> screenController() const { return _screenController.lock(); }
    void setScreenController(const std::shared_ptr<KSCorvidScreenController>& controller) {
        _screenController = controller;
    }

    // A KSCorvidLockOutMode value.
    std::int64_t lockOutMode() const { return _lockOutMode; }
    // Whether the last change of mode was to animate.
    bool lastChangeAnimated() const { return _lastChangeAnimated; }
    void setLockOutModeAnimated(std::int64_t mode, bool animated);

private:
    const std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::weak_ptr<KSCorvidScreenController> _screenController;
    std::int64_t _lockOutMode = 0;
    bool _lastChangeAnimated = false;
};
