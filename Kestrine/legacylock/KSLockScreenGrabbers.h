#pragma once

#include "legacylock/KSLockScreenViewSupport.h"

#include <functional>
#include <memory>
#include <string>

class KSLockScreenView;
class KSSlideUpAppGrabberView;
class KSUIChevronView;

// The older lock screen's grabbers: the chevrons at the top and the bottom of
// the screen (for the notification and control centres), which move apart as
// the pages scroll, and the corner grabbers of the main page (the camera in
// the trailing corner, a suggested application in the other). Each is hidden
// while any requester asks. Made and owned by the lock screen view, which
// lays them out and tints them.
class KSLockScreenGrabbers {
public:
    // How far the chevrons move apart over a whole scroll, in points.
    static constexpr double kGrabberSpread = 24;

    // Adds the chevrons to the view's foreground, drawn black for vibrancy
    // and white without it. `cornerGrabberAdded` runs after a corner grabber
    // is put in place, for the view to tint it.
    KSLockScreenGrabbers(KSLockScreenView& view, bool vibrancy, std::function<void()> cornerGrabberAdded);

    const std::shared_ptr<KSUIChevronView>& topGrabberView() const { return _topGrabberView; }
    const std::shared_ptr<KSUIChevronView>& bottomGrabberView() const { return _bottomGrabberView; }
    const std::shared_ptr<KSSlideUpAppGrabberView>& cameraGrabberView() const { return _cameraGrabberView; }
    void setCameraGrabberView(std::shared_ptr<KSSlideUpAppGrabberView> view);
    const std::shared_ptr<KSSlideUpAppGrabberView>& bottomLeftGrabberView() const {
        return _bottomLeftGrabberView;
    }
    void setBottomLeftGrabberView(std::shared_ptr<KSSlideUpAppGrabberView> view);

    void setTopGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setBottomGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setTopBottomGrabbersHiddenForRequester(bool hidden, const std::string& requester);
    void setCameraGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setBottomLeftGrabberHiddenForRequester(bool hidden, const std::string& requester);
    bool isTopGrabberHidden() const;
    bool isBottomGrabberHidden() const;
    bool isCameraGrabberHidden() const;
    bool isBottomLeftGrabberHidden() const;
    // Who hides each grabber now.
    const KSLockScreenViewSupport::RequesterSet& topGrabberHiddenRequesters() const { return _topHidden; }
    const KSLockScreenViewSupport::RequesterSet& bottomGrabberHiddenRequesters() const {
        return _bottomHidden;
    }
    const KSLockScreenViewSupport::RequesterSet& cameraGrabberHiddenRequesters() const {
        return _cameraHidden;
    }
    const KSLockScreenViewSupport::RequesterSet& bottomLeftGrabberHiddenRequesters() const {
        return _bottomLeftHidden;
    }

    // The chevrons' resting places are taken again at the next layout.
    void invalidateGrabberOrigins();
    // Places the chevrons for the share scrolled and takes their resting
    // places once the view has a size. Answers whether a frame changed.
    bool layoutChevronsForPercentScrolled(double percentage);
    // Places the corner grabbers in the main page's bottom corners. Answers
    // whether a frame changed.
    bool layoutCornerGrabbers();
    // Moves the chevrons apart from their resting places while the pages scroll.
    void adjustTopAndBottomGrabbersForPercentScrolled(double percentage);
    double bottomGrabberYOriginForPercentScrolled(double percentage) const;

private:
    double _topGrabberYOriginForPercentScrolled(double percentage) const;
    bool _layoutChevronAtTopPercentScrolled(const std::shared_ptr<KSUIChevronView>& grabber, bool atTop,
                                            double percentage);
    bool _layoutCornerGrabber(const std::shared_ptr<KSSlideUpAppGrabberView>& grabber, bool trailing);
    void _replaceCornerGrabber(std::shared_ptr<KSSlideUpAppGrabberView>& slot,
                               std::shared_ptr<KSSlideUpAppGrabberView> view,
                               const KSLockScreenViewSupport::RequesterSet& hidden);

    KSLockScreenView& _view;
    std::function<void()> _cornerGrabberAdded;
    std::shared_ptr<KSUIChevronView> _topGrabberView;
    std::shared_ptr<KSUIChevronView> _bottomGrabberView;
    std::shared_ptr<KSSlideUpAppGrabberView> _cameraGrabberView;
    std::shared_ptr<KSSlideUpAppGrabberView> _bottomLeftGrabberView;
    KSLockScreenViewSupport::RequesterSet _topHidden;
    KSLockScreenViewSupport::RequesterSet _bottomHidden;
    KSLockScreenViewSupport::RequesterSet _cameraHidden;
    KSLockScreenViewSupport::RequesterSet _bottomLeftHidden;
    bool _setGrabberOrigins = false;
    double _topGrabberOriginalOriginY = 0;
    double _bottomGrabberOriginalOriginY = 0;
};
