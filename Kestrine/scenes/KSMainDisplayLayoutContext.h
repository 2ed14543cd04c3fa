#pragma once

#include "scenes/KSLayoutContext.h"
#include "scenes/KSSideAppState.h"

#include <cstdint>

// What the main display's layout answers beyond the plain layout: the side
// application's presentation and the wallpaper mode of each role (0 for an
// empty role, 1 without a wallpaper style override, 2 with one).
class KSMainDisplayLayoutContext : public KSLayoutContext {
public:
    virtual std::int64_t wallpaperMode() const = 0;
    virtual std::int64_t wallpaperModeForLayoutRole(KSLayoutRole role) const = 0;
    virtual bool includesStatusBarForLayoutRole(KSLayoutRole role) const = 0;
    virtual KSSideAppPresentationStyle sideAppPresentationStyle() const = 0;
    virtual KSSideAppPresentationWidth sideAppWidth() const = 0;
    virtual KSSideAppPresentationStyle externallyManagedSideAppPresentationStyle() const = 0;
    virtual KSSideAppPresentationWidth externallyManagedSideAppWidth() const = 0;
};
