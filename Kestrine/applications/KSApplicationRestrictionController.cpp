/*
 * Works out which tags make applications visible and which hide them, and hands both sets to
 * observers. Notifications, preference changes and calls from the registry's side refresh cached
 * state (restricted identifiers, enabled capability tags, two visibility flags), and
 * _postRestrictionState then builds both sets afresh from it. Nothing is posted until
 * beginPostingChanges has run, but restrictions can be calculated, and running applications quit,
 * before that. Posting and capability registration call sharedFromThis, so the controller has to
 * be owned by a shared_ptr before either happens.
 */
#include "applications/KSApplicationRestrictionController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionDataSource.h"
#include "base/KSDefaults.h"
#include "base/KSExternalCarrierDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSApplicationDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "praxwarden/PWProfileConnection.h"

#include <algorithm>
#include <utility>

namespace {

// A null or non-boolean answer counts as no, so only an explicit true enables a tag.
bool isTrue(const Value& answer) {
    return answer.isBoolean() && answer.boolValue();
}

} // namespace

// The capability is asked once and kept for the controller's life; _updateVisibilityPreferences
// combines it with freshly read preferences. No restrictions are calculated here, so
// _restrictedIdentifiers stays empty until the first update.
KSApplicationRestrictionController::KSApplicationRestrictionController(
    std::weak_ptr<KSApplicationRestrictionDataSource> dataSource)
    : _dataSource(std::move(dataSource)),
      _hasHideNonDefaultSystemAppsCapability(
          isTrue(DeviceInfo::capabilityAnswer(kHideNonDefaultAppsCapability))) {
    // These notices and device management's reports may come on any thread;
    // the controller works (and quits applications) on the main queue only.
    const auto center = NotificationCenter::defaultCenter();
    // These three notices can alter inputs of the restricted set, so they share one full
    // recalculation. Passing false keeps observers undisturbed when the result comes out the same.
    // The blocks hold a bare `this`, which is why the tokens are kept for the destructor to
    // remove.
    for (const std::string_view name :
         {kNewSIMNotification, kCarrierBundleChangedNotification, PWEffectiveSettingsChangedNotification}) {
        _notificationTokens.push_back(center->addObserverForName(
            std::string(name), nullptr, DispatchQueue::main(),
            [this](const Notification&) { _updateRestrictionsAndForcePost(false); }));
    }
    // A changed profile list only tells the data source to refresh its overrides. Nothing is
    // posted from here; a changed override is announced through noteVisibilityOverridesDidChange.
    _notificationTokens.push_back(
        center->addObserverForName(std::string(PWProfileListChangedNotification), nullptr,
                                   DispatchQueue::main(), [this](const Notification&) {
                                       if (const auto dataSource = _dataSource.lock()) {
                                           dataSource->noteNeedsToRefreshVisiblityOverrides();
                                       }
                                   }));
    _preferencesObservation =
        KSShellServices::current().base().localDefaults()->applicationDefaults()->observeDefaultsOnQueueWithBlock(
            {"shouldShowInternalApplications", "shouldShowNonDefaultSystemApplications"},
            DispatchQueue::main(), [this] { _updateVisibilityPreferences(); });
}

KSApplicationRestrictionController::~KSApplicationRestrictionController() {
    for (const auto& token : _notificationTokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
    // The capability observer has its own token, outside _notificationTokens, because it is
    // replaced whenever the set of valid tags changes.
    _cancelCapabilityRegistration();
    if (_preferencesObservation) {
        _preferencesObservation->invalidate();
    }
}

void KSApplicationRestrictionController::addObserver(
    const std::shared_ptr<KSApplicationRestrictionObserver>& observer) {
    KS_ASSERT(observer != nullptr, "observer cannot be nil");
    // Adding an observer twice has no effect: it is stored once and does not hear the state again.
    if (_observers.contains(observer)) {
        return;
    }
    _observers.add(observer);
    // Before posting has begun the observer hears nothing here; it gets its first state from
    // beginPostingChanges.
    if (_canPostRestrictionState) {
        observer->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
            sharedFromThis<KSApplicationRestrictionController>(), visibleTags(), hiddenTags());
    }
}

void KSApplicationRestrictionController::removeObserver(const KSApplicationRestrictionObserver* observer) {
    _observers.remove(observer);
}

