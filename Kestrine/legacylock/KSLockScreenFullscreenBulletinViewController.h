#pragma once

#include "legacylock/KSLockOverlayViewController.h"

#include "kestrineuiservices/KSUILockOverlayView.h"
#include "lock/KSLockScreenActionProvider.h"
#include "tidings/TDBulletin.h"

#include <memory>
#include <optional>
#include <string>

class KSAwayBulletinListItem;
class KSLockOverlayView;

// A bulletin shown full screen over the older lock screen (an alarm going
// off): its message as the title, its alternate action (snooze, for an
// alarm) as the button. A volume button snoozes, the lock button performs
// the alternate action or else dismisses, a tap performs the alternate
// action, and unlocking dismisses; at most one of the bulletin's actions is
// ever sent. While it shows, the host offers its unlock action to the
// lock-screen actions (source 3). Main thread only.
class KSLockScreenFullscreenBulletinViewController final : public KSLockOverlayViewController,
                                                           public KSUILockOverlayViewDelegate,
                                                           public KSLockScreenActionProvider {
public:
    static constexpr std::int64_t kOverlayStyle = 2;
    static constexpr std::int64_t kActionOrigin = 4;

    // Listens to the lock and volume buttons until it goes.
    static std::shared_ptr<KSLockScreenFullscreenBulletinViewController> make();
    KSLockScreenFullscreenBulletinViewController() = default;
    ~KSLockScreenFullscreenBulletinViewController() override;

    const std::shared_ptr<KSAwayBulletinListItem>& bulletinItem() const { return _bulletinItem; }
    void setBulletinItem(std::shared_ptr<KSAwayBulletinListItem> item) { _bulletinItem = std::move(item); }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // The title and button from the item's active bulletin.
    void updateContent();
    // What the slide-to-unlock line says unlocking will do.
    std::string slideToUnlockText() const;

    // Buttons: each answers whether the press was handled.
    bool handleVolumeButtonPressed();
    bool handleVolumeUpButtonPressed() { return handleVolumeButtonPressed(); }
    bool handleVolumeDownButtonPressed() { return handleVolumeButtonPressed(); }
    void lockButtonPressed();
    void handleTapGestureFromView(KSUILockOverlayView& view) override;

    void performAlternateAction();
    void performDismissAction();
    void performSnoozeAction();
    void performUnlockAction() { performDismissAction(); }
    // The unlock dismisses the bulletin.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override;
    void performAction(const std::optional<TDBulletinAction>& action);
    bool performedAction() const { return _performedAction; }

private:
    TDBulletinRef _activeBulletin() const;

    std::shared_ptr<KSLockOverlayView> _bulletinView;
    bool _performedAction = false;
    std::shared_ptr<KSAwayBulletinListItem> _bulletinItem;
    std::shared_ptr<Object> _observerToken;

    friend class KSLockScreenFullscreenBulletinViewControllerTestApi;

    std::optional<std::string> _titleForAlternateActionButton() const;
};
