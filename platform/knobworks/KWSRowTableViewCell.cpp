/*
 * Makes a row's image, title and value views on demand and places them side by side. Binding a row
 * fills the views and asks for layout; layoutSubviews then works inwards from both edges, the
 * image at the left, the value at the right, and the title in what remains. The style fixed at
 * construction decides whether the value is shown and refreshed.
 */
#include "knobworks/KWSRowTableViewCell.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "knobworks/KWSRow.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kImageSide = 29;
constexpr double kImageSpacing = 12;
constexpr double kDetailSpacing = 8;
// The share of the width past the title that the value may take at most.
constexpr double kDetailMaximumWidthFraction = 0.5;

} // namespace

KWSRowTableViewCell::KWSRowTableViewCell(KWSTableViewCellStyle style)
    : TKControl(Rect::make(0, 0, 0, kRowHeight)), _style(style) {
    setBackgroundColor(TKColor::whiteColor());
}

const std::shared_ptr<TKLabel>& KWSRowTableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = std::make_shared<TKLabel>();
        addSubview(_textLabel);
    }
    return _textLabel;
}

const std::shared_ptr<TKLabel>& KWSRowTableViewCell::detailTextLabel() {
    if (!_detailTextLabel) {
        _detailTextLabel = std::make_shared<TKLabel>();
        _detailTextLabel->setTextColor(TKColor::withWhiteAlpha(0.5, 1));
        _detailTextLabel->setTextAlignment(TKTextAlignment::Right);
        // In the Default style the label still exists for a caller that asks, but hidden, and
        // layout gives it no room.
        _detailTextLabel->setHidden(_style != KWSTableViewCellStyle::Value1);
        addSubview(_detailTextLabel);
    }
    return _detailTextLabel;
}

const std::shared_ptr<TKImageView>& KWSRowTableViewCell::imageView() {
    if (!_imageView) {
        _imageView = std::make_shared<TKImageView>();
        _imageView->setContentMode(TKViewContentMode::ScaleAspectFit);
        addSubview(_imageView);
    }
    return _imageView;
}

void KWSRowTableViewCell::setRowSettings(std::shared_ptr<KWSRow> row, std::shared_ptr<TKSettings> settings) {
    _row = std::move(row);
    _settings = std::move(settings);
    textLabel()->setText(_row ? _row->title() : "");
    std::shared_ptr<TKImage> image = _row ? _row->displayedImage() : nullptr;
    // A cell that never had an image makes no view for one. Once the view exists it is updated
    // even without an image, so that rebinding does not leave the former row's image behind.
    if (image || _imageView) {
        imageView()->setImage(image);
        _imageView->setHidden(image == nullptr);
    }
    updateDisplayedValue();
    setNeedsLayout();
}

void KWSRowTableViewCell::updateDisplayedValue() {
    if (_style == KWSTableViewCellStyle::Value1) {
        detailTextLabel()->setText(_row ? _row->displayedText(_settings) : "");
        setNeedsLayout();
    }
}

void KWSRowTableViewCell::layoutSubviews() {
    TKControl::layoutSubviews();
    const Rect bounds = this->bounds();
    double left = kHorizontalInset;
    double right = bounds.width() - kHorizontalInset;
    if (_imageView && !_imageView->isHidden()) {
        _imageView->setFrame(Rect::make(left, (bounds.height() - kImageSide) / 2, kImageSide, kImageSide));
        // With an image the title starts at 16 + 29 + 12 = 57, without one at 16.
        left += kImageSide + kImageSpacing;
    }
    if (_detailTextLabel && !_detailTextLabel->isHidden()) {
        // In a cell 375 wide without an image, left is 16 and right 359, so 343 is available and
        // the value gets at most 171.5. The title then ends 8 before the value.
        double available = std::max(0.0, right - left);
        double width = std::min(_detailTextLabel->sizeThatFits(Size{0, 0}).width,
                                available * kDetailMaximumWidthFraction);
        _detailTextLabel->setFrame(Rect::make(right - width, 0, width, bounds.height()));
        right -= width + (width > 0 ? kDetailSpacing : 0);
    }
    if (_textLabel) {
        _textLabel->setFrame(Rect::make(left, 0, std::max(0.0, right - left), bounds.height()));
    }
}
