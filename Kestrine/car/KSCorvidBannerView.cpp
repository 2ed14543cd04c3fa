/*
 * Shows one car banner: an image, a title, an optional subtitle and date, and one of two buttons.
 * make() constructs the view and then builds it, because observing the item and serving as the
 * date label's delegate both need a shared owner. Whenever the item reports a reload, _refresh()
 * copies its texts, image and date into the subviews and asks for layout; layoutSubviews() then
 * picks the font and the button and computes all frames. The date label is borrowed from a shared
 * factory and handed back when no longer needed.
 */
#include "car/KSCorvidBannerView.h"

#include "banners/KSBulletinUtilities.h"
#include "banners/KSRelativeDateLabel.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidSessionConfiguring.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSUIBannerContext.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kSmallFontSize = 12;

std::shared_ptr<const TKColor> textColor(bool night) {
    return night ? TKColor::whiteColor() : TKColor::blackColor();
}

// The button gets its size here, from its face; layout later takes that size from the frame and
// sets just the position.
std::shared_ptr<TKButton> bannerButton(const std::string& face, bool night, bool selected) {
    auto button = std::make_shared<TKButton>(TKButtonType::System);
    button->setTitleForState(face, TKControlStateNormal);
    button->setTitleColorForState(textColor(night), TKControlStateNormal);
    button->setSelected(selected);
    button->sizeToFit();
    return button;
}

// A label may ask for more than it was offered, so the result is cut to the offer: 130 wanted in a
// width of 100 gives 100.
Size cappedFit(const TKLabel& label, double width, double height) {
    const Size fitted = label.sizeThatFits(Size{width, height});
    return Size{std::min(fitted.width, width), std::min(fitted.height, height)};
}

} // namespace

std::shared_ptr<KSCorvidBannerView>
KSCorvidBannerView::make(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                         std::shared_ptr<KSUIBannerContext> context) {
    auto view = std::make_shared<KSCorvidBannerView>(std::move(configuration), std::move(context));
    view->_build();
    return view;
}

// _bannerItem is read from the member _context, since the parameter has been moved from by then;
// this relies on _context being declared before _bannerItem. A null context or an item of another
// kind leaves _bannerItem null and fails the assertion.
KSCorvidBannerView::KSCorvidBannerView(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                       std::shared_ptr<KSUIBannerContext> context)
    : TKView(Rect{}), _configuration(std::move(configuration)), _context(std::move(context)),
      _bannerItem(_context ? std::dynamic_pointer_cast<KSCorvidBannerItem>(_context->item()) : nullptr) {
    KS_ASSERT(_bannerItem != nullptr, "expected item to be subclass of KSCorvidBannerItem");
    KS_PARAMETER_ASSERT(_configuration != nullptr);
}

KSCorvidBannerView::~KSCorvidBannerView() {
    _bannerItem->removeObserver(this);
    if (_relevanceDateLabel) {
        KSShellServices::current().banners().relativeDateLabelFactory()->recycleLabel(_relevanceDateLabel);
    }
}

std::shared_ptr<TKImage> KSCorvidBannerView::glyphImage(bool night) {
    // The glyph is used as it is by day and filled with white at night, to match the text colour.
    const auto glyph = KSResourceImageNamed("car", "CarBannerAlertGlyph");
    return night ? KSImageFilledWithColor(glyph, *TKColor::whiteColor()) : glyph;
}

void KSCorvidBannerView::_build() {
    const bool night = _configuration->isAmbientBrightnessNighttime();
    setBackgroundColor(TKColor::clearColor());
    _bannerItem->addObserver(sharedFromThis<KSCorvidBannerView>());
    _categoryImageView = std::make_shared<TKImageView>();
    _categoryImageView->setClipsToBounds(true);
    _titleLabel = std::make_shared<TKLabel>();
    // There is no subtitle label yet, so _titleFont() answers the regular weight; layoutSubviews()
    // sets the font again once the texts are known.
    _titleLabel->setFont(_titleFont());
    _titleLabel->setTextColor(textColor(night));
    _titleAscender = _titleLabel->font()->ascender();
    _subTitleLabel = std::make_shared<TKLabel>();
    _subTitleLabel->setFont(TKFont::systemFontOfSize(kSmallFontSize));
    _subTitleLabel->setTextColor(textColor(night));
    _subTitleAscender = _subTitleLabel->font()->ascender();
    // On a screen that supports focus both buttons are made selected; layout later hides the one
    // that does not apply.
    const bool focus = _configuration->screenSupportsFocus();
    _okButton = bannerButton("OK", night, focus);
    _actionButton = bannerButton(">", night, focus);
    for (const std::shared_ptr<TKView>& view :
         {std::static_pointer_cast<TKView>(_categoryImageView), std::static_pointer_cast<TKView>(_titleLabel),
          std::static_pointer_cast<TKView>(_subTitleLabel), std::static_pointer_cast<TKView>(_okButton),
          std::static_pointer_cast<TKView>(_actionButton)}) {
        addSubview(view);
    }
    _setRelevanceDate(_bannerItem->sourceDate());
    _refresh();
}

