#include "notifications/KSNotificationLongLookBannerDestination.h"

#include "notifications/KSNotificationBannerDestination.h"

#include "usernotifications/NCNotificationContentExtensions.h"
#include "usernotifications/NCNotificationDispatcher.h"

bool KSNotificationLongLookBannerDestination::shouldNotificationRequestPresentAsLongLook(
    const NCNotificationRequestRef& request) {
    return request && request->options().revealsAdditionalContentOnPresentation;
}

bool KSNotificationLongLookBannerDestination::isPreventingAutomaticLock() const {
    return _presentedBanner && _presentedBanner->notificationRequest()->options().preventsAutomaticLock;
}

bool KSNotificationLongLookBannerDestination::shouldReceiveNotificationRequest(
    const NCNotificationRequestRef& request) const {
    return NCNotificationContentExtensions::isSupported() && shouldNotificationRequestPresentAsLongLook(request);
}

bool KSNotificationLongLookBannerDestination::canReceiveNotificationRequest(
    const NCNotificationRequestRef& request) const {
    return shouldReceiveNotificationRequest(request) &&
           (!_presentedBanner || _presentedBannerMatchesNotificationRequest(request));
}

bool KSNotificationLongLookBannerDestination::_presentedBannerMatchesNotificationRequest(
    const NCNotificationRequestRef& request) const {
    if (!_presentedBanner || !request) {
        return false;
    }
    const auto& presented = _presentedBanner->notificationRequest();
    return presented->notificationIdentifier() == request->notificationIdentifier() &&
           presented->sectionIdentifier() == request->sectionIdentifier();
}

void KSNotificationLongLookBannerDestination::postNotificationRequest(
    const NCNotificationRequestRef& request, const std::shared_ptr<TKViewController>& presentingViewController,
    bool animated, Completion completion) {
    const auto parent = _parentDestination.lock();
    if (!request || !presentingViewController || !parent) {
        if (completion) {
            completion();
        }
        return;
    }
    parent->longLookBannerWillPresent(request);
    _presentedBanner = NCNotificationShortLookViewController::withNotificationRequest(request);
    _presentedBanner->setRevealAdditionalContentOnPresentation(true);
    _presentedBanner->setDelegate(std::dynamic_pointer_cast<NCNotificationViewControllerDelegate>(shared_from_this()));
    _presentedBanner->prepareToBePresented();
    const std::weak_ptr<KSNotificationBannerDestination> weakParent = parent;
    presentingViewController->presentViewControllerAnimatedCompletion(
        _presentedBanner, animated, [weakParent, request, completion = std::move(completion)] {
            if (const auto parent = weakParent.lock()) {
                parent->longLookBannerDidPresent(request);
            }
            if (completion) {
                completion();
            }
        });
}

void KSNotificationLongLookBannerDestination::dismissPresentedBannerAnimated(bool animated) {
    if (_presentedBanner) {
        _presentedBanner->dismissShortLookAnimated(animated);
    }
}

void KSNotificationLongLookBannerDestination::notificationViewControllerDidDismissShortLook(
    NCNotificationShortLookViewController& banner, bool finished) {
    if (!finished || _presentedBanner.get() != &banner) {
        return;
    }
    const auto request = banner.notificationRequest();
    _presentedBanner = nullptr;
    if (const auto parent = _parentDestination.lock()) {
        NCLogDispatch().log("Long look dismissed for notification %{public}@", NCLogDigest(request->notificationIdentifier()));
        parent->longLookBannerDidDismiss(request);
    }
}

bool KSNotificationLongLookBannerDestination::notificationViewControllerSuggestsDismissingShortLook(
    NCNotificationShortLookViewController&) {
    // An expanded banner is not flicked away.
    return false;
}

void KSNotificationLongLookBannerDestination::notificationViewControllerRequestPermissionToExecuteAction(
    NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
    const std::function<void(bool)>& completion) {
    if (const auto parent = _parentDestination.lock()) {
        parent->notificationViewControllerRequestPermissionToExecuteAction(banner, action, parameters, completion);
    } else if (completion) {
        completion(false);
    }
}

void KSNotificationLongLookBannerDestination::notificationViewControllerExecuteAction(
    NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
    const std::function<void(bool)>& completion) {
    if (const auto parent = _parentDestination.lock()) {
        parent->notificationViewControllerExecuteAction(banner, action, parameters, completion);
    } else if (completion) {
        completion(false);
    }
}
