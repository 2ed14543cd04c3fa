#pragma once

#include "workspace/KSFoyerBehavior.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFoyerViewController;
class KSPolicyAggregator;

// The cover's active behaviour: the union of how its participants want the
// cover to behave (the settled page unless a layer is active, the layers,
// the outside providers) and the root's own behaviours (the camera, today
// and notification policy, paging held off while an application is above
// the cover or the slide-up runs, setup mode, lift to wake, the moving-photo
// wallpaper), carried to the idle timer, the paging gestures, the
// notification dispatcher, the fingerprint request and the pages it allows.
// Made and owned by the cover's root controller. Main thread only.
class KSFoyerBehaviorCompositor final {
public:
    explicit KSFoyerBehaviorCompositor(KSFoyerViewController& foyer);
    KSFoyerBehaviorCompositor(const KSFoyerBehaviorCompositor&) = delete;
    KSFoyerBehaviorCompositor& operator=(const KSFoyerBehaviorCompositor&) = delete;

    const std::shared_ptr<const KSFoyerBehavior>& activeBehavior() const { return _activeBehavior; }
    // Whether the active behaviour restricts every one of these capabilities
    // (false while there is none yet).
    bool restricts(KSFoyerCapability capabilities) const {
        return _activeBehavior && _activeBehavior->areRestrictedCapabilities(capabilities);
    }
    // Rebuilt only with the view loaded, outside a transition and while the
    // cover is active; the reason goes only into the log.
    void updateActiveBehaviorsForReason(const std::string& reason);
    // The main display's capability policy, fetched on first use.
    std::shared_ptr<KSPolicyAggregator> policyAggregator();

    const std::shared_ptr<KSFoyerBehavior>& localBehavior() const { return _localBehavior; }
    const std::shared_ptr<KSFoyerBehavior>& shimraBehavior() const { return _shimraBehavior; }
    // While in setup mode.
    const std::shared_ptr<KSFoyerBehavior>& setupBehavior() const { return _setupBehavior; }

    bool hasContentAboveFoyer() const { return _hasContentAboveFoyer; }
    void setHasContentAboveFoyer(bool hasContent);
    // While the cover shows, the main display's layout says whether its top
    // element (other than the cover's own role) is something other than the
    // lock screen.
    void listenForDisplayLayoutChanges(bool listen);
    void displayLayoutDidUpdate();
    // Paging is held off while an application is above the cover or the slide-up runs.
    void updateScrollingBehavior();
    // The screen turns on while the UI is locked, from the backlight change source.
    void displayWillTurnOnWhileOnFoyer(std::int64_t backlightChangeSource);

private:
    void _updateCameraBehavior();
    void _updateNotificationsAndTodayViewBehavior();
    void _updateSetupBehavior();
    void _updateLiftToWakeBehavior();

    KSFoyerViewController& _foyer;
    std::shared_ptr<const KSFoyerBehavior> _activeBehavior;
    std::shared_ptr<KSFoyerBehavior> _localBehavior;
    std::shared_ptr<KSFoyerBehavior> _shimraBehavior;
    std::shared_ptr<KSFoyerBehavior> _setupBehavior;
    std::shared_ptr<KSPolicyAggregator> _policyAggregator;
    bool _hasContentAboveFoyer = false;
    bool _screenOnForLiftToWake = false;
    bool _listeningForDisplayLayoutChanges = false;
};
