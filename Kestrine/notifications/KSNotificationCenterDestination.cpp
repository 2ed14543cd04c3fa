/*
 * Feeds notification requests into one list controller and, as that list's delegate, answers its
 * questions and reacts to the user's touches. Section settings and the lock state together decide
 * which sections the list hides and which requests have their preview replaced. The settings are
 * not stored here, so a lock change fetches them again from the destination's own delegate and
 * applies them all. Permission requests, action runs and clearings travel the other way, from the
 * list to that delegate.
 */
#include "notifications/KSNotificationCenterDestination.h"

#include "base/KSShellServices.h"
#include "notifications/KSNCAlertingController.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"

#include "backlight/KSBacklightController.h"
#include "lock/KSLockStateAggregator.h"

#include "foundation/NotificationCenter.h"
#include "usernotifications/NCNotificationDispatcher.h"

// Setup happens outside the constructor because the list's delegates and the observer are given a
// shared_ptr to the destination, which is not available while the constructor runs. An object
// built without make() has a null list, which postNotificationRequest() and most other methods
// dereference unchecked.
std::shared_ptr<KSNotificationCenterDestination>
KSNotificationCenterDestination::make(std::weak_ptr<KSLockStateAggregator> lockStateAggregator,
                                      std::weak_ptr<KSNotificationCenterController> notificationCenterController) {
    auto destination = std::make_shared<KSNotificationCenterDestination>();
    destination->_lockStateAggregator = std::move(lockStateAggregator);
    destination->_notificationCenterController = std::move(notificationCenterController);
    destination->_notificationListViewController = std::make_shared<NCNotificationListViewController>();
    destination->_notificationListViewController->setDestinationDelegate(destination);
    destination->_notificationListViewController->setUserInteractionDelegate(destination);
    destination->_notificationsContainerViewController =
        std::make_shared<NCNotificationListContainerViewController>(destination->_notificationListViewController);
    // The callback captures a weak_ptr so that it does not itself keep the destination alive. A
    // captured shared_ptr would, for as long as the callback is stored, and the destructor that
    // removes the observer could not run in that time.
    const std::weak_ptr<KSNotificationCenterDestination> weakDestination = destination;
    NotificationCenter::defaultCenter()->addObserver(
        destination, std::string(KSAggregateLockStateDidChangeNotification), nullptr,
        [weakDestination](const Notification&) {
            // Locking keeps the destination alive for the length of the call, or yields null once
            // its last owner is gone.
            if (const auto self = weakDestination.lock()) {
                self->_lockStateChanged();
            }
        });
    return destination;
}

// Pairs with addObserver() in make(), which registered this same object.
KSNotificationCenterDestination::~KSNotificationCenterDestination() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// --- Requests from the dispatcher

void KSNotificationCenterDestination::postNotificationRequest(const NCNotificationRequestRef& request) {
    // The request must not be null, as it is dereferenced for the log line. The log gets a digest
    // of the identifier, not the identifier itself.
    NCLogDispatch().debug("Destination %{public}@ received notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
    // Section settings are not consulted on insertion; hiding is done by section identifier, when
    // settings arrive or the lock state changes.
    _notificationListViewController->insertNotificationRequest(request);
}

void KSNotificationCenterDestination::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().debug("Destination %{public}@ modifying notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
    _notificationListViewController->modifyNotificationRequest(request);
}

void KSNotificationCenterDestination::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().debug("Destination %{public}@ withdrawing notification %{public}@", className(),
                          NCLogDigest(request->notificationIdentifier()));
    _notificationListViewController->removeNotificationRequest(request);
}

bool KSNotificationCenterDestination::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    return _notificationListViewController->isContentExtensionVisible(request);
}

bool KSNotificationCenterDestination::handleHomeButtonPress() {
    return _notificationListViewController->dismissModalFullScreenAnimated(true);
}

// --- Sections and previews

bool KSNotificationCenterDestination::_isNotAuthenticated() const {
    const auto aggregator = _lockStateAggregator.lock();
    const std::uint64_t lockState = aggregator ? aggregator->lockState() : 0;
    // Either bit alone is enough, so a device that is blocked but not passcode locked still counts
    // as not authenticated.
    return (lockState & (KSLockStateAggregator::kPasscodeLocked | KSLockStateAggregator::kBlocked)) != 0;
}

bool KSNotificationCenterDestination::_notificationSectionSettingsHidesSection(
    const NCNotificationSectionSettings& settings) const {
    // These two switches hide the section whatever the lock state. With both on and
    // showsInLockScreen off, the section is hidden while locked and shown again by the pass that
    // _lockStateChanged() makes after unlocking.
    if (!settings.notificationsEnabled || !settings.showsInNotificationCenter) {
        return true;
    }
    return _isNotAuthenticated() && !settings.showsInLockScreen;
}

void KSNotificationCenterDestination::_hideOrShowRequestsForNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    if (_notificationSectionSettingsHidesSection(settings)) {
        _notificationListViewController->hideRequestsForNotificationSectionIdentifier(settings.sectionIdentifier,
                                                                                      settings.subSectionIdentifier);
    } else {
        _notificationListViewController->showRequestsForNotificationSectionIdentifier(settings.sectionIdentifier,
                                                                                      settings.subSectionIdentifier);
    }
}

