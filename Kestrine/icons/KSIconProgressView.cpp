#include "icons/KSIconProgressView.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

constexpr double kCircleSide = 42;
constexpr double kCircleRadius = 18;
constexpr double kTransitionDuration = 0.5;
constexpr double kFractionSpeed = 0.3;
constexpr double kVeilAlpha = 0.7;
constexpr double kLightAlpha = 0.2;

Rect discRect(const Point& center, double radius) {
    return Rect::make(center.x - radius, center.y - radius, 2 * radius, 2 * radius);
}

double clampedFraction(double fraction) { return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0); }

std::shared_ptr<const TKMediaTimingFunction> curve(bool easeOut) {
    return TKMediaTimingFunction::functionWithName(easeOut ? TKMediaTimingFunctionNameEaseOut
                                                           : TKMediaTimingFunctionNameEaseIn);
}

} // namespace

// One aspect of the view moving towards the model.
class KSIconProgressTransition {
public:
    virtual ~KSIconProgressTransition() = default;
    virtual void updateViewWithElapsedTime(KSIconProgressView& view, double elapsed) = 0;
    virtual void completeTransitionAndUpdateView(KSIconProgressView& view) = 0;
    virtual bool isCompleteWithView(const KSIconProgressView& view) const = 0;
};

// A transition over a fixed duration along a timing curve; f is its progress 0...1.
class KSIconProgressTimedTransition : public KSIconProgressTransition {
public:
    void updateViewWithElapsedTime(KSIconProgressView& view, double elapsed) override {
        _totalElapsedTime += elapsed;
        _fraction = _totalElapsedTime >= kTransitionDuration
                        ? 1.0
                        : static_cast<float>(_timingFunction->solve(_totalElapsedTime / kTransitionDuration));
        _updateView(view);
    }
    void completeTransitionAndUpdateView(KSIconProgressView& view) override {
        _fraction = 1;
        _updateView(view);
    }
    bool isCompleteWithView(const KSIconProgressView&) const override { return _fraction == 1; }

protected:
    virtual void _updateView(KSIconProgressView& view) = 0;

    double _totalElapsedTime = 0;
    std::shared_ptr<const TKMediaTimingFunction> _timingFunction;
    double _fraction = 0;
};

class KSIconProgressStateTransition : public KSIconProgressTimedTransition {
public:
    static std::shared_ptr<KSIconProgressStateTransition> newTransitionFromStateToState(KSIconProgressState from,
                                                                                        KSIconProgressState to);

protected:
    KSIconProgressStateTransition(KSIconProgressState from, KSIconProgressState to) : _fromState(from), _toState(to) {
        _timingFunction = curve(from < to);
    }
    void _updateView(KSIconProgressView& view) override {
        view._displayedState = _toState;
        if (_fraction == 1 && _toState != KSIconProgressState::Loading) view._displayedFraction = 0;
        _updateStateView(view);
        view.setNeedsDisplay();
    }
    virtual void _updateStateView(KSIconProgressView& view) = 0;

    KSIconProgressState _fromState;
    KSIconProgressState _toState;
};

class KSIconProgressNoneWaitingStateTransition final : public KSIconProgressStateTransition {
public:
    using KSIconProgressStateTransition::KSIconProgressStateTransition;

private:
    void _updateStateView(KSIconProgressView& view) override {
        view._circleRadiusFraction = 0;
        view._foregroundAlpha = 0;
        view._backgroundAlpha = _fromState == KSIconProgressState::None ? _fraction : 1 - _fraction;
    }
};

class KSIconProgressWaitingLoadingStateTransition final : public KSIconProgressStateTransition {
public:
    using KSIconProgressStateTransition::KSIconProgressStateTransition;

private:
    void _updateStateView(KSIconProgressView& view) override {
        view._backgroundAlpha = 1;
        view._foregroundAlpha = 1;
        view._circleRadiusFraction = _fromState == KSIconProgressState::Waiting ? _fraction : 1 - _fraction;
    }
};

class KSIconProgressLoadingNoneStateTransition final : public KSIconProgressStateTransition {
public:
    using KSIconProgressStateTransition::KSIconProgressStateTransition;

private:
    void _updateStateView(KSIconProgressView& view) override {
        // The hole grows until it uncovers the bounds' corners.
        const Rect bounds = view.bounds();
        const double distance = std::hypot(bounds.midX(), bounds.midY());
        const double reach = std::ceil(static_cast<float>(distance / kCircleRadius)) - 1;
        view._backgroundAlpha = 1;
        if (_fromState == KSIconProgressState::Loading) {
            view._foregroundAlpha = 1 - _fraction;
            view._circleRadiusFraction = 1 + reach * _fraction;
        } else {
            view._foregroundAlpha = _fraction;
            view._circleRadiusFraction = 1 + reach * (1 - _fraction);
        }
    }
};

