#include "notifications/KSNCNotificationDispatcherDelegate.h"

#include "base/KSShellServices.h"
#include "notifications/KSNotificationBannerDestination.h"

#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "usernotifications/NCNotificationContentExtensions.h"

namespace {

constexpr const char* kUnlockRequestName = "KSNCNotificationDispatcherDelegate";

void unlockFromSource(KSUnlockSource source, const NCNotificationDispatcherDelegate::Completion& completion) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(source);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateOnly);
    request->setName(kUnlockRequestName);
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(request, completion);
}

} // namespace

void KSNCNotificationDispatcherDelegate::dispatcherRequestPermissionToExecuteAction(
    NCNotificationDispatcher&, const NCNotificationActionRef& action,
    const NCNotificationDestination& destination, const NCNotificationRequestRef&, const Value&,
    const Completion& completion) {
    if (!action->requiresAuthentication()) {
        completion(true);
        return;
    }
    unlockFromSource(destination.identifier() == NCNotificationDestinationNotificationCenter
                         ? KSUnlockSource::NotificationCenter
                         : KSUnlockSource::Notification,
                     completion);
}

void KSNCNotificationDispatcherDelegate::dispatcherWillExecuteAction(NCNotificationDispatcher&,
                                                                     const NCNotificationActionRef& action,
                                                                     const NCNotificationRequestRef& request,
                                                                     const Value&,
                                                                     const Completion& completion) {
    const auto banners = bannerDestination();
    const bool extensionsSupported = NCNotificationContentExtensions::isSupported();
    const bool presentingBanner = banners && banners->isPresentingBanner();
    if (action->behavior() == NCMutableNotificationAction::TextInput && !presentingBanner &&
        !extensionsSupported) {
        // Typing a reply needs a banner: present the request modally, and the
        // action itself does not run.
        std::weak_ptr<KSNotificationBannerDestination> weakBanners = banners;
        auto present = [weakBanners, request, action, completion](bool allowed) {
            if (auto strong = weakBanners.lock(); allowed && strong) {
                strong->presentModalBannerForNotificationRequest(request, action);
            }
            completion(false);
        };
        if (action->requiresAuthentication()) {
            _requestAuthenticationWithCompletion(present);
        } else {
            present(true);
        }
        return;
    }
    if (action->activationMode() != NCMutableNotificationAction::Background &&
        action->requiresAuthentication()) {
        _requestAuthenticationWithCompletion(completion);
        return;
    }
    if (!extensionsSupported && action->activationMode() == NCMutableNotificationAction::Background &&
        banners && banners->isPresentingBannerInLongLook()) {
        banners->_dismissPresentedBannerAnimated(true);
    }
    completion(true);
}

std::int64_t
KSNCNotificationDispatcherDelegate::launchOriginFromDestination(const std::string& destinationIdentifier) {
    if (destinationIdentifier == NCNotificationDestinationBanner) {
        return kOriginBanner;
    }
    if (destinationIdentifier == NCNotificationDestinationLockScreen) {
        return kOriginLockScreen;
    }
    if (destinationIdentifier == NCNotificationDestinationNotificationCenter) {
        return kOriginNotificationCenter;
    }
    if (destinationIdentifier == NCNotificationDestinationCorvid) {
        return kOriginCar;
    }
    RaiseInternalInconsistencyIn("Unknown destination " + destinationIdentifier,
                                 "_launchOriginFromDestination:");
}

void KSNCNotificationDispatcherDelegate::_requestAuthenticationWithCompletion(const Completion& completion) {
    unlockFromSource(KSUnlockSource::Notification, completion);
}
