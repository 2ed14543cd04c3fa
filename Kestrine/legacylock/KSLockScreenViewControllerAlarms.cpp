// The older lock screen's full-screen bulletins (alarms): an overlay of
// priority 5 that the notification list presents, updates and dismisses.
#include "legacylock/KSLockScreenViewController.h"

#include "base/KSLog.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSLockScreenActionManager.h"

namespace {

constexpr std::uint64_t kFullscreenBulletinPriority = 5;
constexpr const char* kFullscreenBulletinRequester = "FullscreenBulletin";
constexpr std::uint64_t kFullscreenBulletinActionSource = 3;

std::string firstBulletinIdentifier(const std::shared_ptr<KSAwayBulletinListItem>& item) {
    if (!item || item->bulletins().empty())
        return "(null)";
    return item->bulletins().front()->bulletinID;
}

} // namespace

void KSLockScreenViewController::presentFullscreenBulletinAlertWithItem(
    const std::shared_ptr<KSAwayBulletinListItem>& item) {
    KSLogAlarm().info("Present lock screen alarm: bulletin item=%{public}@", firstBulletinIdentifier(item));
    _addFullscreenBulletinViewWithItem(item);
}

void KSLockScreenViewController::modifyFullscreenBulletinAlertWithItem(
    const std::shared_ptr<KSAwayBulletinListItem>& item) {
    if (_fullscreenBulletinController && _fullscreenBulletinController->bulletinItem() == item)
        _fullscreenBulletinController->updateContent();
}

void KSLockScreenViewController::dismissFullscreenBulletinAlertWithItemReason(
    const std::shared_ptr<KSAwayBulletinListItem>& item, const std::string& reason) {
    if (_fullscreenBulletinController && _fullscreenBulletinController->bulletinItem() == item)
        _dismissFullscreenBulletinAlertAnimatedReason(true, reason);
}

void KSLockScreenViewController::_addFullscreenBulletinViewWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) {
    KSLogAlarm().info("Add lock screen alarm: bulletin item=%@", firstBulletinIdentifier(item));
    _removeFullscreenBulletinViewAnimated(false);
    _fullscreenBulletinController = KSLockScreenFullscreenBulletinViewController::make();
    _fullscreenBulletinController->setBulletinItem(item);
    _fullScreenBulletinOverlayContext =
        std::make_shared<KSLockOverlayContext>(_fullscreenBulletinController, kFullscreenBulletinPriority);
    lockScreenActionManager().registerLockScreenActionProviderForSource(_fullscreenBulletinController,
                                                                        kFullscreenBulletinActionSource);
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    const auto hide = [weakSelf](bool hidden) {
        const auto self = weakSelf.lock();
        const auto view = self ? self->lockScreenViewIfLoaded() : nullptr;
        if (!view)
            return;
        view->setCameraGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
        view->setBottomLeftGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
        view->setMediaControlsHiddenForRequester(hidden, kFullscreenBulletinRequester);
    };
    _fullScreenBulletinOverlayContext->setActivationBlock([hide] { hide(true); });
    _fullScreenBulletinOverlayContext->setDeactivationBlock([hide] { hide(false); });
    addOverlayTransitionIfNecessaryAnimatedCompletion(_fullScreenBulletinOverlayContext, true, true, nullptr);
}

void KSLockScreenViewController::_removeFullscreenBulletinViewAnimated(bool animated) {
    _fullscreenBulletinController = nullptr;
    if (_lockScreenActionManager)
        _lockScreenActionManager->registerLockScreenActionProviderForSource(nullptr, kFullscreenBulletinActionSource);
    if (const auto context = std::exchange(_fullScreenBulletinOverlayContext, nullptr))
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

void KSLockScreenViewController::_dismissFullscreenBulletinAlertAnimatedReason(bool animated, const std::string& reason) {
    if (!_fullscreenBulletinController)
        return;
    KSLogAlarm().info("Dismiss lock screen alarm: bulletin item=%{public}@ animated: %d reason=%{public}@",
                      firstBulletinIdentifier(_fullscreenBulletinController->bulletinItem()), animated, reason);
    _fullscreenBulletinController->performDismissAction();
    _removeFullscreenBulletinViewAnimated(animated);
}