std::shared_ptr<KSIconProgressStateTransition>
KSIconProgressStateTransition::newTransitionFromStateToState(KSIconProgressState from, KSIconProgressState to) {
    using S = KSIconProgressState;
    const auto pair = [&](S a, S b) { return (from == a && to == b) || (from == b && to == a); };
    if (pair(S::Waiting, S::Loading)) {
        return std::shared_ptr<KSIconProgressStateTransition>(new KSIconProgressWaitingLoadingStateTransition(from, to));
    }
    if (pair(S::Loading, S::None)) {
        return std::shared_ptr<KSIconProgressStateTransition>(new KSIconProgressLoadingNoneStateTransition(from, to));
    }
    if (pair(S::None, S::Waiting)) {
        return std::shared_ptr<KSIconProgressStateTransition>(new KSIconProgressNoneWaitingStateTransition(from, to));
    }
    return nullptr;
}

class KSIconProgressPausedTransition final : public KSIconProgressTimedTransition {
public:
    explicit KSIconProgressPausedTransition(bool toPaused) : _toPaused(toPaused) { _timingFunction = curve(toPaused); }

    // Reverses direction and continues from the symbol's current size.
    void updateToPaused(bool paused) {
        if (paused == _toPaused) return;
        _toPaused = paused;
        _fraction = 1 - _fraction;
        _timingFunction = curve(paused);
        double low = 0;
        double high = 1;
        double found = 0;
        while (high - low > 0.01) {
            const double mid = (low + high) / 2;
            const double value = _timingFunction->solve(mid);
            if (std::abs(value - _fraction) < 0.01) {
                found = mid;
                break;
            }
            (value < _fraction ? low : high) = mid;
        }
        _totalElapsedTime = found * kTransitionDuration;
    }

private:
    void _updateView(KSIconProgressView& view) override {
        view._pauseRadiusFraction = _toPaused ? _fraction : 1 - _fraction;
        if (_fraction == 1) view._displayingPaused = _toPaused;
        view.setNeedsDisplay();
    }

    bool _toPaused;
};

class KSIconProgressFractionTransition final : public KSIconProgressTransition {
public:
    explicit KSIconProgressFractionTransition(double target) : _targetFraction(target) {}
    void updateToFraction(double target) { _targetFraction = target; }

    void updateViewWithElapsedTime(KSIconProgressView& view, double elapsed) override {
        view._displayedFraction = std::min(_targetFraction, view._displayedFraction + kFractionSpeed * elapsed);
        view.setNeedsDisplay();
    }
    void completeTransitionAndUpdateView(KSIconProgressView& view) override {
        view._displayedFraction = _targetFraction;
        view.setNeedsDisplay();
    }
    bool isCompleteWithView(const KSIconProgressView& view) const override {
        return SWFloatEqualToFloat(view._displayedFraction, _targetFraction);
    }

private:
    double _targetFraction;
};

KSIconProgressView::KSIconProgressView(const Rect& frame) : TKView(frame) {}

KSIconProgressView::~KSIconProgressView() { _removeDisplayLink(); }

void KSIconProgressView::setStatePausedFractionLoadedAnimated(KSIconProgressState state, bool paused,
                                                              double fraction, bool animated) {
    _modelState = state;
    _modelPaused = paused;
    _modelFraction = clampedFraction(fraction);
    _updateTransitionsAnimated(animated);
}

void KSIconProgressView::setCanAnimate(bool canAnimate) {
    _canAnimate = canAnimate;
    if (!canAnimate) {
        _removeDisplayLink();
        _updateTransitionsAnimated(false);
    }
}

void KSIconProgressView::setOverlayImage(const std::shared_ptr<TKImage>& image) {
    if (image == _overlayImage) return;
    _overlayImage = image;
    setNeedsDisplay();
}

Rect KSIconProgressView::circleBoundingRect() const {
    const Rect b = bounds();
    return Rect::make(b.midX() - kCircleSide / 2, b.midY() - kCircleSide / 2, kCircleSide, kCircleSide);
}

bool KSIconProgressView::_hasTransitions() const {
    return _activeStateTransition || _activePausedTransition || _activeFractionTransition;
}

