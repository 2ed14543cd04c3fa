#pragma once

#include "car/KSCorvidBannerTarget.h"
#include "car/KSCorvidNotificationLayout.h"
#include "car/KSCorvidPresenterSuspension.h"

#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSUIBannerTargetManager;
class KSCarBannerNotificationView;
class KSCorvidAlertItemBannerSource;
class KSCorvidBannerCell;
class KSCorvidBulletinBannerSource;
class KSCorvidNotificationViewController;
class KSCorvidSessionConfiguring;
class KSCorvidSystemGestureManager;
class TKSwipeGestureRecognizer;
class TKTapGestureRecognizer;

// Told before a banner shows and whenever the presenter's state changes (the
// notification window shows itself for state 1 and hides for 0).
class KSCorvidNotificationViewControllerDelegate {
public:
    virtual ~KSCorvidNotificationViewControllerDelegate() = default;
    virtual void notificationViewControllerWillDisplayBannerView(KSCorvidNotificationViewController&,
                                                                 KSCorvidBannerCell&) {}
    virtual void notificationViewControllerStateDidChangeFrom(KSCorvidNotificationViewController& controller,
                                                              std::int32_t previousState) = 0;
};

// The car screen's banner presenter: it owns the car banner target and the
// alert-item and bulletin sources that feed it, and shows the target's
// current banner in one cell across the top of the screen, sliding in from
// above and fading out (state 1 while a banner or its choice of sub-actions
// is up, 0 otherwise). Choosing the banner (a tap, the knob's select button)
// runs its action, or brings up the choice of its sub-actions; the knob's
// back button, an upward swipe on the touchpad, a tap outside the banner and
// the car's menu button put it away (its ignore action runs). The car screen
// controller suspends it through KSCorvidPresenterSuspension. Make it with
// make(); main thread only.
class KSCorvidNotificationViewController final : public TKViewController,
                                                 public KSCorvidPresenterSuspension,
                                                 public KSCorvidBannerTargetObserver,
                                                 public TKGestureRecognizerDelegate {
public:
    static constexpr std::int32_t kStateNone = 0;
    static constexpr std::int32_t kStateShowingBanner = 1;
    static constexpr double kTransitionDuration = 0.3;

    // The system gesture manager (may be none off a car display) receives
    // the tap outside the banner.
    static std::shared_ptr<KSCorvidNotificationViewController>
    make(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
         std::shared_ptr<KSCorvidSystemGestureManager> systemGestureManager);
    ~KSCorvidNotificationViewController() override;

    std::int32_t state() const { return _state; }
    std::shared_ptr<KSCorvidNotificationViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSCorvidNotificationViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    const std::shared_ptr<KSCorvidSessionConfiguring>& configuration() const { return _configuration; }
    const std::shared_ptr<KSCorvidBannerTarget>& bannerTarget() const { return _bannerTarget; }
    const std::shared_ptr<KSCorvidAlertItemBannerSource>& alertItemBannerSource() const {
        return _alertItemSource;
    }
    const std::shared_ptr<KSCorvidBulletinBannerSource>& _bulletinBannerSource() const {
        return _bulletinSource;
    }
    const std::shared_ptr<KSUIBannerContext>& currentContext() const { return _currentContext; }
    const std::shared_ptr<KSCorvidBannerCell>& currentCell() const { return _currentCell; }
    const std::optional<std::vector<std::string>>& currentSubActionLabels() const { return _currentSubActionLabels; }
    bool isTouchCapable() const { return _touchCapable; }
    const std::shared_ptr<KSCorvidNotificationLayout>& notificationsLayout() const { return _notificationsLayout; }
    const std::shared_ptr<TKTapGestureRecognizer>& backGestureRecognizer() const { return _backGestureRecognizer; }
    const std::shared_ptr<TKTapGestureRecognizer>& selectGestureRecognizer() const { return _selectGestureRecognizer; }
    const std::shared_ptr<TKTapGestureRecognizer>& cellTapGestureRecognizer() const { return _cellTapGestureRecognizer; }
    const std::shared_ptr<TKSwipeGestureRecognizer>& dismissNotificationTouchpadSwipeGestureRecognizer() const {
        return _dismissNotificationTouchpadSwipeGestureRecognizer;
    }
    const std::shared_ptr<TKTapGestureRecognizer>& cancelNotificationTapGestureRecognizer() const {
        return _cancelNotificationTapGestureRecognizer;
    }

    // The car's menu button: true when it put the banner on screen away, and
    // also for the one that follows a tap outside the banner (that tap has
    // put the banner away already).
    bool handleMenuEvent();
    // The car's knob turned while the banner window has the focus: a banner
    // shown, with no choice of its sub-actions up, goes away. Answers whether
    // the turn was taken; the choice's own turns are the focus system's.
    bool wheelChangedWithEvent(std::int64_t detents);
    // Puts the banner away as the user does (its ignore action runs).
    void dismissCurrent();
    // The driver chose the banner (the knob's select button, a tap on it):
    // its action runs, or the choice of its sub-actions comes up.
    void selectCurrent();
    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                const std::string& reason) override;
    bool isSuspended() const { return _bannerTarget->isSuspended(); }

    void corvidBannerTargetDidChangeContextWithDismissReason(KSCorvidBannerTarget& target,
                                                             std::int32_t dismissReason) override;

    // A tap on the banner cell selects it; the presenter shows one item only.
    void collectionViewDidSelectItem(std::size_t item);

    void loadView() override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;

    // Its banner target and sources register with `bannerTargets`, the
    // process's banner target manager.
    KSCorvidNotificationViewController(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                       std::shared_ptr<KSCorvidSystemGestureManager> systemGestureManager,
                                       const std::weak_ptr<KSUIBannerTargetManager>& bannerTargets);

