#pragma once

#include "homescreen/KSScaleIconZoomAnimator.h"

#include <memory>

class KSCrossfadeAppTransitionSettings;

// Opens or closes an application whose icon is on screen: the growing icon
// cross-fades, blurs and morphs into the application's view (the crossfade
// view) while the home screen scales up to three times and fades out.
// Settings are KSCrossfadeAppTransitionSettings.
class KSCrossfadeIconZoomAnimator : public KSScaleIconZoomAnimator {
public:
    // `crossfadeView` must be set and have a size.
    KSCrossfadeIconZoomAnimator(std::shared_ptr<KSFolderController> folderController,
                                std::shared_ptr<TKView> crossfadeView, std::shared_ptr<KSIcon> icon);

    const std::shared_ptr<TKView>& crossfadeView() const { return _crossfadeView; }
    // For a translucent application.
    bool performsTrueCrossfade() const { return _performsTrueCrossfade; }
    void setPerformsTrueCrossfade(bool performs) { _performsTrueCrossfade = performs; }
    // Kept for users; the crossfade always masks the corners.
    bool masksCorners() const { return _masksCorners; }
    void setMasksCorners(bool masks) { _masksCorners = masks; }

    double maxHomeScreenZoomScale() const override { return 3; }
    bool fadesHomeScreen() const override { return true; }

protected:
    Rect _zoomedFrame() const override;
    Point _zoomedIconCenter() const override;
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
                                     bool alreadyAnimating, Completion completion) override;

private:
    void _checkCrossfadeViewSize() const;
    // The size of the zoomed icon image.
    Size _zoomedIconSize() const;

    std::shared_ptr<TKView> _crossfadeView;
    bool _performsTrueCrossfade = false;
    bool _masksCorners = false;
};
