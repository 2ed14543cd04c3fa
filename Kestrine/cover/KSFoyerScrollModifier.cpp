#include "cover/KSFoyerScrollModifier.h"

#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// Progress this close to the threshold counts as reaching it.
constexpr double kThresholdTolerance = 1.1920928955078125e-7;

double sigmoid(double base, double range, double pivot, double alpha, double value) {
    return base + range / (std::exp(-alpha * (value - pivot)) + 1);
}

} // namespace

std::shared_ptr<KSFoyerScrollModifier> KSFoyerScrollModifier::withView(const std::shared_ptr<TKView>& targetView) {
    return withViewSettings(targetView, KSShellServices::current()
                                            .settings().prototypeController()
                                            ->rootSettings()
                                            ->lockScreenSettings()
                                            ->foyerScrollModifierSettings());
}

std::shared_ptr<KSFoyerScrollModifier>
KSFoyerScrollModifier::withViewSettings(const std::shared_ptr<TKView>& targetView,
                                        const std::shared_ptr<KSFoyerScrollModifierSettings>& settings) {
    if (!targetView || !settings) {
        return nullptr;
    }
    auto modifier = std::make_shared<KSFoyerScrollModifier>(targetView);
    modifier->loadSettings(*settings);
    settings->addKeyObserverIfPrototyping(modifier);
    return modifier;
}

void KSFoyerScrollModifier::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                       const std::string&) {
    if (const auto modifierSettings = std::dynamic_pointer_cast<const KSFoyerScrollModifierSettings>(settings)) {
        loadSettings(*modifierSettings);
    }
}

KSFoyerScrollModifier::KSFoyerScrollModifier(const std::shared_ptr<TKView>& targetView) : _targetView(targetView) {}

void KSFoyerScrollModifier::loadSettings(const KSFoyerScrollModifierSettings& settings) {
    _maxScrollDistance = settings.maxScrollDistance();
    _cancelScrollingIfTooMuchDrag = settings.cancelScrollingIfTooMuchDrag();
    setAccumulatedDragThresholdPercentage(settings.accumulatedDragThresholdPercentage());
    _maxDragFromVerticalPerFrame = settings.maxDragFromVerticalPerFrame();
    _powerOfVerticalDirectionSine2 = settings.powerOfVerticalDirectionSine2();
    _inertialMultiplierSigmoidBase = settings.inertialMultiplierSigmoidBase();
    _inertialMultiplierSigmoidRange = settings.inertialMultiplierSigmoidRange();
    _inertialMultiplierSigmoidPivot = settings.inertialMultiplierSigmoidPivot();
    _inertialMultiplierSigmoidAlpha = settings.inertialMultiplierSigmoidAlpha();
    _minPercentageSigmoidBase = settings.minPercentageSigmoidBase();
    _minPercentageSigmoidRange = settings.minPercentageSigmoidRange();
    _minPercentageSigmoidPivot = settings.minPercentageSigmoidPivot();
    _minPercentageSigmoidAlpha = settings.minPercentageSigmoidAlpha();
}

void KSFoyerScrollModifier::setAccumulatedDragThresholdPercentage(double percentage) {
    _accumulatedDragThresholdPercentage = percentage;
    _maxAccumulatedDragThreshold = _targetWidth() * percentage / 100;
}

void KSFoyerScrollModifier::scrollViewWillBeginDragging(KSPagedScrollView& scrollView) {
    _firstLocation = _lastLocation = _panLocation(scrollView);
    _initialScrollViewOffsetX = _offsetFromFirstPage(scrollView);
}

Point KSFoyerScrollModifier::scrollViewAdjustedOffsetForOffset(KSPagedScrollView* scrollView, const Point& offset) {
    KS_PARAMETER_ASSERT(scrollView != nullptr);
    if (_cancelled) {
        return offset;
    }
    const Point location = _panLocation(*scrollView);
    const double dx = location.x - _lastLocation.x;
    const double dy = location.y - _lastLocation.y;
    const double sine = std::sin(std::atan2(dy, dx));
    const double drag = std::min(std::hypot(dx, dy) * std::pow(sine * sine, _powerOfVerticalDirectionSine2),
                                 _maxDragFromVerticalPerFrame);
    if (_cancelScrollingIfTooMuchDrag) {
        _accumulatedDrag += drag;
        if (_accumulatedDrag > _maxAccumulatedDragThreshold) {
            _cancelled = true;
            scrollView->endPanGestureImmediately();
        }
    }
    _lastLocation = location;
    return offset;
}

void KSFoyerScrollModifier::scrollViewWillEndDraggingWithVelocity(KSPagedScrollView& scrollView,
                                                                  const Point& velocity) {
    if (_cancelled) {
        _recognized = false;
        return;
    }
    _updateScrollParameters();
    const double direction = scrollFromRightToLeft() ? 1 : -1;
    const double layout = scrollView.isLayoutRightToLeft() ? -1 : 1;
    const double progress = direction * (layout * (_offsetFromFirstPage(scrollView) - _initialScrollViewOffsetX) +
                                         velocity.x * _inertialMultiplier);
    const double threshold = std::min(_maxScrollDistance, _minSwipePercentageOfScreen / 100 * _targetWidth());
    _recognized = progress > threshold || std::fabs(progress - threshold) < kThresholdTolerance;
}

void KSFoyerScrollModifier::reset() {
    _cancelled = false;
    _recognized = false;
    _firstLocation = _lastLocation = Point{};
    _minSwipePercentageOfScreen = 100;
    _inertialMultiplier = 0;
    _initialScrollViewOffsetX = 0;
    _accumulatedDrag = 0;
}

Point KSFoyerScrollModifier::_panLocation(KSPagedScrollView& scrollView) const {
    return scrollView.panGestureRecognizer()->locationInView(_targetView.lock());
}

double KSFoyerScrollModifier::_offsetFromFirstPage(const KSPagedScrollView& scrollView) const {
    const double x = scrollView.contentOffset().x;
    return scrollView.isLayoutRightToLeft() ? scrollView.contentSize().width - scrollView.frame().size.width - x : x;
}

double KSFoyerScrollModifier::_targetWidth() const {
    const auto view = _targetView.lock();
    return view ? view->bounds().size.width : 0;
}

void KSFoyerScrollModifier::_updateScrollParameters() {
    if (TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad) {
        _minSwipePercentageOfScreen = _minPercentageSigmoidBase;
        _inertialMultiplier = _inertialMultiplierSigmoidRange;
        return;
    }
    // How far the drag started from the edge it moves away from.
    const double fromEdge = scrollFromRightToLeft() ? _targetWidth() - _firstLocation.x : _firstLocation.x;
    _inertialMultiplier = sigmoid(_inertialMultiplierSigmoidBase, _inertialMultiplierSigmoidRange,
                                  _inertialMultiplierSigmoidPivot, _inertialMultiplierSigmoidAlpha, fromEdge);
    _minSwipePercentageOfScreen = sigmoid(_minPercentageSigmoidBase, _minPercentageSigmoidRange,
                                          _minPercentageSigmoidPivot, _minPercentageSigmoidAlpha, fromEdge);
}
