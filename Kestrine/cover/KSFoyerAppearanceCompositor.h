#pragma once

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerLegibilityProvider.h"
#include "cover/KSFoyerPresentation.h"

#include "sillwork/SWInterval.h"

#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFoyerViewController;
class KSSteppedAnimationTimingFunctionCalculator;
class SWAnimationSettings;

// The cover's active appearance: the union of what its participants show
// (the visible page, the root's own local components, the slide-up, the
// modal and bottom layers), interpolated from the appearance before while a
// source's transition runs, and carried into the root's views (the date,
// status bar, page dots, page content, background, foreground offset,
// legibility, wallpaper effect and tint). Made and owned by the cover's root
// controller, which hands it to its legibility provider as the provider's
// delegate. Main thread only.
class KSFoyerAppearanceCompositor final : public KSFoyerLegibilityProviderDelegate {
public:
    explicit KSFoyerAppearanceCompositor(KSFoyerViewController& foyer);
    KSFoyerAppearanceCompositor(const KSFoyerAppearanceCompositor&) = delete;
    KSFoyerAppearanceCompositor& operator=(const KSFoyerAppearanceCompositor&) = delete;

    // nullptr until the first rebuild with a loaded view, and again once the view goes.
    const std::shared_ptr<const KSFoyerAppearance>& activeAppearance() const { return _active; }
    void forgetActiveAppearance() { _active = nullptr; }
    const std::shared_ptr<const KSFoyerAppearance>& localAppearance() const { return _local; }
    // The appearance a running transition starts from.
    const std::shared_ptr<const KSFoyerAppearance>& previousAppearance() const { return _previous; }
    void setPreviousAppearance(std::shared_ptr<const KSFoyerAppearance> appearance) {
        _previous = std::move(appearance);
    }
    const std::shared_ptr<const KSFoyerPresentation>& activePresentation() const { return _presentation; }
    double appearanceFraction() const { return _fraction; }

    // The reasons go only into the log. Nothing before the view has pages
    // on screen, nor while a rotation holds updates off.
    void updateActiveAppearanceForReason(const std::string& reason);
    // A part of the root puts its own components into the local
    // appearance: `actions` answers them (given the requester's identifier);
    // then the active appearance is rebuilt, inside an animation with the
    // settings when there are any.
    void updateLocalAppearanceForRequester(
        const std::string& requester, std::shared_ptr<const SWAnimationSettings> settings,
        const std::function<std::vector<std::shared_ptr<KSFoyerComponent>>()>& actions,
        const std::function<void()>& completion);

    // The active component of the type, or nullptr.
    std::shared_ptr<KSFoyerComponent> activeComponent(KSFoyerComponentType type) const;
    bool isPageContentHidden() const;

    // The wallpaper's legibility changed: the active appearance is rebuilt.
    void
    foyerLegibilityProviderDidUpdate(const std::shared_ptr<KSFoyerLegibilityProvider>& provider) override;

    Point slideableContentOffset() const;

private:
    // Interpolation over the running transition (`appearanceFraction`, or
    // the named timing function); outside a transition the end values.
    double valueForTransitionIntervalTimingFunction(const SWInterval& interval,
                                                    const std::optional<std::string>& timingFunction) const;
    Point offsetForTransitionFromOffsetToOffset(const Point& from, const Point& to) const;
    double alphaForTransitionFromHiddenToHidden(bool fromHidden, bool toHidden,
                                                const std::optional<std::string>& timingFunction) const;
    void _updateLocalAppearanceForPresentation();
    void _updateDateTimeView();
    void _updatePageControl();
    void _updatePageContent();
    void _updateBackground();
    void _updateForegroundView();
    void _updateLegibilitySettings();
    void _updateWallpaperEffectView();
    void _updateTintingView();

    KSFoyerViewController& _foyer;
    std::shared_ptr<KSSteppedAnimationTimingFunctionCalculator> _calculator;
    double _fraction = 1;
    std::shared_ptr<const KSFoyerAppearance> _active;
    std::shared_ptr<const KSFoyerAppearance> _previous;
    std::shared_ptr<const KSFoyerAppearance> _local;
    std::shared_ptr<const KSFoyerPresentation> _presentation;
};
