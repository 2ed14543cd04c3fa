/*
 * Shows a line of text with an optional accessory view to its left, both centred vertically.
 * Setters that can alter the size ask for a new layout, and layoutSubviews then places the
 * accessory first and the label after it. sizeThatFits uses the same widths and spacing, so the
 * two must change together.
 */
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <cmath>

// Views are made through here: the constructor alone prepares the label but adds neither it nor
// the accessory as a subview.
std::shared_ptr<KSFLockScreenDateSubtitleView>
KSFLockScreenDateSubtitleView::withStringAccessoryView(const std::string& string, std::shared_ptr<TKView> accessoryView) {
    auto view = std::make_shared<KSFLockScreenDateSubtitleView>(string, std::move(accessoryView));
    view->_installSubviews();
    return view;
}

KSFLockScreenDateSubtitleView::KSFLockScreenDateSubtitleView(const std::string& string,
                                                             std::shared_ptr<TKView> accessoryView)
    : _label(std::make_shared<TKLabel>()), _accessoryView(std::move(accessoryView)) {
    setBackgroundColor(nullptr);
    _label->setFont(TKFont::systemFontOfSize(kDefaultFontSize));
    _label->setTextColor(TKColor::whiteColor());
    _label->setText(string);
}

void KSFLockScreenDateSubtitleView::_installSubviews() {
    addSubview(_label);
    if (_accessoryView) {
        addSubview(_accessoryView);
    }
    setNeedsLayout();
}

std::string KSFLockScreenDateSubtitleView::string() const {
    return _label->text();
}

void KSFLockScreenDateSubtitleView::setString(const std::string& string) {
    // Setting the same text again costs no layout.
    if (string != _label->text()) {
        _label->setText(string);
        setNeedsLayout();
    }
}

std::shared_ptr<const TKFont> KSFLockScreenDateSubtitleView::font() const {
    return _label->font();
}

void KSFLockScreenDateSubtitleView::setFont(std::shared_ptr<const TKFont> font) {
    _label->setFont(std::move(font));
    setNeedsLayout();
}

void KSFLockScreenDateSubtitleView::setAccessoryView(std::shared_ptr<TKView> view) {
    // Setting the present accessory again returns early, so it isn't taken out and added back.
    if (view == _accessoryView) {
        return;
    }
    if (_accessoryView) {
        _accessoryView->removeFromSuperview();
    }
    _accessoryView = std::move(view);
    if (_accessoryView) {
        addSubview(_accessoryView);
    }
    setNeedsLayout();
}

void KSFLockScreenDateSubtitleView::setLegibilitySettings(
    std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    // Without settings or a content colour the label goes back to white instead of keeping its
    // last colour. Colour doesn't affect size, so no layout is asked for.
    _label->setTextColor(_legibilitySettings && _legibilitySettings->contentColor()
                             ? _legibilitySettings->contentColor()
                             : TKColor::whiteColor());
}

Size KSFLockScreenDateSubtitleView::sizeThatFits(const Size& size) const {
    const Size text = _label->sizeThatFits(size);
    if (!_accessoryView) {
        return text;
    }
    // The accessory's current frame gives its size, so it must be sized before this view is
    // measured. A 20 by 10 accessory beside 80 by 16 text gives a width of 100 plus
    // kAccessorySpacing and a height of 16.
    const Size accessory = _accessoryView->frame().size;
    return Size{accessory.width + kAccessorySpacing + text.width, std::max(accessory.height, text.height)};
}

void KSFLockScreenDateSubtitleView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    const Size text = _label->sizeThatFits(bounds.size);
    double x = 0;
    if (_accessoryView) {
        const Size accessory = _accessoryView->frame().size;
        // Rounding keeps the origin on a whole point: a height of 10 within 21 gives 5.5, placed
        // at 6.
        _accessoryView->setFrame(
            Rect{Point{0, std::round((bounds.size.height - accessory.height) / 2)}, accessory});
        x = accessory.width + kAccessorySpacing;
    }
    // Without an accessory x is still 0 and the text starts at the left edge.
    _label->setFrame(Rect{Point{x, std::round((bounds.size.height - text.height) / 2)}, text});
}
