#include "homescreen/KSFolderTitleTextField.h"

#include "base/KSImageHelpers.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"
#include "homescreen/KSIconListView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Drawn in place of the edit artwork when it is not installed.
constexpr double kFallbackEditBackgroundWhite = 1;
constexpr double kFallbackEditBackgroundAlpha = 0.3;
constexpr double kFallbackEditBackgroundCornerRadius = 8;
constexpr double kFallbackClearButtonSide = 19;

const std::shared_ptr<TKImage>& editBackgroundImage() {
    static const std::shared_ptr<TKImage> image = KSResourceImageNamed("homescreen", "FolderTitleEditBG");
    return image;
}

const std::shared_ptr<TKImage>& clearButtonArtwork() {
    static const std::shared_ptr<TKImage> image = KSResourceImageNamed("homescreen", "FolderTitleClearButton");
    return image;
}

} // namespace

std::shared_ptr<KSFolderTitleTextField> KSFolderTitleTextField::make(const Rect& frame) {
    auto field = std::make_shared<KSFolderTitleTextField>(frame);
    field->setBackgroundColor(TKColor::clearColor());
    field->layer()->setBorderWidth(0);
    field->setTextAlignment(TKTextAlignment::Center);
    field->setReturnKeyType(kReturnKeyTypeDone);
    field->setAdjustsFontSizeToFitWidth(true);
    field->setKeyboardAppearance(TKKeyboardAppearance::Dark);
    field->setFontSize(TKTextField::kDefaultFontSize);
    field->_updateLegibility();
    field->_backgroundView()->setAlpha(0);
    return field;
}

void KSFolderTitleTextField::warmupIfNecessary() {
    editBackgroundImage();
    clearButtonArtwork();
}

double KSFolderTitleTextField::fontSize() const {
    const auto current = font();
    return current ? current->pointSize() : 0;
}

void KSFolderTitleTextField::setFontSize(double size) {
    setFont(TKFont::systemFontOfSizeWeight(size, TKFontWeightLight));
    setMinimumFontSize(kMinimumFontSize);
}

void KSFolderTitleTextField::setAllowsEditing(bool allows) {
    _allowsEditing = allows;
    setNeedsLayout();
}

void KSFolderTitleTextField::setShowsEditUIAnimated(bool shows, bool animated) {
    if (shows == _showingEditUI) return;
    const double duration = animated ? kEditUIDuration : 0;
    const auto background = _backgroundView();
    if (shows) {
        setClearButtonMode(TKTextFieldViewMode::Always);
        _clearButton()->setAlpha(0);
        TKView::animateWithDurationAnimations(duration, [&] {
            background->setAlpha(1);
            _clearButton()->setAlpha(1);
        });
    } else {
        const std::weak_ptr<KSFolderTitleTextField> weakSelf = sharedFromThis<KSFolderTitleTextField>();
        TKView::animateWithDurationAnimationsCompletion(
            duration,
            [&] {
                background->setAlpha(0);
                _clearButton()->setAlpha(0);
            },
            [weakSelf](bool) {
                const auto self = weakSelf.lock();
                // Shown again meanwhile: the button stays.
                if (self && !self->_showingEditUI) self->setClearButtonMode(TKTextFieldViewMode::Never);
            });
    }
    _showingEditUI = shows;
    setNeedsLayout();
}

void KSFolderTitleTextField::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    _updateLegibility();
}

std::shared_ptr<const TKColor> KSFolderTitleTextField::_primaryColor() const {
    if (_legibilitySettings && _legibilitySettings->contentColor()) return _legibilitySettings->contentColor();
    return TKColor::whiteColor();
}

void KSFolderTitleTextField::_updateLegibility() {
    const auto primary = _primaryColor();
    setTextColor(primary);
    setBackground(_backgroundImage());
    if (!background()) {
        _backgroundView()->setBackgroundColor(
            TKColor::withWhiteAlpha(kFallbackEditBackgroundWhite, kFallbackEditBackgroundAlpha));
        _backgroundView()->layer()->setCornerRadius(kFallbackEditBackgroundCornerRadius);
    }
    setClearButtonImage(_clearButtonImage());
}

std::shared_ptr<TKImage> KSFolderTitleTextField::_backgroundImage() const {
    const auto& artwork = editBackgroundImage();
    return artwork ? KSCenterStretchableImage(artwork) : nullptr;
}

std::shared_ptr<TKImage> KSFolderTitleTextField::_clearButtonImage() const {
    if (const auto& artwork = clearButtonArtwork()) return artwork;
    // Without the artwork: a disc in the text's colour at half strength.
    const auto primary = _primaryColor();
    const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {kFallbackClearButtonSide, kFallbackClearButtonSide}, KSScreenScale(), TKBitmapColorModel::RGB, false);
    if (!context) return nullptr;
    context->setFillColor(*primary->colorWithAlphaComponent(0.5));
    context->beginPath();
    context->addEllipseInRect(Rect::make(0, 0, kFallbackClearButtonSide, kFallbackClearButtonSide));
    context->fillPath();
    return context->makeImage();
}

Size KSFolderTitleTextField::sizeThatFits(const Size& size) const {
    Size fitted = TKTextField::sizeThatFits(size);
    fitted.height += KSIconListView::isTabletClass() ? 15 : 13;
    return fitted;
}

Rect KSFolderTitleTextField::clearButtonRectForBounds(const Rect& bounds) const {
    Rect rect = _platformClearButtonRectForBounds(bounds);
    rect.origin.x = bounds.maxX() - rect.width() - kClearButtonMargin;
    const double scale = KSScreenScale();
    rect.origin.y = std::round((bounds.minY() + (bounds.height() - rect.height()) / 2) * scale) / scale;
    return rect;
}

Rect KSFolderTitleTextField::_textRectForBounds(const Rect& bounds) const {
    Rect text = TKTextField::textRectForBounds(bounds);
    if (!_allowsEditing) return text;
    // Between the clear button and its mirror image, so the text stays
    // centred whether or not the button shows.
    const Rect clear = clearButtonRectForBounds(bounds);
    text.origin.x = bounds.width() - clear.minX();
    text.size.width = std::max(0.0, clear.minX() - text.origin.x);
    return text;
}
