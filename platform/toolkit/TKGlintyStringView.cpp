/*
 * Draws one line of centred text with an optional chevron before it, over a blurred backdrop and
 * an optional background view. withTextAndFont builds the view and attaches its parts. Setters
 * that affect geometry ask for layout, where layoutSubviews places the label first and derives the
 * chevron from it. Setters that affect colour go through _updateVibrancy, which decides whether
 * the text layer gets the vibrant settings and which colour the chevron takes. Fades and animation
 * changes are reported to the delegate.
 */
#include "toolkit/TKGlintyStringView.h"

#include "toolkit/TKBackdropView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKVibrantLayer.h"
#include "toolkit/TKVibrantSettings.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <algorithm>
#include <cmath>

// A chevron pointing the way the text asks the finger to go, stroked in its colour.
class TKGlintyStringView::ChevronView final : public TKView {
public:
    static constexpr double kLineWidth = 2.5;
    static constexpr double kMaximumHeight = 16;

    ChevronView() { setUserInteractionEnabled(false); }

    const std::shared_ptr<const TKColor>& color() const { return _color; }
    void setColor(std::shared_ptr<const TKColor> color) {
        // Equal colours, or nullptr twice, cause no redraw; going between nullptr and a colour
        // does.
        if (color == _color || (color && _color && color->isEqual(*_color)))
            return;
        _color = std::move(color);
        setNeedsDisplay();
    }

    void drawRect(const Rect&) override {
        const auto context = TKGraphicsGetCurrentContext();
        // A stroke reaches half its width to either side of the path, so the inset of 1.25 keeps
        // the line and its round caps within the bounds.
        const Rect area = bounds().insetBy(kLineWidth / 2, kLineWidth / 2);
        if (!context || !_color || area.isEmpty())
            return;
        // The chevron is at most 16 high and half as wide as it is high, unless the area is
        // narrower. Bounds of 12.5 by 22.5 leave an area of 10 by 20, which gives a height of 16
        // and a width of 8, centred with 1 to spare on each side.
        const double height = std::min(area.size.height, kMaximumHeight);
        const double width = std::min(area.size.width, height / 2);
        const double left = area.midX() - width / 2;
        context->setStrokeColor(*_color);
        context->setLineWidth(kLineWidth);
        context->setLineCap(TKLineCap::Round);
        context->setLineJoin(TKLineJoin::Round);
        context->moveToPoint(Point{left, area.midY() - height / 2});
        context->addLineToPoint(Point{left + width, area.midY()});
        context->addLineToPoint(Point{left, area.midY() + height / 2});
        context->strokePath();
    }

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKColor> _color;
};

// Holds the text (and the background view) over the background colour, on a
// vibrant layer.
class TKGlintyStringView::TextView final : public TKView {
public:
    TextView() : TKView(Rect{}, std::make_shared<TKVibrantLayer>()) { setUserInteractionEnabled(false); }

    // The cast holds because the constructor gives the view a TKVibrantLayer.
    TKVibrantLayer& vibrantLayer() const { return static_cast<TKVibrantLayer&>(*layer()); }
};

// Creates and configures the parts but attaches none of them; withTextAndFont does that.
TKGlintyStringView::TKGlintyStringView(const std::string& text, std::shared_ptr<const TKFont> font)
    : _label(std::make_shared<TKLabel>()), _blurView(std::make_shared<TKBackdropView>()),
      _textView(std::make_shared<TextView>()), _chevronView(std::make_shared<ChevronView>()) {
    _label->setFont(std::move(font));
    _label->setText(text);
    _label->setNumberOfLines(1);
    _label->setTextAlignment(TKTextAlignment::Center);
    _label->setTextColor(TKColor::whiteColor());
    _blurView->setTintColor(TKColor::withWhiteAlpha(0, 0.2));
    _blurView->setUserInteractionEnabled(false);
    // Copies the label's colour, so it has to come after setTextColor.
    _chevronView->setColor(_label->textColor());
}

std::string TKGlintyStringView::text() const { return _label->text(); }

