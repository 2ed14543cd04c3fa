/*
 * Shows the signed-in user's picture and makes it transparent while the notification list is up.
 * The constructor reads the user's name and subscribes to the list's two notices, which both lead
 * to _setNotificationListVisible. That method keeps the flag that shouldBeHidden reports and
 * adjusts the view if it is loaded.
 */
#include "legacylock/KSLockScreenUserPictureViewController.h"

#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenUserPictureView.h"
#include "update/KSUserSessionController.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKScreen.h"

KSLockScreenUserPictureViewController::KSLockScreenUserPictureViewController() {
    const auto sessions = KSShellServices::current().update().userSessionController();
    // The name is read once here, so a controller keeps the user it was made for.
    _user = CNContact{sessions->currentUserGivenName(), sessions->currentUserFamilyName()};
    // The tokens end with this controller, so the blocks never outlive it.
    const auto center = NotificationCenter::defaultCenter();
    _didAppearToken = center->addObserverForName("KSLockScreenNotificationListDidAppearNotification", nullptr,
                                                 nullptr, [this](const Notification&) {
                                                     _setNotificationListVisible(true);
                                                 });
    _didDisappearToken = center->addObserverForName("KSLockScreenNotificationListDidDisappearNotification", nullptr,
                                                    nullptr, [this](const Notification&) {
                                                        _setNotificationListVisible(false);
                                                    });
}

KSLockScreenUserPictureViewController::~KSLockScreenUserPictureViewController() {
    const auto center = NotificationCenter::defaultCenter();
    center->removeObserver(_didAppearToken);
    center->removeObserver(_didDisappearToken);
}

void KSLockScreenUserPictureViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    _userPictureView = KSLockScreenUserPictureView::withFrameStyle(screen ? screen->bounds() : Rect{}, 1);
    // Setting the contact is what draws the monogram, so it comes before the view is handed over.
    _userPictureView->setContact(_user);
    setView(_userPictureView);
}

void KSLockScreenUserPictureViewController::_setNotificationListVisible(bool visible) {
    // The flag is kept even when no view is loaded, because shouldBeHidden answers from it.
    // viewIfLoaded avoids building the view just to change its alpha.
    _notificationListVisible = visible;
    if (const auto view = viewIfLoaded())
        view->setAlpha(visible ? 0 : 1);
}
