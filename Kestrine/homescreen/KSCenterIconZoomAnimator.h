#pragma once

#include "homescreen/KSIconZoomAnimator.h"

#include "homescreen/KSIconListView.h"

#include "graphics/Geometry.h"

#include <memory>

class KSCenterZoomSettings;
class SWUIAnimationFactory;

// Flies the viewer into the home screen: the page's icons rise toward the
// viewer in perspective about the centre of the icon grid, the dock slides
// off screen and an open folder fades out. Fraction 0 is the home screen at
// rest, 1 the icons zoomed past. Each icon has a spring of its own whose mass
// may grow or shrink with its distance from the centre. While it runs the
// animator takes over the page's layout, keeping moved icons in the zoom.
// Settings are KSCenterZoomSettings. Main thread only.
class KSCenterIconZoomAnimator : public KSIconZoomAnimator, public KSIconListLayoutDelegate {
public:
    static constexpr const char* kDockFractionReason = "KSCenterIconZoomDockFractionAnimatorReason";
    // The eye's distance from the page, in points.
    static constexpr double kPerspectiveDistance = 300;
    // At this depth an icon shows 80 times its size.
    static constexpr double kIconZoomedZ = 296.25;
    static constexpr double kMinimumIconMass = 0.1;

    explicit KSCenterIconZoomAnimator(std::shared_ptr<KSFolderController> folderController);

    std::shared_ptr<KSCenterZoomSettings> centerSettings() const;
    // The page's container while the zoom runs, as large as the page.
    const std::shared_ptr<TKView>& zoomView() const { return _zoomView; }
    // The folder controller's view, when a folder was open at prepare.
    const std::shared_ptr<TKView>& folderView() const { return _folderView; }
    double iconZoomedZ() const { return _iconZoomedZ; }
    // The zoom's centre in grid coordinates (rows and columns from 1).
    double centerRow() const { return _centerRow; }
    double centerCol() const { return _centerCol; }
    // Where the zoom flies to, in the zoom view.
    virtual Point cameraPosition() const { return _gridCameraPosition; }

    // --- KSIconListLayoutDelegate
    void iconListViewWouldHaveMovedIcon(KSIconListView& listView,
                                        const std::shared_ptr<KSIcon>& icon) override;
    void iconListViewLayoutInvalidated(KSIconListView& listView) override;

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings,
                                     double delay, bool alreadyAnimating, Completion completion) override;
    // How long the icons wait after the delay asked for.
    virtual double _iconZoomDelay() const { return 0; }

private:
    void _calculateCentersAndCameraPosition();
    void _positionViewForIcon(const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSIconView>& view);
    void _applyIconFraction(double fraction);

    std::shared_ptr<TKView> _zoomView;
    std::shared_ptr<TKView> _folderView;
    double _iconZoomedZ = 0;
    double _centerRow = 0;
    double _centerCol = 0;
    Point _gridCameraPosition;

    friend class KSCenterIconZoomAnimatorTestApi;
    // The spring of one icon: the central spring, heavier (or lighter) by
    // the icon's distance from the centre in whole rows plus whole columns.
    std::shared_ptr<KSAnimationSettings> _animationSettingsForIcon(const std::shared_ptr<KSIcon>& icon) const;
};
