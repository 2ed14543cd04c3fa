#pragma once

#include "legacylock/KSLockOverlayViewController.h"
#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>

class KSLockScreenUserPictureView;
class Object;

// The lowest overlay of a shared device's older lock screen: the signed-in
// user's picture, faded out while the notification list shows.
class KSLockScreenUserPictureViewController final : public KSLockOverlayViewController {
public:
    KSLockScreenUserPictureViewController();
    ~KSLockScreenUserPictureViewController() override;

    const std::shared_ptr<KSLockScreenUserPictureView>& userPictureView() const { return _userPictureView; }
    bool shouldBeHidden() const override { return _notificationListVisible; }

    void loadView() override;

private:
    void _setNotificationListVisible(bool visible);

    CNContact _user;
    std::shared_ptr<KSLockScreenUserPictureView> _userPictureView;
    bool _notificationListVisible = false;
    std::shared_ptr<Object> _didAppearToken;
    std::shared_ptr<Object> _didDisappearToken;
};
