/*
 * Draws a slide-to-act track and turns a pan into a value from 0 to 1. The pan handler sets the
 * value, layoutSubviews derives the knob's place and the text's fade from it, and the delegate
 * hears of the begin, each update, and the completion or cancellation. The constructor only builds
 * the subviews; they are attached, with the recognizer, when the slider first joins a superview or
 * is laid out. Opening and closing change the track's width through the same layout pass, run
 * inside an animation.
 */
#include "toolkit/TKActionSlider.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kTrackTextFontSize = 22;
constexpr double kSnapBackDuration = 0.3;
constexpr double kTrackDuration = 0.3;

} // namespace

TKActionSlider::TKActionSlider() : TKView(Rect{{0, 0}, {kMaximumWidth, kHeight}}) {
    _trackView = std::make_shared<TKView>(bounds());
    _trackView->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.25));
    _trackView->layer()->setCornerRadius(kHeight / 2);
    _trackLabel = std::make_shared<TKLabel>();
    _trackLabel->setFont(TKFont::systemFontOfSize(kTrackTextFontSize));
    _trackLabel->setTextColor(TKColor::whiteColor());
    _trackLabel->setTextAlignment(TKTextAlignment::Center);
    _trackLabel->setBackgroundColor(TKColor::clearColor());
    // The inset is taken off both sides: 75 - 2 * 6 gives a 63-point knob, and half of that as
    // corner radius makes it a circle.
    const double knobSide = kHeight - 2 * kKnobInset;
    _knobView = std::make_shared<TKView>(Rect{{kKnobInset, kKnobInset}, {knobSide, knobSide}});
    _knobView->setBackgroundColor(TKColor::whiteColor());
    _knobView->layer()->setCornerRadius(knobSide / 2);
    _knobImageView = std::make_shared<TKImageView>();
    _knobView->addSubview(_knobImageView);
    setNeedsLayout();
}

// A view takes subviews, and aims a recognizer at itself, only once a shared
// pointer holds it.
void TKActionSlider::_installIfNeeded() {
    // The recognizer doubles as the installed mark, so both callers, didMoveToSuperview and
    // layoutSubviews, can come here repeatedly without adding anything twice.
    if (_pan) {
        return;
    }
    // The order sets the stacking: the knob goes in last so that it lies over the track and the
    // text.
    for (const auto& view : {_trackView, std::static_pointer_cast<TKView>(_trackLabel), _knobView}) {
        addSubview(view);
    }
    const auto self = sharedFromThis<TKActionSlider>();
    // The slider owns the recognizer, so the handler holds the slider weakly; a strong capture
    // would form a cycle and neither would be freed.
    _pan = std::make_shared<TKPanGestureRecognizer>(
        self, [weakSelf = std::weak_ptr<TKActionSlider>(self)](TKGestureRecognizer& recognizer) {
            if (const auto slider = weakSelf.lock()) {
                slider->_handlePan(static_cast<TKPanGestureRecognizer&>(recognizer));
            }
        });
    addGestureRecognizer(_pan);
}

void TKActionSlider::didMoveToSuperview() {
    TKView::didMoveToSuperview();
    _installIfNeeded();
}

void TKActionSlider::setTrackText(const std::string& text) {
    _trackLabel->setText(text);
    setNeedsLayout();
}

std::string TKActionSlider::trackText() const { return _trackLabel->text(); }

void TKActionSlider::setKnobImage(std::shared_ptr<TKImage> image) {
    _knobImageView->setImage(std::move(image));
    setNeedsLayout();
}

Size TKActionSlider::sizeThatFits(const Size& size) const {
    // Leaves 40 points of the offered width free, within 0 and the maximum: 320 gives 280, 400
    // gives 335 and 30 gives 0. The offered height is ignored.
    return {std::min(kMaximumWidth, std::max(0.0, size.width - 40)), kHeight};
}

Rect TKActionSlider::knobFrame() const { return _knobView->frame(); }

std::shared_ptr<TKBezierPath> TKActionSlider::knobMaskPath() const {
    return TKBezierPath::bezierPathWithOvalInRect(knobFrame());
}

// How far the knob's left edge can move. At width 335 this is 260, so the knob runs from x = 6 to
// 266 and its right edge stops at 329, the same 6-point inset as on the left. A slider narrower
// than its height has no travel.
double TKActionSlider::_travel() const { return std::max(0.0, bounds().size.width - kHeight); }

