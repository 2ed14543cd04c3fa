#pragma once

#include "homescreen/KSIconZoomAnimator.h"
#include "homescreen/KSScaleIconZoomAnimator.h"

#include "homescreen/KSIconListView.h"

#include "graphics/AffineTransform.h"

#include <memory>

class KSFloatyFolderView;
class KSFolderIcon;
class KSFolderIconView;
class KSFolderZoomSettings;

// Shrinks an open folder's icons onto their places in the folder icon's
// miniature grid and cross-fades each into its miniature: fraction 0 the
// icons at their own places, 1 on the miniature grid, scaled into the zoomed
// folder icon's coordinates. The folder's page control and title fade with it
// and pages other than the current one fade out. While it runs the folder's
// page keeps its icons where they are. Made and driven by the folder zoom
// below. Main thread only.
class KSInnerFolderIconZoomAnimator : public KSIconZoomAnimator, public KSIconListLayoutDelegate {
public:
    // `zoomScaleDimension` is the outer zoom's scale of the folder icon.
    KSInnerFolderIconZoomAnimator(std::shared_ptr<KSFolderController> innerFolderController,
                                  std::shared_ptr<KSFolderIconView> folderIconView,
                                  const Point& zoomScaleDimension);

    const std::shared_ptr<KSFloatyFolderView>& folderView() const { return _folderView; }
    const std::shared_ptr<KSFolderIconView>& folderIconView() const { return _folderIconView; }

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay,
                                                          Completion completion) override;

private:
    std::shared_ptr<KSFolderZoomSettings> _folderSettings() const;
    void _applyIconCrossfadeFraction(double fraction);
    void _applyIconTransformFraction(double fraction);
    void _applyFolderFadeFraction(double fraction);

    std::shared_ptr<KSFloatyFolderView> _folderView;
    std::shared_ptr<KSFolderIconView> _folderIconView;
    AffineTransform _folderIconViewScaleTransform;

    friend class KSInnerFolderIconZoomAnimatorTestApi;
    // Where the icon's view goes at fraction 1: its offset from its place, and its scale.
    void _calculateZoomedOffsetScaleForIconWithView(Point& offset, Point& scale,
                                                    const std::shared_ptr<KSIcon>& icon,
                                                    const std::shared_ptr<KSIconView>& view) const;
};

// Opens a folder out of its icon and closes it back: on the outer folder
// controller (the one whose page shows the folder icon) the folder icon grows
// to the open folder's box, separately in width and height, while it
// cross-fades into the open folder; on the inner controller the folder's own
// icons move between the miniature grid and their places (inner fraction
// 1 − this fraction). Fraction 1 is the folder open. Settings are
// KSFolderZoomSettings. Main thread only.
class KSFolderIconZoomAnimator : public KSScaleIconZoomAnimator {
public:
    // The outer controller first shows the page that holds the folder icon.
    KSFolderIconZoomAnimator(std::shared_ptr<KSFolderController> outerController,
                             std::shared_ptr<KSFolderController> innerController,
                             std::shared_ptr<KSFolderIcon> folderIcon);

    const std::shared_ptr<KSFolderController>& innerFolderController() const {
        return _innerFolderController;
    }
    const std::shared_ptr<KSFloatyFolderView>& innerFolderView() const { return _innerFolderView; }
    const std::shared_ptr<KSInnerFolderIconZoomAnimator>& innerZoomAnimator() const {
        return _innerZoomAnimator;
    }
    // The scale zoom's own view of the folder icon.
    std::shared_ptr<KSFolderIconView> targetFolderIconView();

    std::shared_ptr<TKView> targetIconContainerView() const override;

protected:
    bool _forceSquareZoomDimension() const override { return false; }
    Rect _zoomedFrame() const override;
    void _configureTargetIconPositioningView(const std::shared_ptr<TKView>& positioningView) override;

    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings,
                                     double delay, bool alreadyAnimating, Completion completion) override;

private:
    std::shared_ptr<KSFolderZoomSettings> _folderSettings() const;

    std::shared_ptr<KSFolderController> _innerFolderController;
    std::shared_ptr<KSFloatyFolderView> _innerFolderView;
    std::shared_ptr<KSInnerFolderIconZoomAnimator> _innerZoomAnimator;
};
