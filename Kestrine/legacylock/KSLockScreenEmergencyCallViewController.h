#pragma once

#include "kestrineuiservices/KSUIEmergencyCallHostViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSLockScreenEmergencyCallViewController;

// Told when the emergency dialer asks to close, or its service ended.
class KSLockScreenEmergencyCallViewControllerDelegate {
public:
    virtual ~KSLockScreenEmergencyCallViewControllerDelegate() = default;
    virtual void dismissEmergencyCallViewController(KSLockScreenEmergencyCallViewController& controller) = 0;
    virtual void emergencyCallViewControllerDidExitWithError(KSLockScreenEmergencyCallViewController& controller,
                                                             const std::optional<std::string>& error) = 0;
};

// The emergency dialer over the lock screens: its background is tinted from
// the wallpaper style of the background style it is drawn over, and it tells
// its delegate, or without one the lock manager's lock screen, when it asks
// to close and when its service ends. Main thread only.
class KSLockScreenEmergencyCallViewController final : public KSUIEmergencyCallHostViewController {
public:
    using RequestCompletion = std::function<void(std::shared_ptr<KSLockScreenEmergencyCallViewController>)>;

    // Answers later, on the main queue, with a new dialer, or with none while
    // the dialer service gives none.
    static void requestEmergencyCallControllerWithCompletion(RequestCompletion completion);

    KSLockScreenEmergencyCallViewController() = default;

    void setDelegate(const std::shared_ptr<KSLockScreenEmergencyCallViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    std::shared_ptr<KSLockScreenEmergencyCallViewControllerDelegate> delegate() const { return _delegate.lock(); }

    void dismiss() override;
    void viewServiceDidTerminateWithError(const std::optional<std::string>& error) override;
    std::shared_ptr<const TKColor> tintColorForBackgroundStyle(std::int64_t style,
                                                               double* outBlurRadius) const override;

private:
    std::weak_ptr<KSLockScreenEmergencyCallViewControllerDelegate> _delegate;

    friend class KSLockScreenEmergencyCallViewControllerTestApi;

    // The blur-only wallpaper style behind an application of that background style.
    static std::int64_t _wallpaperStyleFromBackgroundStyle(std::int64_t style);
};
