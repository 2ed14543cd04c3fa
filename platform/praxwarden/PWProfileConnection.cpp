/*
 * Keeps the effective settings in memory and tells in-process observers when one of them really
 * changes. The setters here compare first, store second and post last, so an observer that reads
 * the connection in response finds the new value and setting an equal value stays silent.
 * Restrictions share one notification, while the cloud configuration and the profile list each
 * have their own.
 */
#include "praxwarden/PWProfileConnection.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<PWProfileConnection> PWProfileConnection::sharedConnection() {
    return SharedInstance<PWProfileConnection>::get([] { return std::make_shared<PWProfileConnection>(); });
}

PWRestrictedBoolValue PWProfileConnection::effectiveBoolValueForSetting(std::string_view feature) const {
    const auto found = _boolValues.find(feature);
    // Unset is never stored: a feature missing from the map is what Unset means.
    return found == _boolValues.end() ? PWRestrictedBoolValue::Unset : found->second;
}

void PWProfileConnection::setEffectiveBoolValueForSetting(PWRestrictedBoolValue value, std::string_view feature) {
    if (effectiveBoolValueForSetting(feature) == value) {
        return;
    }
    if (value == PWRestrictedBoolValue::Unset) {
        // The entry surely exists here: had it been missing, the current value would equal Unset
        // and the method would have returned above. Erasing the end iterator would be undefined
        // behaviour.
        _boolValues.erase(_boolValues.find(feature));
    } else {
        _boolValues.insert_or_assign(std::string(feature), value);
    }
    _postEffectiveSettingsChanged();
}

bool PWProfileConnection::isLockScreenControlCenterAllowed() const {
    // Compared with No rather than Yes, so that Unset, the state without a profile, allows it too.
    return effectiveBoolValueForSetting(PWFeatureLockScreenControlCenterAllowed) != PWRestrictedBoolValue::No;
}

bool PWProfileConnection::isMultitaskingAllowed() const {
    return effectiveBoolValueForSetting(PWFeatureMultitaskingAllowed) != PWRestrictedBoolValue::No;
}

void PWProfileConnection::setInSingleAppMode(bool singleAppMode) {
    if (_singleAppMode != singleAppMode) {
        _singleAppMode = singleAppMode;
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::setRestrictionEnforcedHomeScreenLayout(Value layout) {
    if (_enforcedHomeScreenLayout != layout) {
        _enforcedHomeScreenLayout = std::move(layout);
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::setEffectiveRestrictedAppBundleIDs(std::set<std::string> bundleIDs) {
    if (_restrictedAppBundleIDs != bundleIDs) {
        _restrictedAppBundleIDs = std::move(bundleIDs);
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::setEffectiveAllowedAppBundleIDs(std::optional<std::set<std::string>> bundleIDs) {
    // No list and an empty list are different values: going from none (no limit) to an empty set
    // (nothing allowed) counts as a change and posts.
    if (_allowedAppBundleIDs != bundleIDs) {
        _allowedAppBundleIDs = std::move(bundleIDs);
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::setEffectiveMaximumAppsRating(std::optional<std::int32_t> rating) {
    if (_maximumAppsRating != rating) {
        _maximumAppsRating = rating;
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::setCloudConfigurationDetails(Value details) {
    if (_cloudConfigurationDetails != details) {
        _cloudConfigurationDetails = std::move(details);
        NotificationCenter::defaultCenter()->post(std::string(PWCloudConfigurationDidChangeNotification),
                                                  sharedFromThis<PWProfileConnection>());
    }
}

void PWProfileConnection::setEffectiveAutoLockTime(std::optional<double> seconds) {
    if (_autoLockTime != seconds) {
        _autoLockTime = seconds;
        _postEffectiveSettingsChanged();
    }
}

void PWProfileConnection::noteProfileListChanged() {
    NotificationCenter::defaultCenter()->post(std::string(PWProfileListChangedNotification),
                                              sharedFromThis<PWProfileConnection>());
}

void PWProfileConnection::_postEffectiveSettingsChanged() {
    // The notification carries no detail of what changed, so observers must read again whichever
    // settings they use.
    NotificationCenter::defaultCenter()->post(std::string(PWEffectiveSettingsChangedNotification),
                                              sharedFromThis<PWProfileConnection>());
}
