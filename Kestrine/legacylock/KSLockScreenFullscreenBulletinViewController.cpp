#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSLockOverlayView.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "workspace/KSLockScreenActionContext.h"

#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KSLockScreenFullscreenBulletinViewController> KSLockScreenFullscreenBulletinViewController::make() {
    auto controller = std::make_shared<KSLockScreenFullscreenBulletinViewController>();
    controller->_observerToken = std::make_shared<Object>();
    const std::weak_ptr<KSLockScreenFullscreenBulletinViewController> weakController = controller;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(controller->_observerToken, std::string(KSLockButtonPressedNotification), nullptr,
                        [weakController](const Notification&) {
                            if (const auto self = weakController.lock())
                                self->lockButtonPressed();
                        });
    center->addObserver(controller->_observerToken, std::string(KSVolumeChangedNotification), nullptr,
                        [weakController](const Notification&) {
                            if (const auto self = weakController.lock())
                                self->handleVolumeButtonPressed();
                        });
    return controller;
}

KSLockScreenFullscreenBulletinViewController::~KSLockScreenFullscreenBulletinViewController() {
    if (_observerToken)
        NotificationCenter::defaultCenter()->removeObserver(_observerToken);
}

TDBulletinRef KSLockScreenFullscreenBulletinViewController::_activeBulletin() const {
    return _bulletinItem ? _bulletinItem->activeBulletin() : nullptr;
}

void KSLockScreenFullscreenBulletinViewController::loadView() {
    _bulletinView = KSLockOverlayView::withFrameStyle(TKScreen::mainScreen()->bounds(), kOverlayStyle);
    setView(_bulletinView);
    updateContent();
}

void KSLockScreenFullscreenBulletinViewController::viewDidAppear(bool animated) {
    KSLockOverlayViewController::viewDidAppear(animated);
    KSLogAlarm().info("Lock screen alarm did appear: bulletin item=%@",
                      _bulletinItem ? _bulletinItem->description() : std::string("(null)"));
}

void KSLockScreenFullscreenBulletinViewController::updateContent() {
    KSLogAlarm().info("Update content for lock screen alarm: bulletin item=%@",
                      _bulletinItem ? _bulletinItem->description() : std::string("(null)"));
    if (!_bulletinView)
        return;
    const auto message = _bulletinItem ? _bulletinItem->message() : std::nullopt;
    _bulletinView->titleLabel()->setText(message.value_or(std::string()));
    _bulletinView->actionButton()->setTitleForState(_titleForAlternateActionButton().value_or(std::string()),
                                                    TKControlStateNormal);
    _bulletinView->setDelegate(sharedFromThis<KSLockScreenFullscreenBulletinViewController>());
}

std::optional<std::string> KSLockScreenFullscreenBulletinViewController::_titleForAlternateActionButton() const {
    const auto bulletin = _activeBulletin();
    if (!bulletin || !bulletin->alternateAction)
        return std::nullopt;
    if (!bulletin->fullAlternateActionLabel.empty())
        return bulletin->fullAlternateActionLabel;
    if (!bulletin->alternateActionLabel.empty())
        return KSIconStringWithName(KSIconLocalizedString("AWAY_ALERT_ALTERNATE_LABEL_FORMAT"),
                                    bulletin->alternateActionLabel);
    return std::nullopt;
}

std::string KSLockScreenFullscreenBulletinViewController::slideToUnlockText() const {
    const auto bulletin = _activeBulletin();
    if (!bulletin)
        return {};
    const auto context =
        KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForBulletin(
            bulletin, bulletin->dismissAction, kActionOrigin, false, nullptr);
    return context ? context->lockLabel() : std::string();
}

std::shared_ptr<KSLockScreenActionContext> KSLockScreenFullscreenBulletinViewController::lockScreenActionContext() const {
    return KSShellServices::current()
        .lock().lockScreenActionContextFactory()
        ->lockScreenActionContextForFullScreenBulletinViewController(
            std::const_pointer_cast<KSLockScreenFullscreenBulletinViewController>(
                sharedFromThis<KSLockScreenFullscreenBulletinViewController>()));
}

bool KSLockScreenFullscreenBulletinViewController::handleVolumeButtonPressed() {
    const auto bulletin = _activeBulletin();
    if (!bulletin || !bulletin->snoozeAction)
        return false;
    performSnoozeAction();
    return true;
}

void KSLockScreenFullscreenBulletinViewController::lockButtonPressed() {
    const auto bulletin = _activeBulletin();
    if (bulletin && bulletin->alternateAction)
        performAlternateAction();
    else
        performDismissAction();
}

void KSLockScreenFullscreenBulletinViewController::handleTapGestureFromView(KSUILockOverlayView&) {
    performAlternateAction();
}

void KSLockScreenFullscreenBulletinViewController::performAlternateAction() {
    const auto bulletin = _activeBulletin();
    performAction(bulletin ? bulletin->alternateAction : std::nullopt);
}

void KSLockScreenFullscreenBulletinViewController::performDismissAction() {
    const auto bulletin = _activeBulletin();
    performAction(bulletin ? bulletin->dismissAction : std::nullopt);
}

void KSLockScreenFullscreenBulletinViewController::performSnoozeAction() {
    const auto bulletin = _activeBulletin();
    performAction(bulletin ? bulletin->snoozeAction : std::nullopt);
}

void KSLockScreenFullscreenBulletinViewController::performAction(const std::optional<TDBulletinAction>& action) {
    if (!action)
        return;
    if (_performedAction) {
        KSLogCommon().error("[%{public}@ already performed action", className());
        return;
    }
    _performedAction = true;
    if (const auto block = TDBulletin::actionBlockForActionWithOrigin(*action, kActionOrigin))
        block();
}