void KSCorvidBannerView::corvidBannerItemDidReloadDisplayProperties(KSCorvidBannerItem& item) {
    if (&item == _bannerItem.get()) {
        _refresh();
    }
}

void KSCorvidBannerView::_refresh() {
    const auto image = _bannerItem->categoryImage();
    // An item without an image of its own gets the alert glyph. The cast is needed because the
    // item hands out a const image.
    _categoryImageView->setImage(image ? std::const_pointer_cast<TKImage>(image)
                                       : glyphImage(_configuration->isAmbientBrightnessNighttime()));
    _titleLabel->setText(_bannerItem->title());
    _subTitleLabel->setText(_bannerItem->subTitle());
    _setRelevanceDate(_bannerItem->sourceDate());
    // Depends on the subtitle text set just above: a title on its own may take two lines, one with
    // a subtitle below it has a single line.
    _titleLabel->setNumberOfLines(_subTitleLabel->text().empty() ? 2 : 1);
    // Every action type keeps the same room for its button.
    _contentInsets = EdgeInsets{0, 0, 0, kButtonSpacing};
    setNeedsLayout();
}

std::shared_ptr<const TKFont> KSCorvidBannerView::_titleFont() const {
    // Bold sets the title off from a subtitle; alone it is regular. The null check matters during
    // _build(), which asks for the font before the subtitle label exists.
    return _subTitleLabel && !_subTitleLabel->text().empty() ? TKFont::boldSystemFontOfSize(kTitleFontSize)
                                                             : TKFont::systemFontOfSize(kTitleFontSize);
}

// Covers three cases: without a date the label goes back to the factory, an existing label is
// given the new date, and otherwise one is borrowed and styled. The date serves as both start and
// end.
void KSCorvidBannerView::_setRelevanceDate(std::optional<Date> date) {
    if (!date) {
        if (_relevanceDateLabel) {
            // The delegate is cleared before the label is handed back, so that it no longer
            // reports to this view.
            _relevanceDateLabel->setDelegate(nullptr);
            KSShellServices::current().banners().relativeDateLabelFactory()->recycleLabel(_relevanceDateLabel);
            _relevanceDateLabel = nullptr;
        }
        return;
    }
    if (_relevanceDateLabel) {
        _relevanceDateLabel->setStartDateWithTimeZone(*date, std::nullopt);
        _relevanceDateLabel->setEndDateWithTimeZone(*date, std::nullopt);
    } else {
        _relevanceDateLabel =
            KSShellServices::current()
                .banners().relativeDateLabelFactory()
                ->startLabelWithStartDateEndDateTimeZoneAllDayStyle(*date, *date, std::nullopt, false, 1);
        _relevanceDateLabel->setFont(TKFont::systemFontOfSize(kSmallFontSize));
        // By day the date is an opaque dark grey, one third white, and so fainter than the black
        // title.
        _relevanceDateLabel->setTextColor(_configuration->isAmbientBrightnessNighttime()
                                              ? TKColor::whiteColor()
                                              : TKColor::withWhiteAlpha(1.0 / 3.0, 1));
        addSubview(_relevanceDateLabel);
    }
    _relevanceDateLabel->setDelegate(
        std::static_pointer_cast<KSDateLabelDelegate>(sharedFromThis<KSCorvidBannerView>()));
}

