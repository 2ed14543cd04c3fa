#include "legacylock/KSLockScreenFullscreenBulletinAlerts.h"

#include "base/KSLog.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenActionManager.h"

#include <utility>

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

KSLockScreenFullscreenBulletinAlerts::KSLockScreenFullscreenBulletinAlerts(KSLockScreenViewController& lockScreen)
    : _lockScreen(lockScreen) {}

void KSLockScreenFullscreenBulletinAlerts::presentWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) {
    KSLogAlarm().info("Present lock screen alarm: bulletin item=%{public}@", firstBulletinIdentifier(item));
    KSLogAlarm().info("Add lock screen alarm: bulletin item=%@", firstBulletinIdentifier(item));
    _removeAnimated(false);
    _controller = KSLockScreenFullscreenBulletinViewController::make();
    _controller->setBulletinItem(item);
    _overlayContext = std::make_shared<KSLockOverlayContext>(_controller, kFullscreenBulletinPriority);
    _lockScreen.lockScreenActionManager().registerLockScreenActionProviderForSource(_controller,
                                                                                   kFullscreenBulletinActionSource);
    const std::weak_ptr<KSLockScreenViewController> weakLockScreen =
        _lockScreen.sharedFromThis<KSLockScreenViewController>();
    const auto hide = [weakLockScreen](bool hidden) {
        const auto lockScreen = weakLockScreen.lock();
        const auto view = lockScreen ? lockScreen->lockScreenViewIfLoaded() : nullptr;
        if (!view)
            return;
        view->grabbers().setCameraGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
        view->grabbers().setBottomLeftGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
    };
    _overlayContext->setActivationBlock([hide] { hide(true); });
    _overlayContext->setDeactivationBlock([hide] { hide(false); });
    _lockScreen.addOverlayTransitionIfNecessaryAnimatedCompletion(_overlayContext, true, true, nullptr);
}

void KSLockScreenFullscreenBulletinAlerts::modifyWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) {
    if (_controller && _controller->bulletinItem() == item)
        _controller->updateContent();
}

void KSLockScreenFullscreenBulletinAlerts::dismissWithItemReason(const std::shared_ptr<KSAwayBulletinListItem>& item,
                                                                 const std::string& reason) {
    if (_controller && _controller->bulletinItem() == item)
        dismissAnimatedReason(true, reason);
}

void KSLockScreenFullscreenBulletinAlerts::dismissAnimatedReason(bool animated, const std::string& reason) {
    if (!_controller)
        return;
    KSLogAlarm().info("Dismiss lock screen alarm: bulletin item=%{public}@ animated: %d reason=%{public}@",
                      firstBulletinIdentifier(_controller->bulletinItem()), animated, reason);
    _controller->performDismissAction();
    _removeAnimated(animated);
}

void KSLockScreenFullscreenBulletinAlerts::_removeAnimated(bool animated) {
    _controller = nullptr;
    // The action manager is made on first use: a lock screen that never made one has nothing to forget.
    if (_lockScreen._lockScreenActionManager)
        _lockScreen._lockScreenActionManager->registerLockScreenActionProviderForSource(
            nullptr, kFullscreenBulletinActionSource);
    if (const auto context = std::exchange(_overlayContext, nullptr))
        _lockScreen.removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}
