#pragma once

#include "homescreen/KSIconZoomAnimator.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSFolderView;
class KSScaleZoomSettings;

// Grows one icon, the target, until its image fills the zoomed frame: a second
// view of the target icon is lifted into a positioning view and scaled about
// the one point that carries the icon's image centre onto the zoomed icon
// centre, while the home screen's scaling view (borrowed from the folder view)
// may scale about the icon too. Subclasses choose the frame, the centre and
// how far the home screen scales and fades. Settings are KSScaleZoomSettings.
class KSScaleIconZoomAnimator : public KSIconZoomAnimator {
public:
    // The folder controller first shows the page that holds `targetIcon` (which must be set).
    KSScaleIconZoomAnimator(std::shared_ptr<KSFolderController> folderController, std::shared_ptr<KSIcon> targetIcon);

    const std::shared_ptr<KSIcon>& targetIcon() const { return _targetIcon; }
    // A view of its own for the target icon, made on first use.
    std::shared_ptr<KSIconView> targetIconView();
    // The target icon's view in the page or dock.
    std::shared_ptr<KSIconView> referenceIconView() const { return iconViewForIcon(_targetIcon); }
    const Point& zoomScaleDimension() const { return _zoomScaleDimension; }
    double zoomScale() const { return std::min(_zoomScaleDimension.x, _zoomScaleDimension.y); }
    std::uint64_t crossfadeType() const { return _crossfadeType; }
    void setCrossfadeType(std::uint64_t type) { _crossfadeType = type; }
    const std::shared_ptr<TKView>& targetIconPositioningView() const { return _targetIconPositioningView; }

    virtual double maxHomeScreenZoomScale() const { return 1; }
    virtual bool fadesHomeScreen() const { return false; }
    virtual std::shared_ptr<TKView> targetIconContainerView() const { return referenceView(); }

    void hintToFraction(double fraction) override;

protected:
    virtual bool _forceSquareZoomDimension() const { return true; }
    // In reference-view coordinates.
    virtual Rect _zoomedFrame() const;
    virtual Point _zoomedIconCenter() const;
    virtual void _configureTargetIconPositioningView(const std::shared_ptr<TKView>& positioningView);

    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
                                     bool alreadyAnimating, Completion completion) override;

private:
    // While an application or folder opening or closing performance test
    // runs, the zoom's animation is its measured span (a folder's ends the test).
    static Completion _measuredForPerformanceTest(Completion completion);
    // The folder around the icon fades as the icon grows.
    void _applyOuterFadeFraction(double fraction);
    std::shared_ptr<KSScaleZoomSettings> _scaleSettings() const;
    std::shared_ptr<KSFolderView> _folderView() const;
    void _applyZoomFraction(double fraction);

    std::shared_ptr<KSIcon> _targetIcon;
    std::shared_ptr<KSIconView> _targetIconView;
    std::shared_ptr<TKView> _targetIconPositioningView;
    std::shared_ptr<TKView> _scalingView;
    Point _zoomScaleDimension{1, 1};
    std::uint64_t _crossfadeType = 0;
};