// Answers false for every identifier until the first calculation has filled
// _restrictedIdentifiers.
bool KSApplicationRestrictionController::isApplicationIdentifierRestricted(
    const std::string& bundleIdentifier) const {
    return _restrictedIdentifiers && _restrictedIdentifiers->contains(bundleIdentifier);
}

std::set<std::string> KSApplicationRestrictionController::visibleTags() const {
    std::set<std::string> tags = _enabledTags;
    if (_showInternalApps) {
        tags.emplace(kInternalAppTag);
    }
    if (_showAllSystemApps) {
        tags.emplace(kNonDefaultSystemAppTag);
    }
    return tags;
}

// The result mixes bundle identifiers with tags: with "com.example.a" restricted and no overrides
// it is {"com.example.a", "hidden"}. Before the first calculation, or once the data source is
// gone, the part each would supply is left out.
std::set<std::string> KSApplicationRestrictionController::hiddenTags() const {
    std::set<std::string> tags = _restrictedIdentifiers.value_or(std::set<std::string>{});
    tags.emplace(kHiddenTag);
    if (const auto dataSource = _dataSource.lock()) {
        tags.merge(dataSource->bundleIdentifiersWithVisibilityOverrideHidden());
    }
    return tags;
}

bool KSApplicationRestrictionController::_isValidTag(const std::string& tag) {
    const auto cached = _tagValidityMap.find(tag);
    if (cached != _tagValidityMap.end()) {
        return cached->second;
    }
    // A tag is valid if the device gives any answer at all, so one that answers false is valid but
    // not enabled. The result is cached for the controller's life, for invalid tags too.
    const bool valid = !DeviceInfo::capabilityAnswer(tag).isNull();
    _tagValidityMap.emplace(tag, valid);
    return valid;
}

// Builds the union over all applications, so a tag shared by two of them stays valid until neither
// carries it.
std::set<std::string> KSApplicationRestrictionController::_validTags() const {
    std::set<std::string> tags;
    for (const auto& [identifier, validTags] : _validTagsByIdentifier) {
        tags.insert(validTags.begin(), validTags.end());
    }
    return tags;
}

// Updates the per-application tags and ranks first, then compares the unions and enabled tags with
// the copies taken at the start. Those comparisons decide whether to register again, recalculate
// restrictions or merely post.
void KSApplicationRestrictionController::noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(
    const std::set<std::string>& added, const std::set<std::string>& modified,
    const std::set<std::string>& removed) {
    KS_ASSERT_MAIN_THREAD();
    const std::set<std::string> oldEnabledTags = _enabledTags;
    const std::set<std::string> oldValidTags = _validTags();
    bool ranksChanged = false;
    for (const std::string& identifier : removed) {
        _validTagsByIdentifier.erase(identifier);
        // Erasing counts as a change only if a rank was stored, so removing a system application
        // does not by itself trigger a recalculation here.
        ranksChanged |= _ratingRanksByIdentifier.erase(identifier) > 0;
    }
    const auto dataSource = _dataSource.lock();
    std::set<std::string> changed = added;
    changed.insert(modified.begin(), modified.end());
    for (const std::string& identifier : changed) {
        const auto application =
            dataSource ? dataSource->applicationWithBundleIdentifier(identifier) : nullptr;
        std::vector<std::string> validTags;
        for (const std::string& tag : application ? application->info()->tags() : std::vector<std::string>{}) {
            if (_isValidTag(tag)) {
                validTags.push_back(tag);
            }
        }
        // Applications without valid tags get no entry, which also clears tags that a modified
        // application has lost.
        if (validTags.empty()) {
            _validTagsByIdentifier.erase(identifier);
        } else {
            _validTagsByIdentifier[identifier] = std::move(validTags);
        }
        // An identifier without an application counts as a non-system one of rank 0.
        if (application && application->isSystemApplication()) {
            // An application that has become a system one loses its stored rank, and so drops out
            // of the maximum-rating check.
            ranksChanged |= _ratingRanksByIdentifier.erase(identifier) > 0;
        } else {
            const std::int32_t rank = application ? application->info()->ratingRank() : 0;
            const auto [stored, inserted] = _ratingRanksByIdentifier.try_emplace(identifier, rank);
            // A first entry counts as a change even at rank 0, since the maximum rating has not
            // yet been applied to that identifier.
            if (inserted || stored->second != rank) {
                stored->second = rank;
                ranksChanged = true;
            }
        }
    }
    const std::set<std::string> validTags = _validTags();
    // The enabled tags are rebuilt only when the union differs or no registration exists. If one
    // application's tag is already carried by another, the union is equal and both the
    // registration and _enabledTags are kept.
    if (!_tagsNotificationToken || validTags != oldValidTags) {
        _cancelCapabilityRegistration();
        _enabledTags.clear();
        if (!validTags.empty()) {
            _registerForCapabilityAnswers(validTags);
        }
    }
    // The allow list is matched against installed identifiers, so it matters when identifiers come
    // or go, not when an application is merely modified.
    const bool allowListMatters = PWProfileConnection::sharedConnection()->effectiveAllowedAppBundleIDs() &&
                                  (!added.empty() || !removed.empty());
    const bool tagsChanged = _enabledTags != oldEnabledTags;
    // At most one post results. The recalculation is forced when tags changed, because an
    // unchanged restricted set would otherwise return without telling observers about the new
    // tags.
    if (allowListMatters || ranksChanged) {
        _updateRestrictionsAndForcePost(tagsChanged);
    } else if (tagsChanged) {
        _postRestrictionState();
    }
}