// Each subsection is judged by its own switches and inherits nothing from the parent: a disabled
// parent with one enabled subsection gives a hide call for the parent, then a show call for the
// subsection. Only one level of subsections is visited.
void KSNotificationCenterDestination::_hideOrShowRequestsForParentNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    _hideOrShowRequestsForNotificationSectionSettings(settings);
    for (const auto& subSection : settings.subSectionSettings) {
        _hideOrShowRequestsForNotificationSectionSettings(subSection);
    }
}

void KSNotificationCenterDestination::updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) {
    NCLogDispatch().debug("Destination %{public}@ received section settings for %{public}@", className(),
                          settings.sectionIdentifier);
    _hideOrShowRequestsForParentNotificationSectionSettings(settings);
}

// Recomputes every section from the current state instead of comparing old with new, so a repeated
// notification just makes the same calls again. With no delegate the sections keep their present
// visibility, but the list is still reloaded.
void KSNotificationCenterDestination::_lockStateChanged() {
    if (const auto delegate = this->delegate().lock()) {
        for (const auto& settings : delegate->notificationSectionSettingsForDestination(*this)) {
            _hideOrShowRequestsForParentNotificationSectionSettings(settings);
        }
    }
    // Needed even if no section changed, since the preview answers given to the list depend on the
    // lock state too.
    _notificationListViewController->reloadRequestsWithSuppressedContent();
}

bool KSNotificationCenterDestination::_shouldHidePreviewForNotificationRequest(
    const NCNotificationRequestRef& request) const {
    // A contentPreviewSetting of 0 keeps the preview even while locked; any other value hides it
    // until the device is authenticated.
    return _isNotAuthenticated() && request->options().contentPreviewSetting != 0;
}

bool KSNotificationCenterDestination::notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
    NCNotificationListViewController&, const NCNotificationRequestRef& request) {
    // Uses the same test as the static content below, so a request whose preview is hidden loses
    // its supplementary actions as well.
    return !_shouldHidePreviewForNotificationRequest(request);
}

std::optional<NCNotificationContent>
KSNotificationCenterDestination::notificationListViewControllerStaticContentForNotificationRequest(
    NCNotificationListViewController&, const NCNotificationRequestRef& request) {
    if (!_shouldHidePreviewForNotificationRequest(request)) {
        // An empty result means this destination has no replacement content for the request.
        return std::nullopt;
    }
    return NCNotificationHiddenPreviewContent(request);
}

// --- What the list passes on

void KSNotificationCenterDestination::notificationListViewControllerRequestPermissionToExecuteAction(
    NCNotificationListViewController&, const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
    const Value& parameters, const std::function<void(bool)>& completion) {
    // Exactly one side takes charge of the completion: the delegate if it is alive, otherwise this
    // method, which answers false so the caller is not left waiting. The check for an empty
    // completion matters because calling an empty std::function throws.
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationRequestsPermissionToExecuteAction(*this, action, request, parameters, completion);
    } else if (completion) {
        completion(false);
    }
}

void KSNotificationCenterDestination::notificationListViewControllerRequestsExecuteAction(
    NCNotificationListViewController&, const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
    const Value& parameters, const std::function<void(bool)>& completion) {
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationExecutesAction(*this, action, request, parameters, completion);
    } else if (completion) {
        completion(false);
    }
}

// Only forwards the wish to clear. The list is not changed here; requests leave it through
// withdrawNotificationRequest().
void KSNotificationCenterDestination::notificationListViewControllerRequestsClearingNotificationRequests(
    NCNotificationListViewController&, const std::vector<NCNotificationRequestRef>& requests) {
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationRequestsClearingNotificationRequests(*this, requests);
    }
}

void KSNotificationCenterDestination::notificationListViewControllerRequestsClearingNotificationRequestsInSections(
    NCNotificationListViewController&, const std::set<std::string>& sectionIdentifiers) {
    if (const auto delegate = this->delegate().lock()) {
        delegate->destinationRequestsClearingNotificationRequestsInSections(*this, sectionIdentifiers);
    }
}

// --- The user's interactions

void KSNotificationCenterDestination::_noteSignificantUserInteraction() {
    KSShellServices::current().backlight().backlightController()->resetLockScreenIdleTimer();
    // The alerting controller is held weakly and may be unset or gone, in which case only the idle
    // timer is reset.
    if (const auto alerting = alertingController()) {
        alerting->killRealerts();
    }
}

void KSNotificationCenterDestination::notificationListViewControllerDidSignificantUserInteraction(
    NCNotificationListViewController&) {
    _noteSignificantUserInteraction();
    // What the user did may have moved the list under the search header.
    const auto notificationCenter = _notificationCenterController.lock();
    // The controller, its sheet and the search controller may each be missing, and a null at any
    // step skips the update.
    const auto sheet = notificationCenter ? notificationCenter->viewController() : nullptr;
    if (const auto search = sheet ? sheet->notificationCenterWithSearchViewController() : nullptr) {
        search->updateClippingLineVisibility();
    }
}

void KSNotificationCenterDestination::notificationListViewControllerDidBeginSignificantUserInteraction(
    NCNotificationListViewController&) {
    _noteSignificantUserInteraction();
    // Stays in force until the matching call with the same reason, so each begin needs its finish
    // or the idle timer remains disabled.
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(true,
                                                                                    kIdleTimerDisabledReason);
}

void KSNotificationCenterDestination::notificationListViewControllerDidFinishSignificantUserInteraction(
    NCNotificationListViewController&) {
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(false,
                                                                                    kIdleTimerDisabledReason);
}