std::shared_ptr<TKGlintyStringView> TKGlintyStringView::withTextAndFont(const std::string& text,
                                                                       std::shared_ptr<const TKFont> font) {
    auto view = std::make_shared<TKGlintyStringView>(text, std::move(font));
    view->addSubview(view->_blurView);
    // The label sits inside the text view, so its frame is in that view's coordinates; labelFrame
    // converts it.
    view->_textView->addSubview(view->_label);
    view->addSubview(view->_textView);
    view->addSubview(view->_chevronView);
    return view;
}

void TKGlintyStringView::setText(const std::string& text) {
    _label->setText(text);
    setNeedsLayout();
}

std::shared_ptr<const TKFont> TKGlintyStringView::font() const { return _label->font(); }

void TKGlintyStringView::setAdjustsFontSizeToFitWidth(bool adjusts) { _label->setAdjustsFontSizeToFitWidth(adjusts); }

void TKGlintyStringView::updateText() {
    setNeedsLayout();
}

void TKGlintyStringView::setChevronStyle(long style) {
    if (_chevronStyle == style)
        return;
    _chevronStyle = style;
    // Style 1 is the only one that shows a chevron; with any other value it is hidden and layout
    // reserves no room for it.
    _chevronView->setHidden(style != 1);
    setNeedsLayout();
}

void TKGlintyStringView::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    setNeedsDisplay();
}

Size TKGlintyStringView::sizeThatFits(const Size& size) const {
    const double chevron = _chevronStyle == 1 ? kChevronWidth + kChevronSpacing : 0;
    // The chevron's share comes off before the label is measured and is added back to the result;
    // the clamp keeps a narrow size from offering the label a negative width.
    const Size text = _label->sizeThatFits(Size{std::max(size.width - chevron, 0.0), size.height});
    return Size{text.width + chevron, text.height};
}

double TKGlintyStringView::baselineOffsetFromBottomWithSize(const Size& size) const {
    const auto font = _label->font();
    if (!font)
        return 0;
    // The text is centred vertically: the baseline lies half the spare height
    // plus the descender above the bottom.
    const double spare = std::max(size.height - font->lineHeight(), 0.0);
    // The descender is negative, so subtracting it adds its depth. With a height of 40, a line
    // height of 20 and a descender of -5, the baseline is 10 + 5 = 15 above the bottom.
    return spare / 2 - font->descender();
}

Rect TKGlintyStringView::labelFrame() const {
    return _label->frame().offsetBy(_textView->frame().minX(), _textView->frame().minY());
}

Rect TKGlintyStringView::chevronFrame() const {
    if (_chevronStyle != 1)
        return Rect{};
    // Follows the label's current frame, so it is up to date only once the label has been laid
    // out.
    const Rect label = labelFrame();
    return Rect{label.origin.x - kChevronSpacing - kChevronWidth, label.origin.y, kChevronWidth, label.size.height};
}

void TKGlintyStringView::setBlurAlpha(double alpha) {
    // Kept even while the blur is hidden, so that setBlurHiddenForRequester can bring it back.
    _blurAlpha = alpha;
    _blurView->setAlpha(isBlurHidden() ? 0 : alpha);
}

// Requests are kept per requester: hiding twice under one name is undone by a single call with
// false, and withdrawing a request that was never made changes nothing.
void TKGlintyStringView::setBlurHiddenForRequester(bool hidden, const std::string& requester) {
    if (hidden)
        _blurHiddenRequesters.insert(requester);
    else
        _blurHiddenRequesters.erase(requester);
    _blurView->setAlpha(isBlurHidden() ? 0 : _blurAlpha);
}

void TKGlintyStringView::show() { setAlpha(1); }

void TKGlintyStringView::hide() { setAlpha(0); }

void TKGlintyStringView::fadeIn() {
    // The completion holds the view weakly, so a pending fade does not keep it alive, and the
    // delegate hears nothing once the view is gone. The completion's bool is ignored: the delegate
    // is told whatever its value.
    std::weak_ptr<TKGlintyStringView> weakSelf = sharedFromThis<TKGlintyStringView>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration, [this] { setAlpha(1); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                if (const auto delegate = self->delegate())
                    delegate->glintyFadeInAnimationDidStop();
        });
}

void TKGlintyStringView::fadeOut() {
    std::weak_ptr<TKGlintyStringView> weakSelf = sharedFromThis<TKGlintyStringView>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration, [this] { setAlpha(0); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                if (const auto delegate = self->delegate())
                    delegate->glintyFadeOutAnimationDidStop();
        });
}

