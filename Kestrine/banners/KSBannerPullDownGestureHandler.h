#pragma once

#include "banners/KSBannerGestureHandler.h"

class TKDynamicValueAnimation;

// Pulls a banner down to open it and pushes it up to throw it away. A banner
// opened during the drag does not collapse again: dragging it back up moves
// the whole banner up. On release it settles open (moving down, or slowly up
// from below its start) or away (anything else); gone, it is dismissed as
// the user's. The bulletin window is busy ("BannerPan") from the start of
// the drag until the settling completes or the handler is invalidated,
// whichever comes first; an invalidated handler never asks for a dismissal.
class KSBannerPullDownGestureHandler final : public KSBannerGestureHandler {
public:
    using KSBannerGestureHandler::KSBannerGestureHandler;
    ~KSBannerPullDownGestureHandler() override;

    bool handleGestureTypeStateLocationDisplacementVelocity(std::int64_t type, std::int64_t state,
                                                            const Point& location, double displacement,
                                                            double velocity) override;
    void invalidate() override;

    bool isPulledDown() const { return _pulledDown; }
    bool startedPulledDown() const { return _startedPulledDown; }

private:
    double _pullDistance() const;
    void _updateWithDisplacementVelocity(double displacement, double velocity);
    void _finishWithDisplacementVelocity(double displacement, double velocity);
    void _settlingDidComplete(bool show);
    // The busy reason goes once: at the end of the settling or at invalidation.
    void _releaseBusyReason();

    bool _pulledDown = false;
    bool _startedPulledDown = false;
    std::shared_ptr<TKDynamicValueAnimation> _animation;
    bool _invalidated = false;
    bool _completed = false;
    bool _holdsBusyReason = false;
};
