/*
 * Decides when a notification cell shows substitute content, and keeps the providers of that
 * content in step with the list and the device's lock state. A request passes through the
 * coalescing methods, which make a shown request of the same thread or contact give way. When the
 * list asks for a cell's content, the request's settings and the kind of look select a provider.
 * Hidden previews and countdowns live in maps by key, contact providers in a vector searched in
 * order. Authentication changes run the expand or coalesce method, which re-post requests under
 * the new state.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerNotificationListViewController.h"

#include "applications/KSApplicationController.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNotificationStaticContentProvider.h"
#include "workspace/KSDeviceAccessHost.h"

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <algorithm>
#include <vector>

namespace {

// How much of a request's content may show (its options' content-preview setting).
constexpr std::int64_t kPreviewShownAlways = 0;
// These values are compared in two ways: suppression tests against the two extremes, while the
// methods that expand and coalesce on a lock change pick out the requests whose visibility depends
// on authentication.
constexpr std::int64_t kPreviewShownWhenAuthenticated = 1;
constexpr std::int64_t kPreviewNeverShown = 2;

std::int64_t previewSetting(const NCNotificationRequestRef& request) {
    return request->options().contentPreviewSetting;
}

} // namespace

// A missing host or controller counts as not authenticated, so previews stay hidden while that
// state cannot be established.
bool KSFoyerNotificationListViewController::_isDeviceAuthenticated() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->authenticationController() && host->authenticationController()->isAuthenticated();
}

bool KSFoyerNotificationListViewController::isContentSuppressedForNotificationRequest(
    const NCNotificationRequestRef& request) const {
    const std::int64_t setting = previewSetting(request);
    // With setting 1, an authenticated device tests 1 == 2 and shows the content, while a locked
    // one tests 1 != 0 and hides it. A value outside the three, say 3, behaves like 1.
    return _isDeviceAuthenticated() ? setting == kPreviewNeverShown : setting != kPreviewShownAlways;
}

// Storing and looking up hidden previews must both use this key. Requests with an empty thread
// identifier share one key per section: section "a" gives "a:".
std::string KSFoyerNotificationListViewController::_threadIdentifierForNotificationRequest(
    const NCNotificationRequestRef& request) {
    return request->sectionIdentifier() + ":" + request->threadIdentifier();
}

void KSFoyerNotificationListViewController::_coalesceHiddenPreviewNotificationRequestIfPossible(
    const NCNotificationRequestRef& request) {
    const std::string key = _threadIdentifierForNotificationRequest(request);
    // The lookup inserts an empty entry for a new thread, and the reference lets the else branch
    // fill it in place. Other methods dereference the map's values unchecked, so no entry may be
    // left empty.
    auto& provider = _hiddenPreviewContentProviders[key];
    if (provider) {
        // Held before the provider takes the new request, because the list must remove the request
        // that was on show until now.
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
KSFoyerNotificationListViewController::notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
    NCNotificationPriorityListViewController&, const NCNotificationRequestRef& request,
    const std::shared_ptr<NCNotificationViewController>& viewController) {
    // Suppression is tested first, so a hidden request that also coalesces when locked still gets
    // its thread's preview in a short look. In a long look it falls through to the cases below.
    if (isContentSuppressedForNotificationRequest(request) && viewController->showsShortLook()) {
        const auto found = _hiddenPreviewContentProviders.find(_threadIdentifierForNotificationRequest(request));
        if (found == _hiddenPreviewContentProviders.end()) {
            // Providers for hidden previews are made when a request is coalesced, not here.
            // Without one the list gets null rather than one of the later kinds of content.
            return nullptr;
        }
        // The provider is shared by the whole thread, so it is pointed at the controller that
        // asked last.
        found->second->setDelegate(viewController);
        found->second->setDeviceAuthenticated(_isDeviceAuthenticated());
        return found->second;
    }
    if (request->options().coalescesWhenLocked) {
        auto provider = _phoneCoalescingContentProviderWithSameContactAsNotificationRequest(request);
        // Storing the provider on the first ask is what lets a later request of the same contact
        // find it and replace the shown one.
        if (!provider) {
            provider = std::make_shared<NCNotificationPhoneCoalescingContentProvider>(request);
            _phoneCoalescingContentProviders.push_back(provider);
        }
        provider->setDelegate(viewController);
        return provider;
    }
    if (request->sectionIdentifier() == KSApplicationController::kClockApplicationBundleIdentifier &&
        request->categoryIdentifier() == kAlarmSnoozeCountdownCategory) {
        if (viewController->showsLongLook()) {
            return nullptr;
        }
        const auto stored = _staticContentProviders.find(_identifierForNotificationRequest(request));
        // A repeated ask from the same controller keeps its running countdown. Another controller
        // for the same request gets a new provider instead.
        if (stored != _staticContentProviders.end() && stored->second->delegate() == viewController) {
            return stored->second;
        }
        return _snoozeAlarmNotificationStaticContentProviderForNotificationRequestViewController(request, viewController);
    }
    return nullptr;
}

std::shared_ptr<NCNotificationStaticContentProvider>
KSFoyerNotificationListViewController::_snoozeAlarmNotificationStaticContentProviderForNotificationRequestViewController(
    const NCNotificationRequestRef& request, const std::shared_ptr<NCNotificationViewController>& viewController) {
    auto provider = KSSnoozeAlarmNotificationStaticContentProvider::withNotificationRequest(request, viewController);
    // Measuring must not disturb the visible cell: storing this provider would stop the cell's
    // countdown below and take its place in the map.
    if (viewController == _listViewController->sizingViewController()) {
        provider->invalidateTimer();
        return provider;
    }
    auto& stored = _staticContentProviders[_identifierForNotificationRequest(request)];
    // On a first ask the entry is still null, which the helper accepts. The old countdown has to
    // stop before the assignment drops the map's hold on it.
    _invalidateTimerIfSnoozeAlarmNotificationStaticContentProvider(stored);
    stored = provider;
    return provider;
}

void KSFoyerNotificationListViewController::_invalidateTimerIfSnoozeAlarmNotificationStaticContentProvider(
    const std::shared_ptr<NCNotificationStaticContentProvider>& provider) {
    // The cast yields null for an empty pointer and for other kinds of provider, so both pass
    // through without effect.
    if (const auto snooze = std::dynamic_pointer_cast<KSSnoozeAlarmNotificationStaticContentProvider>(provider)) {
        snooze->invalidateTimer();
    }
}

void KSFoyerNotificationListViewController::notificationListViewControllerDidEndDisplayingCellForNotificationRequest(
    NCNotificationPriorityListViewController&, const NCNotificationRequestRef& request) {
    const auto stored = _staticContentProviders.find(_identifierForNotificationRequest(request));
    if (stored != _staticContentProviders.end()) {
        _invalidateTimerIfSnoozeAlarmNotificationStaticContentProvider(stored->second);
        // With the entry gone, the next ask for this request builds a fresh countdown instead of
        // returning the stopped one.
        _staticContentProviders.erase(stored);
    }
}

// Keyed by notification, not by thread, so two snoozed alarms of one thread keep separate
// countdowns.
std::string KSFoyerNotificationListViewController::_identifierForNotificationRequest(
    const NCNotificationRequestRef& request) {
    return request->sectionIdentifier() + ":" + request->notificationIdentifier();
}

std::shared_ptr<NCNotificationPhoneCoalescingContentProvider>
KSFoyerNotificationListViewController::_phoneCoalescingContentProviderWithSameContactAsNotificationRequest(
    const NCNotificationRequestRef& request) const {
    // The first match wins. A provider is added only after this search finds none.
    const auto found = std::find_if(_phoneCoalescingContentProviders.begin(), _phoneCoalescingContentProviders.end(),
                                    [&](const auto& provider) {
                                        return provider->notificationRequest()->isSameContactAsNotificationRequest(*request);
                                    });
    return found == _phoneCoalescingContentProviders.end() ? nullptr : *found;
}

void KSFoyerNotificationListViewController::_coalesceNotificationRequestIfPossible(
    const NCNotificationRequestRef& request) {
    const auto provider = _phoneCoalescingContentProviderWithSameContactAsNotificationRequest(request);
    if (!provider) {
        return;
    }
    NCLogDispatch().debug("Coalescing notification request %{public}@ with content provider = %@",
                          NCLogDigest(request->notificationIdentifier()), provider->description());
    const auto shown = provider->notificationRequest();
    // The old request leaves the list while the provider still names it; only then does the
    // provider take the new one. The provider object itself stays in the vector.
    _performSelfCorrectingListViewAction([&] { _listViewController->removeNotificationRequest(shown); });
    provider->setNotificationRequest(request);
}

void KSFoyerNotificationListViewController::_updateHiddenPreviewContentProvidersForAuthenticationStateChange() {
    const bool authenticated = _isDeviceAuthenticated();
    // May be null when no hint shows, in which case the loop only passes on the authentication
    // state.
    const NCNotificationRequestRef hinted = _listViewController->notificationRequestShowingHintText();
    for (const auto& [key, provider] : _hiddenPreviewContentProviders) {
        provider->setDeviceAuthenticated(authenticated);
        // The hint text under the request's cell follows the authentication.
        const auto& shown = provider->notificationRequest();
        if (hinted && shown && shown->notificationIdentifier() == hinted->notificationIdentifier()) {
            _listViewController->reloadNotificationRequest(hinted);
        }
    }
}

void KSFoyerNotificationListViewController::_expandHiddenPreviewNotifications() {
    NCLogDispatch().debug("Expanding hidden preview notifications for %@", className());
    std::vector<std::shared_ptr<NCNotificationHiddenPreviewContentProvider>> expanding;
    for (auto entry = _hiddenPreviewContentProviders.begin(); entry != _hiddenPreviewContentProviders.end();) {
        // Settings 0 and 1 expand, 2 stays gathered. The vector keeps the erased providers alive
        // for the loop below.
        if (previewSetting(entry->second->notificationRequest()) != kPreviewNeverShown) {
            expanding.push_back(entry->second);
            entry = _hiddenPreviewContentProviders.erase(entry);
        } else {
            ++entry;
        }
    }
    // Runs after the erasing, so it reaches just the threads that remain hidden.
    _updateHiddenPreviewContentProvidersForAuthenticationStateChange();
    for (const auto& provider : expanding) {
        const auto shown = provider->notificationRequest();
        _listViewController->reloadNotificationRequest(shown);
        // The shown request already has its cell and was merely reloaded. Taking it out of the
        // provider keeps the loop below from posting it a second time.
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
    // Copied out first, since withdrawing changes the list these requests come from. Settings 0
    // and 2 are left alone because locking does not alter whether they show.
    std::copy_if(_listViewController->requests().begin(), _listViewController->requests().end(),
                 std::back_inserter(hiding), [](const NCNotificationRequestRef& request) {
                     return previewSetting(request) == kPreviewShownWhenAuthenticated;
                 });
    for (const auto& request : hiding) {
        withdrawNotificationRequest(request);
    }
    // All are withdrawn before the first is posted again. Posting runs backwards: A, B, C go in as
    // C, B, A, so within a thread the request that stood first arrives last and the others give
    // way to it.
    for (auto request = hiding.rbegin(); request != hiding.rend(); ++request) {
        postNotificationRequest(*request);
    }
}
