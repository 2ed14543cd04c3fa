#include "cover/KSFoyerNotificationListViewController.h"

#include "core/Kestrine.h"
#include "lock/KSUserAuthenticationController.h"

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <algorithm>
#include <vector>

namespace {

// How much of a request's content may show (its options' content-preview setting).
constexpr std::int64_t kPreviewShownAlways = 0;
constexpr std::int64_t kPreviewShownWhenAuthenticated = 1;
constexpr std::int64_t kPreviewNeverShown = 2;

std::int64_t previewSetting(const NCNotificationRequestRef& request) {
    return request->options().contentPreviewSetting;
}

} // namespace

bool KSFoyerNotificationListViewController::_isDeviceAuthenticated() {
    const auto app = KSApp();
    return app && app->authenticationController() && app->authenticationController()->isAuthenticated();
}

bool KSFoyerNotificationListViewController::_isContentSuppressedForNotificationRequest(
    const NCNotificationRequestRef& request) const {
    const std::int64_t setting = previewSetting(request);
    return _isDeviceAuthenticated() ? setting == kPreviewNeverShown : setting != kPreviewShownAlways;
}

std::string KSFoyerNotificationListViewController::_threadIdentifierForNotificationRequest(
    const NCNotificationRequestRef& request) {
    return request->sectionIdentifier() + ":" + request->threadIdentifier();
}

void KSFoyerNotificationListViewController::_coalesceHiddenPreviewNotificationRequestIfPossible(
    const NCNotificationRequestRef& request) {
    const std::string key = _threadIdentifierForNotificationRequest(request);
    auto& provider = _hiddenPreviewContentProviders[key];
    if (provider) {
        const auto shown = provider->notificationRequest();
        _performSelfCorrectingListViewAction([&] { _listViewController->removeNotificationRequest(shown); });
        provider->coalesceHiddenNotificationRequest(request);
    } else {
        provider = std::make_shared<NCNotificationHiddenPreviewContentProvider>(request);
    }
    provider->setDeviceAuthenticated(_isDeviceAuthenticated());
    NCLogDispatch().debug("Coalesced hidden preview notification request %{public}@ with content provider = %@",
                          NCLogDigest(request->notificationIdentifier()), provider->description());
}

std::shared_ptr<NCNotificationStaticContentProvider>
KSFoyerNotificationListViewController::notificationListViewControllerStaticContentProviderForNotificationRequest(
    NCNotificationPriorityListViewController&, const NCNotificationRequestRef& request) {
    if (!_isContentSuppressedForNotificationRequest(request)) {
        return nullptr;
    }
    const auto found = _hiddenPreviewContentProviders.find(_threadIdentifierForNotificationRequest(request));
    if (found == _hiddenPreviewContentProviders.end()) {
        return nullptr;
    }
    found->second->setDeviceAuthenticated(_isDeviceAuthenticated());
    return found->second;
}

void KSFoyerNotificationListViewController::_updateHiddenPreviewContentProvidersForAuthenticationStateChange() {
    const bool authenticated = _isDeviceAuthenticated();
    for (const auto& [key, provider] : _hiddenPreviewContentProviders) {
        provider->setDeviceAuthenticated(authenticated);
    }
}

void KSFoyerNotificationListViewController::_expandHiddenPreviewNotifications() {
    NCLogDispatch().debug("Expanding hidden preview notifications for %@", className());
    std::vector<std::shared_ptr<NCNotificationHiddenPreviewContentProvider>> expanding;
    for (auto entry = _hiddenPreviewContentProviders.begin(); entry != _hiddenPreviewContentProviders.end();) {
        if (previewSetting(entry->second->notificationRequest()) != kPreviewNeverShown) {
            expanding.push_back(entry->second);
            entry = _hiddenPreviewContentProviders.erase(entry);
        } else {
            ++entry;
        }
    }
    _updateHiddenPreviewContentProvidersForAuthenticationStateChange();
    for (const auto& provider : expanding) {
        const auto shown = provider->notificationRequest();
        _listViewController->reloadNotificationRequest(shown);
        provider->removeCoalescedNotificationRequest(shown);
        for (const auto& earlier : provider->coalescedNotificationRequests()) {
            postNotificationRequest(earlier);
        }
    }
}

void KSFoyerNotificationListViewController::_coalesceHiddenPreviewNotifications() {
    NCLogDispatch().debug("Coalescing hidden preview notifications for %@", className());
    _updateHiddenPreviewContentProvidersForAuthenticationStateChange();
    std::vector<NCNotificationRequestRef> hiding;
    std::copy_if(_listViewController->requests().begin(), _listViewController->requests().end(),
                 std::back_inserter(hiding), [](const NCNotificationRequestRef& request) {
                     return previewSetting(request) == kPreviewShownWhenAuthenticated;
                 });
    for (const auto& request : hiding) {
        withdrawNotificationRequest(request);
    }
    for (auto request = hiding.rbegin(); request != hiding.rend(); ++request) {
        postNotificationRequest(*request);
    }
}