// Only adds to _enabledTags, so the caller must cancel the old registration and clear the set
// first. The block holds the controller weakly and does nothing once it is gone.
void KSApplicationRestrictionController::_registerForCapabilityAnswers(
    const std::set<std::string>& validTags) {
    const std::weak_ptr<KSApplicationRestrictionController> weakSelf =
        sharedFromThis<KSApplicationRestrictionController>();
    _tagsNotificationToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(DeviceInfo::kCapabilitiesDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_capabilityAnswersDidChange();
            }
        });
    // The answers are read after the observer is in place, so a change that arrives during the
    // loop still leads to a fresh reading.
    for (const std::string& tag : validTags) {
        const Value answer = DeviceInfo::capabilityAnswer(tag);
        KSLogCommon().info("Capability %@ answers %@", tag, answer);
        if (isTrue(answer)) {
            _enabledTags.insert(tag);
        }
    }
}

void KSApplicationRestrictionController::_cancelCapabilityRegistration() {
    if (_tagsNotificationToken) {
        // The exchange empties the member as it hands over the token, so a second cancel does
        // nothing and the next update sees that no registration exists.
        NotificationCenter::defaultCenter()->removeObserver(std::exchange(_tagsNotificationToken, nullptr));
    }
}

// Asks again for every valid tag instead of relying on the notification to name the changed ones,
// and posts even if the enabled tags come out the same.
void KSApplicationRestrictionController::_capabilityAnswersDidChange() {
    KS_ASSERT_MAIN_THREAD();
    for (const std::string& tag : _validTags()) {
        const Value answer = DeviceInfo::capabilityAnswer(tag);
        KSLogCommon().info("Capability %@ (enabled: %@) now answers %@", tag,
                           _enabledTags.contains(tag) ? "YES" : "NO", answer);
        if (isTrue(answer)) {
            _enabledTags.insert(tag);
        } else {
            _enabledTags.erase(tag);
        }
    }
    _postRestrictionState();
}

void KSApplicationRestrictionController::noteVisibilityOverridesDidChange() {
    _postRestrictionState();
}

void KSApplicationRestrictionController::beginPostingChanges() {
    KS_ASSERT_MAIN_THREAD();
    if (_canPostRestrictionState) {
        return;
    }
    // Posting is still off at this point, so this call and the calculation below only fill in
    // state. Observers then hear one complete state from the final post instead of several partial
    // ones.
    _updateVisibilityPreferences();
    // An earlier notice or registry change may already have calculated the restrictions, in which
    // case they are kept.
    if (!_restrictedIdentifiers) {
        _updateRestrictionsAndForcePost(false);
    }
    _canPostRestrictionState = true;
    _postRestrictionState();
}

