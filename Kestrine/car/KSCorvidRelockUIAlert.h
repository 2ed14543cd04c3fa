#pragma once

#include "alerts/KSAlertAdapter.h"

#include <cstdint>
#include <memory>

class SWUIAnimationFactory;

// The alert that tells the user, on the phone's own screen, that the phone
// is about to lock now that a car is connected. The home button only
// dismisses it; the lock button, auto-lock and a 10-second timeout dismiss
// it and lock the phone (unless the screen is woken again while it fades
// out). Main thread only.
class KSCorvidRelockUIAlert final : public KSAlertAdapter {
public:
    static constexpr double kLockTimeout = 10.0;
    static constexpr double kAnimationDuration = 0.35;
    static constexpr std::int64_t kBackgroundStyle = 4;

    KSCorvidRelockUIAlert();
    // The alert makes its own content: a view controller is a programming error.
    static std::shared_ptr<KSCorvidRelockUIAlert>
    withViewController(const std::shared_ptr<TKViewController>& viewController);

    bool handleMenuButtonTap() override;
    bool handleMenuButtonDoubleTap() override;
    bool handleMenuButtonHeld() override;
    bool handleLockButtonPressed() override;
    void handleAutoLock() override;
    bool shouldPendAlertItemsWhileActive() const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    void activate() override;
    void deactivate() override;

    bool isAnimatingDismiss() const { return _animatingDismiss; }
    static std::shared_ptr<SWUIAnimationFactory> _animationFactory();

private:
    void _scheduleDismissAndLock();
    void _cancelScheduledDismissAndLock() { ++_dismissAndLockGeneration; }

    bool _animatingDismiss = false;
    std::uint64_t _dismissAndLockGeneration = 0;

    void _animateDismiss();
    void _dismissAndLock();
};