private:
    void _setState(std::int32_t state);
    std::shared_ptr<KSCarBannerNotificationView> _collectionView();
    std::shared_ptr<KSCorvidBannerCell> _cellForCurrentContext();
    void _willDisplayCell(const std::shared_ptr<KSCorvidBannerCell>& cell);
    void _didEndDisplayingCell(const std::shared_ptr<KSCorvidBannerCell>& cell);
    // Lays the banner out anew and moves the cells: `removed` (told why it
    // goes, unless the reason is absent) slides out; a cell for the current
    // context, when `insert`, slides in.
    void _performBatchUpdate(const std::shared_ptr<KSCorvidBannerCell>& removed, std::optional<std::int32_t> reason,
                             bool insert);
    void _presentSubActionsForItem(const class KSCorvidBannerItem& item);

    std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::shared_ptr<KSCorvidSystemGestureManager> _systemGestureManager;
    bool _touchCapable = false;
    bool _dismissingForSystemGesture = false;
    std::shared_ptr<TKTapGestureRecognizer> _backGestureRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _selectGestureRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _cellTapGestureRecognizer;
    std::shared_ptr<KSCorvidBannerTarget> _bannerTarget;
    std::shared_ptr<KSCorvidAlertItemBannerSource> _alertItemSource;
    std::shared_ptr<KSCorvidBulletinBannerSource> _bulletinSource;
    std::shared_ptr<KSUIBannerContext> _currentContext;
    std::optional<std::vector<std::string>> _currentSubActionLabels;
    std::shared_ptr<KSCorvidBannerCell> _currentCell;
    std::int32_t _state = kStateNone;
    std::shared_ptr<KSCorvidNotificationLayout> _notificationsLayout;
    std::shared_ptr<KSCarBannerNotificationView> _notificationsView;
    std::shared_ptr<TKTapGestureRecognizer> _cancelNotificationTapGestureRecognizer;
    std::shared_ptr<TKSwipeGestureRecognizer> _dismissNotificationTouchpadSwipeGestureRecognizer;
    std::weak_ptr<KSCorvidNotificationViewControllerDelegate> _delegate;

    friend class KSCorvidNotificationViewControllerTestApi;

    // What the recognizers do: the knob's back and select buttons, an
    // upward touchpad swipe, a tap outside the banner.
    void _performBackGesture();
    void _performSelectGesture();
    void _performSwipeGesture(TKGestureRecognizer& recognizer);
    void _performCancelNotificationTapGesture();
};