void TKActionSlider::layoutSubviews() {
    TKView::layoutSubviews();
    _installIfNeeded();
    const Rect bounds = this->bounds();
    const double knobSide = kHeight - 2 * kKnobInset;
    const double knobX = kKnobInset + _value * _travel();
    _knobView->setFrame({{knobX, kKnobInset}, {knobSide, knobSide}});
    if (const auto image = _knobImageView->image()) {
        const Size size = image->size();
        // The picture keeps its own size and its origin is rounded down to a whole point: one 24
        // wide in the 63-point knob sits at 19, not 19.5.
        _knobImageView->setFrame(
            {{std::floor((knobSide - size.width) / 2), std::floor((knobSide - size.height) / 2)}, size});
    }
    // The track starts under the knob and runs to the end when open.
    const double trackWidth = _trackOpen ? bounds.size.width : kHeight;
    _trackView->setFrame({{0, 0}, {trackWidth, kHeight}});
    // The text is centred between the resting knob and the right inset. At width 335 that space is
    // 254, so a text 200 wide starts at 75 + 27 = 102.
    const double textLeft = kHeight;
    const Size textSize = _trackLabel->sizeThatFits({bounds.size.width - textLeft, kHeight});
    _trackLabel->setFrame({{textLeft + std::floor((bounds.size.width - textLeft - kKnobInset - textSize.width) / 2),
                            std::floor((kHeight - textSize.height) / 2)},
                           textSize});
    // The text fades twice as fast as the knob moves: alpha is 0.5 at value 0.25 and reaches 0 at
    // the halfway point. A closed track hides it altogether.
    _trackLabel->setAlpha(_trackOpen ? std::max(0.0, 1 - 2 * _value) : 0);
}

void TKActionSlider::openTrackAnimated(bool animated) {
    _trackOpen = true;
    // Layout is forced inside the block so that the frame changes happen within the animation
    // rather than in a later pass.
    TKView::animateWithDurationAnimations(animated ? kTrackDuration : 0, [this] {
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void TKActionSlider::closeTrackAnimated(bool animated) {
    _trackOpen = false;
    _setValue(0);
    TKView::animateWithDurationAnimations(animated ? kTrackDuration : 0, [this] {
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void TKActionSlider::_setValue(double value) {
    // The clamp lets a drag past the end land on exactly 1, which the completion test in
    // _handlePan relies on.
    _value = std::clamp(value, 0.0, 1.0);
    setNeedsLayout();
}

void TKActionSlider::_handlePan(TKPanGestureRecognizer& pan) {
    const auto self = sharedFromThis<TKActionSlider>();
    const auto delegate = _delegate.lock();
    switch (pan.state()) {
    case TKGestureRecognizerState::Began:
        // Only a drag that starts on the knob moves it.
        if (!_trackOpen || !_knobView->frame().containsPoint(pan.locationInView(self))) {
            return;
        }
        _sliding = true;
        if (delegate) {
            delegate->actionSliderDidBeginSlide(*this);
        }
        break;
    case TKGestureRecognizerState::Changed:
        if (!_sliding) {
            return;
        }
        // The value is set from the translation, not added up: 130 points over a travel of 260
        // give 0.5, and a drag to the left clamps to 0. The test avoids dividing by zero on a
        // slider without travel.
        _setValue(_travel() > 0 ? pan.translationInView(self).x / _travel() : 0);
        // Laying out before the delegate is told keeps knobFrame and knobMaskPath in step with the
        // value it receives.
        layoutIfNeeded();
        if (delegate) {
            delegate->actionSliderDidUpdateSlideWithValue(*this, _value);
        }
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        // Reads and clears the flag in one step, so a drag that never took hold of the knob
        // reports neither completion nor cancellation.
        if (!std::exchange(_sliding, false)) {
            return;
        }
        // Only a normal end at the full value completes; a cancelled or failed pan snaps back even
        // from the end. After completion the knob stays at the right, and closeTrackAnimated
        // brings it back to 0.
        if (pan.state() == TKGestureRecognizerState::Ended && _value >= 1) {
            if (delegate) {
                delegate->actionSliderDidCompleteSlide(*this);
            }
            return;
        }
        _setValue(0);
        // _setValue has only marked the layout as needed; running it inside the block is what
        // animates the knob's return.
        TKView::animateWithDurationAnimations(kSnapBackDuration, [this] { layoutIfNeeded(); });
        if (delegate) {
            delegate->actionSliderDidCancelSlide(*this);
        }
        break;
    default:
        break;
    }
}