void KSIconProgressView::_updateTransitionsAnimated(bool animated) {
    bool animating = animated && _canAnimate;
    bool removable = false;
    // Without animation every transition is completed at once and the next ones
    // started, until what is shown equals the model.
    while (true) {
        if (_activePausedTransition && _activePausedTransition->isCompleteWithView(*this)) {
            _activePausedTransition.reset();
        }
        if (_activeStateTransition && _activeStateTransition->isCompleteWithView(*this)) {
            _activeStateTransition.reset();
        }
        _updatePausedTransitionAnimated(animating);
        _updateStateTransitionAnimated(animating);
        removable = !_activePausedTransition && !_activeStateTransition &&
                    _displayedState == KSIconProgressState::None && _modelState == KSIconProgressState::None;
        if (_activeFractionTransition && _activeFractionTransition->isCompleteWithView(*this)) {
            _activeFractionTransition.reset();
        }
        _updateFractionTransitionAnimated(animating);
        if (animating && _hasTransitions()) {
            _ensureDisplayLink();
            break;
        }
        _removeDisplayLink();
        if (!_hasTransitions()) break;
        if (_activeStateTransition) _activeStateTransition->completeTransitionAndUpdateView(*this);
        if (_activePausedTransition) _activePausedTransition->completeTransitionAndUpdateView(*this);
        if (_activeFractionTransition) _activeFractionTransition->completeTransitionAndUpdateView(*this);
        animating = false;
    }
    if (removable) {
        if (const auto delegate = _delegate.lock()) delegate->progressViewCanBeRemoved(*this);
    }
}

void KSIconProgressView::_updatePausedTransitionAnimated(bool) {
    if (_activePausedTransition) {
        _activePausedTransition->updateToPaused(_modelPaused);
    } else if (_displayingPaused != _modelPaused) {
        _activePausedTransition = std::make_shared<KSIconProgressPausedTransition>(_modelPaused);
    }
}

void KSIconProgressView::_updateStateTransitionAnimated(bool animated) {
    if (_activeStateTransition || _displayedState == _modelState) return;
    // A state change waits until the pause symbol is gone.
    if (animated && (_activePausedTransition || _displayingPaused)) return;
    using S = KSIconProgressState;
    switch (_displayedState) {
    case S::None:
        // A download always shows waiting first.
        _activeStateTransition = KSIconProgressStateTransition::newTransitionFromStateToState(S::None, S::Waiting);
        break;
    case S::Waiting:
        _activeStateTransition = KSIconProgressStateTransition::newTransitionFromStateToState(S::Waiting, _modelState);
        break;
    case S::Loading:
        if (_modelState == S::Waiting) {
            _activeStateTransition = KSIconProgressStateTransition::newTransitionFromStateToState(S::Loading, S::Waiting);
        } else if (SWFloatEqualToFloat(_displayedFraction, 1)) {
            _activeStateTransition = KSIconProgressStateTransition::newTransitionFromStateToState(S::Loading, S::None);
        } else {
            // The pie fills first.
            _modelFraction = 1;
        }
        break;
    }
}

void KSIconProgressView::_updateFractionTransitionAnimated(bool animated) {
    if (animated && (_activePausedTransition || _activeStateTransition ||
                     _displayedState != KSIconProgressState::Loading || _displayingPaused)) {
        _activeFractionTransition.reset();
        return;
    }
    if (SWFloatEqualToFloat(_modelFraction, _displayedFraction)) return;
    // The pie never runs backwards while animating.
    if (animated && _displayedFraction > _modelFraction) return;
    if (_activeFractionTransition) {
        _activeFractionTransition->updateToFraction(_modelFraction);
    } else {
        _activeFractionTransition = std::make_shared<KSIconProgressFractionTransition>(_modelFraction);
    }
}

void KSIconProgressView::_ensureDisplayLink() {
    if (_displayLink) return;
    _lastUpdate = Clock::current().mediaTime();
    std::weak_ptr<KSIconProgressView> weakSelf = sharedFromThis<KSIconProgressView>();
    _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf](TKDisplayLink&) {
        if (const auto self = weakSelf.lock()) self->_onDisplayLink();
    });
    _displayLink->setFrameInterval(2);
    _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
}

void KSIconProgressView::_removeDisplayLink() {
    if (!_displayLink) return;
    _displayLink->invalidate();
    _displayLink.reset();
}

