#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

class DispatchGroup;
class KSLockScreenViewController;
class TKDisplayLink;

// Plays the legacy lock screen's exit while it lists notifications: the list
// slides up, the top grabber follows once the list has passed it, the
// stationary content fades and the status bar's clock comes back; with
// reduced motion the lock screen only fades. The caller's own animation
// starts at a fixed moment inside it. One run at a time: a new run replaces
// the group of one still going. Main thread only.
class KSUILockScreenNotificationAnimationHandler final : public Object {
public:
    using Completion = std::function<void(bool finished)>;
    // Called with the completion the caller's animation must call when done
    // and the delay after which it should start.
    using AdditionalAnimations = std::function<void(Completion completion, double delay)>;

    static constexpr double kAdditionalAnimationsDelay = 0.125;
    static constexpr double kStationaryContentDelay = 0.21;
    static constexpr double kStatusBarTimeDelay = 0.79;
    static constexpr double kStatusBarTimeCrossfadeDuration = 0.25;

    explicit KSUILockScreenNotificationAnimationHandler(
        std::shared_ptr<KSLockScreenViewController> lockScreenViewController);
    ~KSUILockScreenNotificationAnimationHandler() override;

    // Without a lock screen the completion gets false at once; otherwise true once every piece has ended.
    void performAnimationWithAdditionalAnimationsCompletion(AdditionalAnimations additionalAnimations,
                                                            Completion completion);

private:
    void _performReducedMotion(const std::shared_ptr<DispatchGroup>& group);
    void _performFullMotion(const std::shared_ptr<DispatchGroup>& group);
    void _displayLinkDidFire();
    void _setRelinquishesGeometry(bool relinquish) const;

    std::shared_ptr<KSLockScreenViewController> _lockScreenViewController;
    std::shared_ptr<TKDisplayLink> _displayLink;
    std::shared_ptr<DispatchGroup> _dispatchGroup;
    // Leaves the group once the top grabber's move has ended.
    std::function<void()> _topGrabberPieceEnded;
};
