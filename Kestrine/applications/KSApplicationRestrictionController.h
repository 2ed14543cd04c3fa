#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSApplicationRestrictionController;
class KSApplicationRestrictionDataSource;
class UserDefaultsObservation;

// Hears the tags that make applications visible and those that hide them
// (bundle identifiers of restricted applications among them). Main thread.
class KSApplicationRestrictionObserver {
public:
    virtual ~KSApplicationRestrictionObserver() = default;
    virtual void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& controller,
        const std::set<std::string>& visibleTags, const std::set<std::string>& hiddenTags) = 0;
};

// Decides which applications the shell hides and which tags make an
// application visible, tells its observers whenever that changes (from
// beginPostingChanges on), and quits running applications that become
// restricted. Inputs: the device-management restrictions (restricted
// applications, the allow list, the maximum rating), the carrier's disabled
// applications, the device's answers to the capability questions the
// applications' tags name, the two visibility preferences, the registry's
// visibility overrides and the applications' rating ranks. Main thread only;
// the notifications and device-management reports it observes may come on
// any thread and are served on the main queue.
class KSApplicationRestrictionController final : public Object {
public:
    static constexpr std::string_view kInternalAppTag = "KSInternalAppTag";
    static constexpr std::string_view kNonDefaultSystemAppTag = "KSNonDefaultSystemAppTag";
    static constexpr std::string_view kHiddenTag = "hidden";
    static constexpr std::string_view kHideNonDefaultAppsCapability = "hide-non-default-apps";
    static constexpr std::string_view kNewSIMNotification = "KSNewSIMNotification";
    static constexpr std::string_view kCarrierBundleChangedNotification =
        "KSCarrierBundleChangedNotification";

    // `dataSource` is held weakly.
    explicit KSApplicationRestrictionController(std::weak_ptr<KSApplicationRestrictionDataSource> dataSource);
    ~KSApplicationRestrictionController() override;

    // A new observer hears the current state at once (once posting has begun).
    void addObserver(const std::shared_ptr<KSApplicationRestrictionObserver>& observer);
    void removeObserver(const KSApplicationRestrictionObserver* observer);

    bool isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const;
    // The sets the observers hear.
    std::set<std::string> visibleTags() const;
    std::set<std::string> hiddenTags() const;

    // The registry's applications changed (any set may be empty).
    void noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(const std::set<std::string>& added,
                                                                     const std::set<std::string>& modified,
                                                                     const std::set<std::string>& removed);
    // Some visibility override of the data source changed.
    void noteVisibilityOverridesDidChange();
    // Start-up has made the registry: the state is posted from now on.
    void beginPostingChanges();

private:
    void _updateRestrictionsAndForcePost(bool force);

    void _updateVisibilityPreferences();
    bool _isValidTag(const std::string& tag);
    std::set<std::string> _validTags() const;
    // Registers for changes of the valid tags' answers and takes them all.
    void _registerForCapabilityAnswers(const std::set<std::string>& validTags);
    void _cancelCapabilityRegistration();
    void _capabilityAnswersDidChange();
    void _postRestrictionState();

    const std::weak_ptr<KSApplicationRestrictionDataSource> _dataSource;
    ObserverList<KSApplicationRestrictionObserver> _observers;
    std::map<std::string, bool> _tagValidityMap;
    std::map<std::string, std::vector<std::string>> _validTagsByIdentifier;
    // Of the non-system applications only.
    std::map<std::string, std::int32_t> _ratingRanksByIdentifier;
    std::set<std::string> _enabledTags;
    std::optional<std::set<std::string>> _restrictedIdentifiers;
    // Changes of the valid tags' answers; nullptr while there are no valid tags.
    std::shared_ptr<Object> _tagsNotificationToken;
    std::vector<std::shared_ptr<Object>> _notificationTokens;
    std::shared_ptr<UserDefaultsObservation> _preferencesObservation;
    bool _showInternalApps = false;
    bool _hasHideNonDefaultSystemAppsCapability = false;
    bool _showAllSystemApps = true;
    bool _canPostRestrictionState = false;
};
