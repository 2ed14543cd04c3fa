/*
 * Builds the icon, text and attachment subviews from the item of a banner context, then sizes and
 * places them. Frames are derived in a chain: the attachment's width narrows the content frame,
 * the icon and text frames are cut from that, and the secondary content goes below the measured
 * text. Measuring and layout share these functions, so a change to one frame moves those after it.
 * Between layouts, pulling the banner down changes only alphas.
 */
#include "banners/KSDefaultBannerView.h"

#include "banners/KSBulletinUtilities.h"
#include "banners/KSDefaultBannerTextView.h"
#include "banners/KSDefaultBannerViewSource.h"
#include "banners/KSRelativeDateLabel.h"
#include "base/KSDeviceClass.h"
#include "base/KSGraphicsQuality.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSUIBannerContext.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

std::shared_ptr<const TKColor> systemBlueColor() {
    return TKColor::withRedGreenBlueAlpha(0, 122 / 255.0, 1, 1);
}

// Runs in the constructor's initializer list, so a null context, a null item or an item of another
// type throws before the view exists. Code after it can therefore use _viewSource without a null
// check.
std::shared_ptr<KSDefaultBannerViewSource> viewSourceOf(const std::shared_ptr<KSUIBannerContext>& context) {
    auto source = context ? std::dynamic_pointer_cast<KSDefaultBannerViewSource>(context->item()) : nullptr;
    if (!source) {
        throw InternalInconsistencyException("expected item to be subclass of KSBulletinBannerItem",
                                             "-[KSDefaultBannerView initWithContext:]", "KSDefaultBannerView",
                                             0);
    }
    return source;
}

} // namespace

std::shared_ptr<KSDefaultBannerView>
KSDefaultBannerView::withContext(const std::shared_ptr<KSUIBannerContext>& context) {
    auto view = std::make_shared<KSDefaultBannerView>(context);
    // The constructor leaves _textView null, and layout, measuring and the colour methods
    // dereference it unchecked, so _init has to run before the view is handed out.
    view->_init();
    return view;
}

KSDefaultBannerView::KSDefaultBannerView(const std::shared_ptr<KSUIBannerContext>& context)
    : TKView(Rect{}), _context(context), _viewSource(viewSourceOf(context)) {}

void KSDefaultBannerView::_init() {
    if (const auto icon = _viewSource->iconImage()) {
        _iconImageView = TKImageView::withImage(icon);
        _iconImageView->setContentMode(TKViewContentMode::ScaleAspectFill);
        addSubview(_iconImageView);
    }
    _textView = std::make_shared<KSDefaultBannerTextView>(Rect{});
    _textView->setPrimaryText(_viewSource->title());
    if (const auto* mask = _viewSource->accessoryIconMask()) {
        _textView->setPrimaryTextAccessoryImage(preferredImageForContentSizeCategoryTintColor(
            *mask, TKPreferredContentSizeCategory(), systemBlueColor()));
    }
    _textView->setSubtitleText(_viewSource->subtitle());
    // With a message, the alternate text is the suppressed message if there is a non-empty one,
    // else the attachment text in italics. Without a message, the attachment text takes the main
    // place at once and no alternate is set.
    if (const auto message = _viewSource->message()) {
        _textView->setSecondaryTextItalicized(message, false);
        const auto suppressed = _viewSource->suppressedMessage();
        if (suppressed && !suppressed->empty()) {
            _textView->setAlternateSecondaryTextItalicized(suppressed, false);
        } else {
            _textView->setAlternateSecondaryTextItalicized(_viewSource->attachmentText(), true);
        }
        _textView->setAlternateSecondaryTextAlpha(0);
    } else {
        _textView->setSecondaryTextItalicized(_viewSource->attachmentText(), true);
    }
    // A source without a date counts as having happened now, so the text view is always given a
    // date.
    _textView->setRelevanceDate(_viewSource->sourceDate().value_or(Date::now()));
    if (const auto& label = _textView->relevanceDateLabel()) {
        label->setTextColor(TKColor::whiteColor());
        // The vibrant look replaces plain white with the slightly darker default, because the
        // label is then blended additively over the backdrop.
        if (_usesVibrantLook()) {
            label->setTextColor(defaultColorForElementOfClass(KSBannerElementRelevanceDate));
            label->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlayPlusLighter);
        }
    }
    addSubview(_textView);
    if (const auto attachment = _viewSource->attachmentImage()) {
        _attachmentImageView = TKImageView::withImage(attachment);
        // Starts at the alpha that matches a banner not yet pulled down; setPercentPulledDown
        // raises it from 0 when the preview is withheld.
        _attachmentImageView->setAlpha(_viewSource->showMessagePreview() ? 1 : 0);
        addSubview(_attachmentImageView);
    }
    setAutoresizesSubviews(false);
}