void KSIconProgressView::_onDisplayLink() {
    const TimeInterval now = Clock::current().mediaTime();
    const double elapsed = now - _lastUpdate;
    _lastUpdate = now;
    bool completed = false;
    const auto step = [&](const auto& transition) {
        if (!transition) return;
        const auto keep = transition;
        keep->updateViewWithElapsedTime(*this, elapsed);
        completed = keep->isCompleteWithView(*this) || completed;
    };
    step(_activeStateTransition);
    step(_activePausedTransition);
    step(_activeFractionTransition);
    if (completed) _updateTransitionsAnimated(true);
}

std::shared_ptr<TKImage> KSIconProgressView::_pieImageAtFraction(double fraction) {
    static std::unordered_map<unsigned, std::shared_ptr<TKImage>> pies;
    const auto key = static_cast<unsigned>(std::round(clampedFraction(fraction) * 100));
    if (const auto found = pies.find(key); found != pies.end()) return found->second;
    TKGraphicsBeginImageContextWithOptions({kCircleSide, kCircleSide}, false, TKScreen::mainScreen()->scale());
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) return nullptr;
    const Point center{kCircleSide / 2, kCircleSide / 2};
    const TKColor light(1, kLightAlpha);
    context->setFillColor(TKColor(0, kVeilAlpha));
    context->fillRect(Rect::make(0, 0, kCircleSide, kCircleSide));
    context->setBlendMode(TKBlendMode::Copy);
    context->setStrokeColor(light);
    context->setLineWidth(3);
    context->beginPath();
    context->addEllipseInRect(discRect(center, kCircleRadius));
    context->strokePath();
    const double percent = key / 100.0;
    if (std::abs(percent) >= FLT_EPSILON) {
        context->setFillColor(light);
        context->beginPath();
        context->moveToPoint(center);
        context->addLineToPoint({center.x, center.y - kCircleRadius});
        context->addArc(center, kCircleRadius, -std::numbers::pi / 2, 2 * std::numbers::pi * percent - std::numbers::pi / 2,
                        true);
        context->closePath();
        context->fillPath();
    }
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    if (image) pies.emplace(key, image);
    return image;
}

void KSIconProgressView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || std::abs(_backgroundAlpha) < FLT_EPSILON) return;
    const Rect b = bounds();
    if (_overlayImage) {
        _overlayImage->drawInRectBlendModeAlpha(b, TKBlendMode::Copy, _backgroundAlpha * kVeilAlpha);
    } else {
        context->setFillColor(TKColor(0, _backgroundAlpha * kVeilAlpha));
        context->fillRect(b);
    }
    const Point center{b.midX(), b.midY()};
    context->saveGState();
    context->setBlendMode(TKBlendMode::Copy);
    if (SWFloatEqualToFloat(_circleRadiusFraction, 1)) {
        if (const auto pie = _pieImageAtFraction(_displayedFraction)) {
            const Size size = pie->size();
            const Point origin{std::ceil(center.x - size.width / 2), std::ceil(center.y - size.height / 2)};
            pie->drawInRectBlendModeAlpha(Rect{origin, size}, TKBlendMode::Copy, 1);
        }
    } else if (_circleRadiusFraction > 1) {
        _drawOutgoingCircle(*context, center);
    } else if (_circleRadiusFraction > 0) {
        const double radius = kCircleRadius * _circleRadiusFraction;
        context->setStrokeColor(TKColor(1, kLightAlpha));
        context->setLineWidth(std::min(radius, 3.0));
        context->beginPath();
        context->addEllipseInRect(discRect(center, radius));
        context->strokePath();
    }
    if (std::abs(_pauseRadiusFraction) >= FLT_EPSILON) {
        const double radius = 13 * _pauseRadiusFraction;
        context->beginPath();
        context->addEllipseInRect(discRect(center, radius));
        context->clip();
        context->setFillColor(TKColor(0, kVeilAlpha));
        context->fillRect(discRect(center, radius));
        context->setFillColor(TKColor(1, kLightAlpha));
        context->fillRect(Rect::make(center.x - 5.5, center.y - 6, 4, 12));
        context->fillRect(Rect::make(center.x + 1.5, center.y - 6, 4, 12));
    }
    context->restoreGState();
}

void KSIconProgressView::_drawOutgoingCircle(TKGraphicsContext& context, const Point& center) {
    context.saveGState();
    // The hole follows the icon's shape.
    if (_overlayImage) context.clipToMask(bounds(), *_overlayImage);
    const double radius = std::max(kCircleRadius * _circleRadiusFraction, 19.5);
    context.setFillColor(TKColor(1, _foregroundAlpha * kLightAlpha));
    context.beginPath();
    context.addEllipseInRect(discRect(center, radius));
    context.fillPath();
    context.restoreGState();
}
