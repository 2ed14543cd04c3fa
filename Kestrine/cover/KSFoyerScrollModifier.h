#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <memory>
#include <string>

class KSFoyerScrollModifierSettings;
class KSPagedScrollView;
class TKView;

// Decides, for a drag that starts on the cover's main page, whether it counts
// as a swipe to the neighbouring page, and abandons paging once the drag has
// wandered too far vertically. The owner feeds it the drag's begin, steps and
// end, reads recognized() and scrollFromRightToLeft(), then calls reset().
// While prototyping, it follows changes of its settings. Main thread only.
class KSFoyerScrollModifier final : public Object, public TKSettingsKeyObserver {
public:
    // nullptr without a view: touches and widths are measured in it.
    static std::shared_ptr<KSFoyerScrollModifier> withView(const std::shared_ptr<TKView>& targetView);
    // The thresholds come from `settings` (the lock-screen settings' by default).
    static std::shared_ptr<KSFoyerScrollModifier>
    withViewSettings(const std::shared_ptr<TKView>& targetView,
                     const std::shared_ptr<KSFoyerScrollModifierSettings>& settings);

    void scrollViewWillBeginDragging(KSPagedScrollView& scrollView);
    // Each step of the drag; answers the proposed offset unchanged. A missing
    // scroll view is a programming error.
    Point scrollViewAdjustedOffsetForOffset(KSPagedScrollView* scrollView, const Point& offset);
    void scrollViewWillEndDraggingWithVelocity(KSPagedScrollView& scrollView, const Point& velocity);

    bool recognized() const { return _recognized; }
    bool isCancelled() const { return _cancelled; }
    // The finger ended left of where it began.
    bool scrollFromRightToLeft() const { return _lastLocation.x < _firstLocation.x; }
    double accumulatedDrag() const { return _accumulatedDrag; }
    double maxAccumulatedDragThreshold() const { return _maxAccumulatedDragThreshold; }
    double minSwipePercentageOfScreen() const { return _minSwipePercentageOfScreen; }
    double inertialMultiplier() const { return _inertialMultiplier; }
    void reset();

    // Reloads every threshold.
    void loadSettings(const KSFoyerScrollModifierSettings& settings);
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;
    // Also sets the cancelling threshold from the target view's width now.
    void setAccumulatedDragThresholdPercentage(double percentage);

    explicit KSFoyerScrollModifier(const std::shared_ptr<TKView>& targetView);

private:
    Point _panLocation(KSPagedScrollView& scrollView) const;
    double _offsetFromFirstPage(const KSPagedScrollView& scrollView) const;
    double _targetWidth() const;
    void _updateScrollParameters();

    std::weak_ptr<TKView> _targetView;
    bool _cancelled = false;
    Point _firstLocation;
    Point _lastLocation;
    double _minSwipePercentageOfScreen = 100;
    double _inertialMultiplier = 0;
    double _initialScrollViewOffsetX = 0;
    double _accumulatedDrag = 0;
    double _maxAccumulatedDragThreshold = 0;
    bool _recognized = false;
    bool _cancelScrollingIfTooMuchDrag = true;
    double _maxScrollDistance = 0;
    double _accumulatedDragThresholdPercentage = 0;
    double _maxDragFromVerticalPerFrame = 0;
    double _powerOfVerticalDirectionSine2 = 0;
    double _inertialMultiplierSigmoidBase = 0;
    double _inertialMultiplierSigmoidRange = 0;
    double _inertialMultiplierSigmoidPivot = 0;
    double _inertialMultiplierSigmoidAlpha = 0;
    double _minPercentageSigmoidBase = 0;
    double _minPercentageSigmoidRange = 0;
    double _minPercentageSigmoidPivot = 0;
    double _minPercentageSigmoidAlpha = 0;
};