bool KSDefaultBannerView::_usesVibrantLook() const {
    return KSGraphicsQuality() == TKBackdropViewSettings::kGraphicsQualityHigh &&
           !TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled();
}

bool KSDefaultBannerView::_hasAttachment() const {
    return _viewSource->attachmentImage() != nullptr;
}

// Null just takes the current view away. A new layout is needed either way, since the 4-point
// inset and the content's frame depend on whether a view is set.
void KSDefaultBannerView::setSecondaryContentView(const std::shared_ptr<TKView>& view) {
    if (_secondaryContentView) {
        _secondaryContentView->removeFromSuperview();
    }
    _secondaryContentView = view;
    if (view) {
        addSubview(view);
    }
    setNeedsLayout();
}

void KSDefaultBannerView::setPercentPulledDown(double percent) {
    // With the preview already showing there is nothing to reveal, so the alphas stay as _init
    // left them. Otherwise 0.25 gives the message 0.75, and the alternate message and attachment
    // 0.25.
    if (_viewSource->showMessagePreview()) {
        return;
    }
    _textView->setSecondaryTextAlpha(1 - percent);
    _textView->setAlternateSecondaryTextAlpha(percent);
    if (_attachmentImageView && _hasAttachment()) {
        _attachmentImageView->setAlpha(percent);
    }
}

std::shared_ptr<const TKColor> KSDefaultBannerView::defaultColorForElementOfClass(std::int64_t element) {
    return element == KSBannerElementRelevanceDate ? TKColor::withWhiteAlpha(0.85, 1.0) : nullptr;
}

// Gives null outside the vibrant look even when a label exists, whereas setColorForElement
// recolours the label in either look.
std::shared_ptr<const TKColor> KSDefaultBannerView::colorForElement(std::int64_t element) const {
    if (element != KSBannerElementRelevanceDate || !_usesVibrantLook() || !_textView->relevanceDateLabel()) {
        return nullptr;
    }
    return _textView->relevanceDateLabel()->textColor();
}

void KSDefaultBannerView::setColorForElement(const std::shared_ptr<const TKColor>& color,
                                             std::int64_t element) {
    if (element == KSBannerElementRelevanceDate && _textView->relevanceDateLabel()) {
        _textView->relevanceDateLabel()->setTextColor(color);
    }
}

Rect KSDefaultBannerView::_attachmentFrameForBounds(const Rect& bounds) const {
    const auto image = _viewSource->attachmentImage();
    // An empty rect has width 0, so the content frame can subtract it without asking whether there
    // is a picture.
    if (!image) {
        return Rect::make(0, 0, 0, 0);
    }
    const Size own = image->size();
    const double height = std::min(own.height, bounds.height());
    const double width = height > 0 ? std::floor(own.width * own.height / height) : 0;
    const double x = _shouldReverseLayoutDirection() ? 0 : bounds.maxX() - width;
    // Centred and rounded down to a whole point: a picture 41 high in bounds 60 high starts 9
    // below the top.
    const double y = bounds.minY() + std::floor((bounds.height() - height) * 0.5);
    return Rect::make(x, y, width, height);
}