// Builds the restricted set from nothing each time, in an order that settles conflicts:
// device-management rules add, always-available applications are taken out, and carrier-disabled
// ones are added last. With `force` the state is posted even if the set is unchanged.
void KSApplicationRestrictionController::_updateRestrictionsAndForcePost(bool force) {
    KS_ASSERT_MAIN_THREAD();
    const auto profiles = PWProfileConnection::sharedConnection();
    std::set<std::string> restricted = profiles->effectiveRestrictedAppBundleIDs();
    const auto dataSource = _dataSource.lock();
    const auto& allowed = profiles->effectiveAllowedAppBundleIDs();
    // An allow list restricts each installed identifier it does not name: with {a} allowed and {a,
    // b} installed, b is restricted. An allow list that is present but empty restricts all of
    // them, while an absent one, or single-app mode, restricts none this way.
    if (allowed && !profiles->isInSingleAppMode() && dataSource) {
        for (std::string& identifier : dataSource->allBundleIdentifiers()) {
            if (!allowed->contains(identifier)) {
                restricted.insert(std::move(identifier));
            }
        }
    }
    if (const auto& maximumRating = profiles->effectiveMaximumAppsRating()) {
        // Rated at the maximum is allowed; system applications have no rank.
        for (const auto& [identifier, rank] : _ratingRanksByIdentifier) {
            // With a maximum of 300, a rank of 300 passes and 400 is restricted. Rank 0, used for
            // unknown applications, passes any maximum of 0 or more.
            if (rank > *maximumRating) {
                restricted.insert(identifier);
            }
        }
    }
    if (dataSource) {
        for (const std::string& identifier : dataSource->alwaysAvailableApplicationBundleIdentifiers()) {
            restricted.erase(identifier);
        }
    }
    // Carrier-disabled applications stay restricted even when always available.
    const auto carrierDisabled =
        KSShellServices::current().base().externalDefaults()->carrierDefaults()->disabledApplicationIDs();
    if (carrierDisabled) {
        restricted.insert(carrierDisabled->begin(), carrierDisabled->end());
    }
    // Before the first calculation the optional holds no value and so differs even from an empty
    // set; the first result is therefore stored and goes through the steps below.
    if (_restrictedIdentifiers == restricted) {
        if (force) {
            _postRestrictionState();
        }
        return;
    }
    // Stored before anything is quit, so isApplicationIdentifierRestricted already gives the new
    // answer while applications are being closed.
    _restrictedIdentifiers = restricted;
    if (const auto registry = KSShellServices::current().applications().applicationControllerIfExists()) {
        // Walks the whole restricted set, not just its new members, so an application restricted
        // earlier but running again is quit as well.
        for (const std::string& identifier : restricted) {
            const auto application = registry->applicationWithBundleIdentifier(identifier);
            if (application && application->isRunning()) {
                KSLogCommon().log("Killing %@ because it has been disabled", application);
                if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
                    host->quitApplication(application, true, "app has been disabled/restricted");
                }
            }
        }
    }
    _postRestrictionState();
}

void KSApplicationRestrictionController::_updateVisibilityPreferences() {
    const auto preferences = KSShellServices::current().base().localDefaults()->applicationDefaults();
    const bool showInternalApps = preferences->shouldShowInternalApplications();
    // Non-default system applications are hidden only if the device has the capability and the
    // preference is off. Without the capability the flag is true whatever the preference says.
    const bool showAllSystemApps =
        preferences->shouldShowNonDefaultSystemApplications() || !_hasHideNonDefaultSystemAppsCapability;
    if (showInternalApps != _showInternalApps || showAllSystemApps != _showAllSystemApps) {
        _showInternalApps = showInternalApps;
        _showAllSystemApps = showAllSystemApps;
        _postRestrictionState();
    }
}

void KSApplicationRestrictionController::_postRestrictionState() {
    // Skipping the work without observers loses nothing, because addObserver gives a newcomer the
    // current state.
    if (!_canPostRestrictionState || _observers.count() == 0) {
        return;
    }
    // Both sets are built once before the loop, so every observer in this round hears the same
    // state.
    const std::set<std::string> visible = visibleTags();
    const std::set<std::string> hidden = hiddenTags();
    const auto self = sharedFromThis<KSApplicationRestrictionController>();
    _observers.enumerate([&](KSApplicationRestrictionObserver& observer) {
        observer.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(self, visible, hidden);
    });
}
