#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class KSLockOverlayViewController;

// One full-screen overlay wanted over the older lock screen: its controller
// (none for an overlay that only takes its place in the list), its rank, and
// what runs when it becomes, and stops being, the overlay on screen. Ranks:
// user picture 1, plug-in 2, passcode prompt 3, setup 4, information, modal
// banner and full-screen alarm 5, reset or restore 100, device blocked 101,
// temperature 102. Compared by identity. Main thread only.
class KSLockOverlayContext {
public:
    using Block = std::function<void()>;

    KSLockOverlayContext(std::shared_ptr<KSLockOverlayViewController> viewController, std::uint64_t priority)
        : _viewController(std::move(viewController)), _priority(priority) {}
    virtual ~KSLockOverlayContext() = default;

    const std::shared_ptr<KSLockOverlayViewController>& viewController() const { return _viewController; }
    std::uint64_t priority() const { return _priority; }
    const Block& activationBlock() const { return _activationBlock; }
    void setActivationBlock(Block block) { _activationBlock = std::move(block); }
    const Block& deactivationBlock() const { return _deactivationBlock; }
    void setDeactivationBlock(Block block) { _deactivationBlock = std::move(block); }

private:
    std::shared_ptr<KSLockOverlayViewController> _viewController;
    std::uint64_t _priority;
    Block _activationBlock;
    Block _deactivationBlock;
};