Rect KSDefaultBannerView::_contentFrameForBounds(const Rect& bounds) const {
    const double attachmentWidth = _attachmentFrameForBounds(bounds).width();
    Rect content = bounds;
    content.size.width = bounds.width() - attachmentWidth;
    if (KSDeviceIsTablet()) {
        if (_hasAttachment()) {
            // The phone insets apply only above a width of 30, so they can't make it negative. On
            // a phone 320 wide with an attachment 40 wide, 280 remains and the insets leave 250,
            // starting at x 15, or at 55 when the layout is reversed.
            content.size.width -= kTabletAttachmentGap;
        }
    } else if (content.width() > 2 * kPhoneContentInsetX) {
        content = content.insetBy(kPhoneContentInsetX, 0);
    }
    if (_shouldReverseLayoutDirection()) {
        content.origin.x += attachmentWidth;
    }
    return content;
}

double KSDefaultBannerView::_iconInsetY(const Rect& contentFrame) const {
    const double scale = TKScreen::mainScreen()->scale();
    if (!KSDeviceIsTablet()) {
        // Half points are used only at scale 2, where 7.5 is exactly 15 pixels.
        return scale == 2 ? 7.5 : 8;
    }
    if (TKScreen::mainScreen()->bounds().height() > 1024) {
        return 12;
    }
    // Has to test the same width that _textFrameForBounds gives the text. On screens up to 1024
    // high, a message that wraps moves the icon up from 15 to 6.5 or 7; taller ones return 12
    // before this test.
    if (_textView->textWillWrapForWidth(contentFrame.width() - _textInsetX)) {
        return scale == 2 ? 6.5 : 7;
    }
    return 15;
}

Rect KSDefaultBannerView::_iconFrameForBounds(const Rect& bounds) const {
    const Rect content = _contentFrameForBounds(bounds);
    const double x = _shouldReverseLayoutDirection() ? content.maxX() - kIconSize : content.minX();
    return Rect::make(x, content.minY() + _iconInsetY(content), kIconSize, kIconSize);
}

// Keeps 31 points free on the icon's side: 20 for the icon and 11 between it and the text.
// Reversed, the origin stays and only the width shrinks, which frees the right edge instead.
Rect KSDefaultBannerView::_textFrameForBounds(const Rect& bounds) const {
    Rect text = _contentFrameForBounds(bounds);
    if (!_shouldReverseLayoutDirection()) {
        text.origin.x += _textInsetX;
    }
    text.size.width -= _textInsetX;
    text.size.height -= kTextBottomInset;
    return text;
}

Rect KSDefaultBannerView::_secondaryContentFrameForBounds(const Rect& bounds) const {
    if (!_secondaryContentView) {
        return Rect::make(0, 0, 0, 0);
    }
    const Rect text = _textFrameForBounds(bounds);
    const double y = _textView->sizeThatFits(text.size).height + _secondaryContentInsetY();
    // The height is the view's own, so it must be set before layout; x, y and width are replaced
    // here.
    return Rect::make(text.minX(), y, bounds.width() - text.minX(), _secondaryContentView->frame().height());
}

Size KSDefaultBannerView::sizeThatFits(const Size& size) const {
    const Rect bounds{{0, 0}, size};
    const Size fitting = _textView->sizeThatFits(_textFrameForBounds(bounds).size);
    if (_hasAttachment()) {
        return {fitting.width, _attachmentFrameForBounds(bounds).height()};
    }
    // Only the height of this rect is used, and that comes from the view itself, so the bounds
    // passed don't affect the result. Text 40 high with content 50 high gives 94.
    const Rect secondary = _secondaryContentFrameForBounds(Rect{{0, 0}, fitting});
    return {fitting.width, fitting.height + _secondaryContentInsetY() + secondary.height()};
}

void KSDefaultBannerView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_attachmentImageView) {
        _attachmentImageView->setFrame(_attachmentFrameForBounds(bounds));
    }
    _textView->setFrame(_textFrameForBounds(bounds));
    if (_iconImageView) {
        _iconImageView->setFrame(_iconFrameForBounds(bounds));
    }
    // Done before the content's frame is computed, because that frame starts below the height the
    // text view measures. A hidden content view leaves the message in place.
    if (_secondaryContentView && !_secondaryContentView->isHidden()) {
        _textView->setSecondaryText(std::nullopt);
    }
    if (_secondaryContentView) {
        _secondaryContentView->setFrame(_secondaryContentFrameForBounds(bounds));
    }
}
