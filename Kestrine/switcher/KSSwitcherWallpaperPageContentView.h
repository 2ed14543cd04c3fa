#pragma once

#include "switcher/KSAppSwitcherPageContentView.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <memory>

class KSLayoutState;
class KSOrientationTransformWrapperView;
class KSWallpaperEffectView;

// Whether the layout holds a side application pinned beside the primary one.
bool KSLayoutStateHasPinnedSideApplication(const std::shared_ptr<KSLayoutState>& layoutState);
// The wallpaper behind a card of a primary application pinned beside a side one.
constexpr KSWallpaperStyle KSWallpaperStylePinnedSideApplications = 12;

// The common base of switcher page contents: it carries the content's corner
// radius and orientation and, for any wallpaper style but Hidden, a copy of
// the home-screen wallpaper in that style behind the content.
class KSSwitcherWallpaperPageContentView : public KSMainAppSwitcherPageContentView {
public:
    using KSMainAppSwitcherPageContentView::KSMainAppSwitcherPageContentView;

    void invalidate() override {}
    double cornerRadius() const override { return _cornerRadius; }
    void setCornerRadius(double radius) override;
    TKInterfaceOrientation orientation() const override { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) override;
    // Unknown follows the content's orientation.
    TKInterfaceOrientation desiredWallpaperOrientation() const { return _desiredWallpaperOrientation; }
    void setDesiredWallpaperOrientation(TKInterfaceOrientation orientation);
    KSWallpaperStyle wallpaperStyle() const { return _wallpaperStyle; }
    void setWallpaperStyle(KSWallpaperStyle style);
    const std::shared_ptr<KSWallpaperEffectView>& wallpaperEffectView() const { return _wallpaperEffectView; }
    const std::shared_ptr<KSOrientationTransformWrapperView>& wallpaperWrapperView() const {
        return _wallpaperWrapperView;
    }

    // Going into a pinned side application turns the wallpaper copy black.
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;

    void layoutSubviews() override;

private:
    void _updateWallpaperOrientation();

    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Unknown;
    TKInterfaceOrientation _desiredWallpaperOrientation = TKInterfaceOrientation::Unknown;
    std::shared_ptr<KSOrientationTransformWrapperView> _wallpaperWrapperView;
    std::shared_ptr<KSWallpaperEffectView> _wallpaperEffectView;
    KSWallpaperStyle _wallpaperStyle = KSWallpaperStyleHidden;
    double _cornerRadius = 0;
};
