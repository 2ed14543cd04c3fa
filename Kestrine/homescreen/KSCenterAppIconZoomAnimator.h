#pragma once

#include "homescreen/KSCenterIconZoomAnimator.h"

#include <memory>

class KSCenterAppZoomSettings;
class KSZoomableView;

// The centre zoom with a full-screen view (an application's, or the lock
// screen's) that comes from far away at the grid's centre and grows to its
// frame as the icons fly past. Fraction 0 shows the view at the distant
// scale and transparent, 1 at its frame. Settings are KSCenterAppZoomSettings.
// Main thread only.
class KSCenterAppIconZoomAnimator : public KSCenterIconZoomAnimator {
public:
    static constexpr double kDefaultDistantScale = 0.01;

    // The view leaves its place for a zoomable container of its frame.
    KSCenterAppIconZoomAnimator(std::shared_ptr<KSFolderController> folderController,
                                std::shared_ptr<TKView> appView);

    std::shared_ptr<KSCenterAppZoomSettings> appSettings() const;
    // The container that moves in depth, holding the view given.
    const std::shared_ptr<KSZoomableView>& appView() const { return _appView; }
    // The perspective container of the application above the icons; none while it sits below them.
    const std::shared_ptr<TKView>& appZoomView() const { return _appZoomView; }
    const Rect& destinationFrame() const { return _destinationFrame; }
    double distantScale() const { return _distantScale; }
    void setDistantScale(double scale) { _distantScale = scale; }
    // The centre of the view's frame, in the zoom view.
    Point cameraPosition() const override;
    // The depth at which the perspective shows a layer at that scale.
    static double depthForScale(double scale);

    void hintToFraction(double fraction) override;

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings,
                                     double delay, bool alreadyAnimating, Completion completion) override;
    double _iconZoomDelay() const override;

private:
    double _appZoomDelay() const;
    void _zoomAppForZoomFraction(double fraction);
    void _fadeAppForZoomFraction(double fraction);

    std::shared_ptr<KSZoomableView> _appView;
    std::shared_ptr<TKView> _appZoomView;
    Rect _destinationFrame;
    double _distantScale = kDefaultDistantScale;
};