// Works inwards from the button: `remaining` is the width still free after the button, then after
// the glyph and its spacing, and title and date share what is left. For right-to-left layouts the
// order is mirrored.
void KSCorvidBannerView::layoutSubviews() {
    TKView::layoutSubviews();
    const bool rtl = _shouldReverseLayoutDirection();
    const Rect bounds = this->bounds();
    Rect content = Rect::make(bounds.origin.x + _contentInsets.left, bounds.origin.y + _contentInsets.top,
                              bounds.size.width - _contentInsets.left - _contentInsets.right,
                              bounds.size.height - _contentInsets.top - _contentInsets.bottom);
    // The font has to be set before the title is measured, as bold and regular text differ in
    // width.
    _titleLabel->setFont(_titleFont());

    // Only the Dismiss action shows "OK"; every other type shows ">".
    const bool dismisses = _bannerItem->effectiveDefaultActionType() == KSCorvidBannerDefaultActionType::Dismiss;
    const auto& button = dismisses ? _okButton : _actionButton;
    (dismisses ? _actionButton : _okButton)->setHidden(true);
    const Size buttonSize = button->frame().size;
    // In a content area 300 wide and 50 high, a button of 40 by 21 sits at x 260 left to right;
    // its y is 14.5, rounded to 15.
    const double buttonX = rtl ? kButtonSpacing : content.size.width - buttonSize.width;
    const double buttonY = std::round((content.size.height - buttonSize.height) / 2);
    button->setFrame(Rect::make(buttonX, buttonY, buttonSize.width, buttonSize.height).integral());
    button->setHidden(false);
    double remaining = content.size.width - (buttonSize.width + kButtonSpacing);
    // The button is on the left here, so the content starts after it. The content width is not
    // reduced; from here on `remaining` is the measure of free width.
    if (rtl) {
        content.origin.x += buttonX + buttonSize.width;
    }

    const double glyphX = rtl ? content.origin.x + remaining - kGlyphSize : content.origin.x + kGlyphInset;
    _categoryImageView->setFrame(Rect::make(glyphX, content.origin.y + kGlyphInset, kGlyphSize, kGlyphSize).integral());

    // Right to left, the glyph stands at the far end, so this is just the width it takes from the
    // text, which begins at the content's origin.
    const double textStart = rtl ? kGlyphSize + kTextSpacing : glyphX + kGlyphSize + kTextSpacing;
    const double textX = rtl ? content.origin.x : content.origin.x + textStart;
    remaining -= textStart;

    // The date is measured first and the title makes do with the rest: with 200 remaining and a
    // date 50 wide, the title gets 150 less kDateSpacing.
    const double dateWidth =
        _relevanceDateLabel ? _relevanceDateLabel->sizeThatFits(Size{remaining, content.size.height}).width : 0;
    const double titleWidth = remaining - (_relevanceDateLabel ? dateWidth + kDateSpacing : 0);
    // In a very narrow view the width could turn negative, so it is held at 0.
    const Size titleSize = cappedFit(*_titleLabel, std::max(0.0, titleWidth), content.size.height);
    const double titleX = rtl ? textX + remaining - titleSize.width : textX;
    double titleY = 0;
    if (!_subTitleLabel->text().empty()) {
        // With a subtitle, both labels are placed by baseline: subtracting the ascender turns the
        // baseline position into the label's top edge.
        titleY = content.origin.y + kTitleBaseline - _titleAscender;
        // The subtitle may use the full remaining width, because the date stands beside the title
        // only.
        const Size subTitleSize = cappedFit(*_subTitleLabel, std::max(0.0, remaining), content.size.height);
        const double subTitleX = rtl ? textX + remaining - subTitleSize.width : textX;
        _subTitleLabel->setFrame(Rect::make(subTitleX, content.origin.y + kSubTitleBaseline - _subTitleAscender,
                                            subTitleSize.width, subTitleSize.height)
                                     .integral());
        _subTitleLabel->setHidden(false);
    } else {
        // A title alone is centred vertically: 19 high in 50 gives 15.5, floored to 15.
        titleY = content.origin.y + std::floor((content.size.height - titleSize.height) / 2);
        _subTitleLabel->setHidden(true);
    }
    const Rect titleFrame = Rect::make(titleX, titleY, titleSize.width, titleSize.height).integral();
    _titleLabel->setFrame(titleFrame);

    if (_relevanceDateLabel) {
        const Size dateSize = _relevanceDateLabel->sizeThatFits(Size{remaining, content.size.height});
        // Placed from the title's final whole-number frame, so the gap holds against the edge as
        // laid out; right to left, the date goes to the title's left.
        const double dateX =
            rtl ? titleFrame.origin.x - kDateSpacing - dateSize.width : titleFrame.maxX() + kDateSpacing;
        _relevanceDateLabel->setFrame(
            Rect::make(dateX, titleFrame.origin.y + 4, dateSize.width, dateSize.height).integral());
    }
}
