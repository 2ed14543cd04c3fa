#pragma once

#include "tidings/TDObserver.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

class KSIcon;
class KSIconController;
struct TDSectionInfo;

// Whether the home screen's icons show their badges: as each application's
// notification section allows. The identifiers whose section allows a badge
// are kept in the local defaults between runs and brought up to date from the
// bulletin server. Owned by the icon controller; main thread only.
class KSIconBadgeSettings final : public TDObserverDelegate {
public:
    // `icons` owns this and outlives it; its icons hear of their badges' changes.
    explicit KSIconBadgeSettings(KSIconController& icons);
    ~KSIconBadgeSettings() override;

    // Reads the stored identifiers and starts listening to the bulletin server.
    void startObserving();
    // An icon of no application always may.
    bool iconAllowsBadging(const KSIcon& icon) const;
    // Leaf identifiers whose section allows badges; none is the empty set.
    const std::optional<std::set<std::string>>& displayIDsWithBadgingEnabled() const {
        return _displayIDsWithBadgingEnabled;
    }

    // TDObserverDelegate: the sections' badge settings.
    void observerUpdateSectionInfo(TDObserver& observer, const std::string& sectionID) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

private:
    friend class KSIconControllerTestApi;

    static bool _badgesAreEnabledForSectionInfo(const TDSectionInfo& sectionInfo);
    void _updateEnabledBadgesSetWithSections(const std::vector<TDSectionInfo>& sections);

    KSIconController& _icons;
    std::optional<std::set<std::string>> _displayIDsWithBadgingEnabled;
    std::shared_ptr<TDObserver> _tdObserver;
};
