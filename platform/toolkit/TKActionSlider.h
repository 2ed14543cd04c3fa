#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKBezierPath;
class TKImage;
class TKImageView;
class TKLabel;
class TKPanGestureRecognizer;
class TKActionSlider;

// What an action slider tells while its knob is dragged along the track.
class TKActionSliderDelegate {
public:
    virtual ~TKActionSliderDelegate() = default;
    virtual void actionSliderDidBeginSlide(TKActionSlider& slider) = 0;
    // 0 at rest, 1 at the end of the track.
    virtual void actionSliderDidUpdateSlideWithValue(TKActionSlider& slider, double value) = 0;
    virtual void actionSliderDidCompleteSlide(TKActionSlider& slider) = 0;
    // Let go before the end: the knob goes back.
    virtual void actionSliderDidCancelSlide(TKActionSlider& slider) = 0;
};

// A rounded track with a knob at its left end and a text along it: dragging
// the knob to the right end performs the action. The text fades as the knob
// covers it. Main thread only.
class TKActionSlider final : public TKView {
public:
    static constexpr double kHeight = 75;
    static constexpr double kMaximumWidth = 335;
    static constexpr double kKnobInset = 6;

    TKActionSlider();

    std::shared_ptr<TKActionSliderDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TKActionSliderDelegate> delegate) { _delegate = std::move(delegate); }

    void setTrackText(const std::string& text);
    std::string trackText() const;
    // The knob's picture, centred on the white knob.
    void setKnobImage(std::shared_ptr<TKImage> image);

    // A closed track is only the knob; an open one runs the slider's width.
    bool isTrackOpen() const { return _trackOpen; }
    void openTrackAnimated(bool animated);
    void closeTrackAnimated(bool animated);

    // Where the knob is, 0 at rest to 1 at the end.
    double value() const { return _value; }
    // The knob's frame in the slider.
    Rect knobFrame() const;
    // The knob's outline (its circle) in the slider's space.
    std::shared_ptr<TKBezierPath> knobMaskPath() const;

    Size sizeThatFits(const Size& size) const override;
    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    void _installIfNeeded();
    void _handlePan(TKPanGestureRecognizer& pan);
    double _travel() const;
    void _setValue(double value);

    std::weak_ptr<TKActionSliderDelegate> _delegate;
    std::shared_ptr<TKView> _trackView;
    std::shared_ptr<TKLabel> _trackLabel;
    std::shared_ptr<TKView> _knobView;
    std::shared_ptr<TKImageView> _knobImageView;
    std::shared_ptr<TKPanGestureRecognizer> _pan;
    bool _trackOpen = true;
    bool _sliding = false;
    double _value = 0;
};