void TKGlintyStringView::startAnimating() {
    if (_animating)
        return;
    // Set before the delegate is told, so a delegate that calls startAnimating again from the
    // callback returns early.
    _animating = true;
    if (const auto delegate = this->delegate())
        delegate->glintyAnimationDidStart();
}

void TKGlintyStringView::stopAnimating() {
    if (!_animating)
        return;
    _animating = false;
    if (const auto delegate = this->delegate())
        delegate->glintyAnimationDidStop();
}

void TKGlintyStringView::setBackgroundView(std::shared_ptr<TKView> view) {
    if (_backgroundView == view)
        return;
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    // Index 0 puts the background beneath the label. Its layer is also handed to the vibrant layer
    // below, and clearing the view resets that to nullptr, so the old layer is not left there.
    if (_backgroundView)
        _textView->insertSubviewAtIndex(_backgroundView, 0);
    _textView->vibrantLayer().setBackdropSublayer(_backgroundView ? _backgroundView->layer() : nullptr);
    setNeedsLayout();
}

std::shared_ptr<const TKColor> TKGlintyStringView::backgroundColor() const {
    return _textView->backgroundColor();
}

void TKGlintyStringView::setBackgroundColor(std::shared_ptr<const TKColor> color) {
    _textView->setBackgroundColor(std::move(color));
}

void TKGlintyStringView::setUsesCustomBackgroundColor(bool uses) {
    _usesCustomBackgroundColor = uses;
    _updateVibrancy();
}

void TKGlintyStringView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    const auto color = _legibilitySettings ? _legibilitySettings->contentColor() : nullptr;
    // Must precede _updateVibrancy, which may copy the label's colour to the chevron.
    _label->setTextColor(color ? color : TKColor::whiteColor());
    _updateVibrancy();
}

void TKGlintyStringView::setVibrantSettings(std::shared_ptr<const TKVibrantSettings> settings) {
    _vibrantSettings = std::move(settings);
    _updateVibrancy();
}

void TKGlintyStringView::setChevronBackgroundColor(std::shared_ptr<const TKColor> color) {
    _chevronBackgroundColor = std::move(color);
    _updateVibrancy();
}

std::shared_ptr<const TKColor> TKGlintyStringView::chevronColor() const {
    return _chevronView->color();
}

// A custom background colour overrides the vibrant settings, and settings without a blend mode
// count as none.
bool TKGlintyStringView::_drawsVibrantly() const {
    return !_usesCustomBackgroundColor && _vibrantSettings && _vibrantSettings->blendMode();
}

void TKGlintyStringView::_updateVibrancy() {
    const bool vibrant = _drawsVibrantly();
    // The layer loses the settings while _vibrantSettings keeps them, so turning the custom
    // background off restores vibrancy.
    _textView->vibrantLayer().setVibrantSettings(vibrant ? _vibrantSettings : nullptr);
    // Without a chevron background colour the chevron keeps the text's colour, even when the text
    // is vibrant.
    _chevronView->setColor(vibrant && _chevronBackgroundColor
                               ? std::make_shared<const TKColor>(
                                     _vibrantSettings->colorOverBackgroundColor(*_chevronBackgroundColor))
                               : _label->textColor());
}

void TKGlintyStringView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect b = bounds();
    const double chevron = _chevronStyle == 1 ? kChevronWidth + kChevronSpacing : 0;
    const Size text = _label->sizeThatFits(Size{std::max(b.size.width - chevron, 0.0), b.size.height});
    // Text and chevron are centred as one group. If the bounds are 300 wide, the chevron with its
    // spacing takes 20 and the text 120, the label starts at (300 - 120 - 20) / 2 + 20 = 100 and
    // the group runs from 80 to 220.
    const double width = std::min(text.width, std::max(b.size.width - chevron, 0.0));
    _blurView->setFrame(b);
    _textView->setFrame(b);
    // In the text view, which lies over the bounds.
    _label->setFrame(Rect{(b.size.width - width - chevron) / 2 + chevron, 0, width, b.size.height});
    if (_backgroundView)
        _backgroundView->setFrame(_textView->bounds());
    // Comes last because chevronFrame reads the label and text view frames set above.
    _chevronView->setFrame(chevronFrame());
}
