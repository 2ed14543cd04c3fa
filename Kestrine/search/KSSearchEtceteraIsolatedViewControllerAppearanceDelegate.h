#pragma once

#include "search/KSSearchEtceteraModes.h"

#include <cstdint>
#include <memory>
#include <optional>

class KSSearchEtceteraIsolatedViewController;
class KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning;
class TKLegibilitySettings;

// What the host that borrows the shared search controller answers and hears.
// Every operation is optional; the defaults are what a host that does not
// answer gets.
class KSSearchEtceteraIsolatedViewControllerAppearanceDelegate {
public:
    virtual ~KSSearchEtceteraIsolatedViewControllerAppearanceDelegate() = default;

    // For the date header, weather, search and widgets; nullptr: not answered.
    virtual std::shared_ptr<const TKLegibilitySettings> requestedLegibilitySettings() { return nullptr; }
    virtual std::optional<bool> displaysWidgets() { return std::nullopt; }
    virtual std::optional<std::int64_t> requestedWallpaperVariantForWidgetBackgroundViews() { return std::nullopt; }
    // An animator for the next mode change; nullptr: the controller's own.
    virtual std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning> customAnimator() {
        return nullptr;
    }
    virtual void searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                              KSSearchEtceteraViewControllerModes,
                                                                              bool) {}
    virtual void searchEtceteraIsolatedViewControllerChangingToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                            KSSearchEtceteraViewControllerModes, bool) {}
    virtual void searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(KSSearchEtceteraIsolatedViewController&,
                                                                             KSSearchEtceteraViewControllerModes,
                                                                             bool) {}
    virtual bool searchEtceteraIsolatedViewControllerShouldPresentSearchFromSource(
        KSSearchEtceteraIsolatedViewController&, KSSearchPresentationSource) {
        return true;
    }
    virtual bool searchEtceteraIsolatedViewControllerShouldDelaySearchWillDismissWithReason(
        KSSearchEtceteraIsolatedViewController&, KSSearchDismissalReason) {
        return false;
    }
};
