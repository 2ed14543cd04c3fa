#pragma once

#include "car/KSCorvidBannerTarget.h"
#include "car/KSCorvidPresenterSuspension.h"

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class KSCorvidAlertItemBannerSource;
class KSCorvidBulletinBannerSource;
class KSCorvidNotificationViewController;
class KSCorvidSessionConfiguring;

// Told before a banner shows and whenever the presenter's state changes (the
// notification window shows itself for state 1 and hides for 0).
class KSCorvidNotificationViewControllerDelegate {
public:
    virtual ~KSCorvidNotificationViewControllerDelegate() = default;
    virtual void notificationViewControllerStateDidChangeFrom(KSCorvidNotificationViewController& controller,
                                                              std::int32_t previousState) = 0;
};

// The car screen's banner presenter: it owns the car banner target and the
// alert-item and bulletin sources that feed it, and follows the target's
// current banner (state 1 while one is up, 0 otherwise). Choosing the banner
// runs its action; putting it away (dismissCurrent, the menu button) runs its
// ignore action. The car screen controller suspends it through
// KSCorvidPresenterSuspension. Make it with make(); main thread only.
class KSCorvidNotificationViewController final : public TKViewController,
                                                 public KSCorvidPresenterSuspension,
                                                 public KSCorvidBannerTargetObserver {
public:
    static constexpr std::int32_t kStateNone = 0;
    static constexpr std::int32_t kStateShowingBanner = 1;

    static std::shared_ptr<KSCorvidNotificationViewController>
    make(std::shared_ptr<KSCorvidSessionConfiguring> configuration);
    ~KSCorvidNotificationViewController() override;

    std::int32_t state() const { return _state; }
    std::shared_ptr<KSCorvidNotificationViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSCorvidNotificationViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    const std::shared_ptr<KSCorvidBannerTarget>& bannerTarget() const { return _bannerTarget; }
    const std::shared_ptr<KSCorvidAlertItemBannerSource>& alertItemBannerSource() const {
        return _alertItemSource;
    }
    const std::shared_ptr<KSCorvidBulletinBannerSource>& _bulletinBannerSource() const {
        return _bulletinSource;
    }
    const std::shared_ptr<KSUIBannerContext>& currentContext() const { return _currentContext; }

    // The car's menu button: YES when it put the banner on screen away.
    bool handleMenuEvent();
    // Puts the banner away as the user does (its ignore action runs).
    void dismissCurrent();
    // The driver chose the banner (the knob's select button, a tap on it).
    void selectCurrent();
    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                const std::string& reason) override;
    bool isSuspended() const { return _bannerTarget->isSuspended(); }

    void corvidBannerTargetDidChangeContextWithDismissReason(KSCorvidBannerTarget& target,
                                                             std::int32_t dismissReason) override;

    explicit KSCorvidNotificationViewController(std::shared_ptr<KSCorvidSessionConfiguring> configuration);

private:
    void _setState(std::int32_t state);

    std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::shared_ptr<KSCorvidBannerTarget> _bannerTarget;
    std::shared_ptr<KSCorvidAlertItemBannerSource> _alertItemSource;
    std::shared_ptr<KSCorvidBulletinBannerSource> _bulletinSource;
    std::shared_ptr<KSUIBannerContext> _currentContext;
    std::int32_t _state = kStateNone;
    std::weak_ptr<KSCorvidNotificationViewControllerDelegate> _delegate;
};
