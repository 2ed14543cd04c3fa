#pragma once

#include "foundation/Object.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSWallpaperController;
class SWUIAnimationFactory;
class TKColor;

// Keeps, per application, the home-screen style it asks for at priority 1
// ("Application") and 2 ("ApplicationAnimation"). Only the application in
// the main display's primary role moves the home variant; every on-screen
// application gets its hosted background colour. Other priorities go to the
// wallpaper controller unchanged. Owned by the wallpaper controller. Main
// thread only.
class KSWallpaperControllerCoordinator final : public Object {
public:
    explicit KSWallpaperControllerCoordinator(KSWallpaperController& controller) : _controller(controller) {}

    // Each answers whether the modified application is on the main display
    // (or, for other priorities, the controller's own answer); false without a
    // bundle identifier.
    bool setHomescreenStyleForBundleIDPriorityAnimationFactory(
        KSWallpaperStyle style, const std::optional<std::string>& bundleID, std::int64_t priority,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
        const KSWallpaperStyleTransitionState& state, const std::optional<std::string>& bundleID,
        std::int64_t priority, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool removeHomescreenStyleForBundleIDPriorityAnimationFactory(
        const std::optional<std::string>& bundleID, std::int64_t priority,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);

    std::string description() const override;

private:
    using StatesByBundleID = std::map<std::string, KSWallpaperStyleTransitionState>;

    StatesByBundleID* _stateLookupForPriority(std::int64_t priority);
    std::shared_ptr<const TKColor> _backgroundColorForApp(const std::optional<std::string>& bundleID) const;
    void _setBackgroundColorForBundleIDWithAnimationFactory(const std::shared_ptr<const TKColor>& color,
                                                            const std::optional<std::string>& bundleID,
                                                            const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool _updateWallpaperAndBackgroundStatesForModifiedBundleIDAnimationFactory(
        const std::string& bundleID, const std::shared_ptr<const SWUIAnimationFactory>& factory);

    KSWallpaperController& _controller;
    StatesByBundleID _bundleIDToApplicationTransitionStates;
    StatesByBundleID _bundleIDToApplicationAnimationTransitionStates;
};
