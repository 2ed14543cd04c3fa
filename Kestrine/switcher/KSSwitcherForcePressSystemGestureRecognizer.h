#pragma once

#include "hardware/KSScreenEdgePanGestureRecognizer.h"

#include "toolkit/TKSettingsKeyObserver.h"

#include <memory>

class TKInteractionProgress;

// The firm press on the leading edge of the screen that brings the app
// switcher in: an edge pan of one finger that begins at the first movement
// anywhere within the leading third of the screen (the app-switcher setting
// "sphelGestureRegionMax" of the screen's width), on the left edge, or on the
// right one in right-to-left layouts, once the finger presses at least as hard
// as kBeginForce: a finger that moves before it presses firmly is a swipe
// (to the previous page, the today page), and the press lets it go. While it
// tracks, the force of its finger
// is classified into the progress object the transaction hands it: 0 resting,
// 1 (complete) at the firm-press force. Main thread only.
class KSSwitcherForcePressSystemGestureRecognizer final : public KSScreenEdgePanGestureRecognizer,
                                                          public TKSettingsKeyObserver {
public:
    // The force at which the press counts as pressed through.
    static constexpr double kPopForce = 0.5;
    // The force a finger must reach before its first movement for the press to begin.
    static constexpr double kBeginForce = kPopForce / 2;

    // Made this way, it follows the region's setting.
    static std::shared_ptr<KSSwitcherForcePressSystemGestureRecognizer> withTargetAction(std::shared_ptr<const void> target,
                                                                                         Action action);
    KSSwitcherForcePressSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);
    ~KSSwitcherForcePressSystemGestureRecognizer() override;

    // The width of the screen's region, from its leading edge, in which the press may start.
    static double edgeRegionSizeForSettings();
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    // How hard the finger presses now, from 0 to 1.
    double touchForce() const { return _force; }
    // The progress object that hears the force, as a fraction of kPopForce; none stops it.
    const std::shared_ptr<TKInteractionProgress>& forceProgress() const { return _forceProgress; }
    void setForceProgress(std::shared_ptr<TKInteractionProgress> progress) { _forceProgress = std::move(progress); }

    void reset() override;

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    bool canBeginWithTranslationInWindow(const Point& translation) override;

private:
    void _readForce(const TKTouchSet& touches);

    double _force = 0;
    std::shared_ptr<TKInteractionProgress> _forceProgress;
};
