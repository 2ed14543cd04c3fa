/*
 * Styles the folder title and switches it between a resting look, with a legibility picture of the
 * text behind the label, and an edit look with a background and clear button. make builds the
 * field and its legibility view together. Changes of text or legibility settings then redraw the
 * picture, except during the edit look, when the redraw waits until that look ends. Layout keeps
 * the picture on the label, and the rect methods leave room for the clear button while keeping the
 * text centred.
 */
#include "homescreen/KSFolderTitleTextField.h"

#include "base/KSDeviceClass.h"
#include "base/KSImageHelpers.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconListView.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "kestrineuiservices/KSUILegibilityView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Loaded on the first call and kept for the life of the process, whatever the load returned.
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
    field->setReturnKeyType(kReturnKeyDone);
    field->setAdjustsFontSizeToFitWidth(true);
    field->setKeyboardAppearance(TKKeyboardAppearance::Dark);
    field->setFontSize(TKTextField::kDefaultFontSize);
    // Must exist before _updateLegibility runs below, which uses it without a check.
    field->_legibilityView =
        std::make_shared<KSUILegibilityView>(field->_legibilitySettings, field->_legibilityStrength(), nullptr);
    // Touches on the title must reach the field and not stop at the picture.
    field->_legibilityView->setUserInteractionEnabled(false);
    field->insertSubviewBelowSubview(field->_legibilityView, field->_textLabel());
    field->_updateLegibility();
    field->layoutIfNeeded();
    // Starts in the resting look, to match _showingEditUI being false.
    field->_backgroundView()->setAlpha(0);
    return field;
}

// Loads both shared images ahead of time, so the first field or first edit doesn't have to wait
// for them.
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

// The text rect depends on this flag, so the label has to be laid out again.
void KSFolderTitleTextField::setAllowsEditing(bool allows) {
    _allowsEditing = allows;
    setNeedsLayout();
}

void KSFolderTitleTextField::setShowsEditUIAnimated(bool shows, bool animated) {
    // Asking for the look already shown does nothing, so a repeated call doesn't restart the fade.
    if (shows == _showingEditUI) return;
    const double duration = animated ? kEditUIDuration : 0;
    const auto background = _backgroundView();
    if (shows) {
        // The button is switched on first and made transparent, so that it can fade in; switched
        // on alone, it would appear at once.
        setClearButtonMode(TKTextFieldViewMode::Always);
        _clearButton()->setAlpha(0);
        TKView::animateWithDurationAnimations(duration, [&] {
            background->setAlpha(1);
            _clearButton()->setAlpha(1);
            // The picture isn't redrawn while the user types, so it is hidden before it can differ
            // from the text.
            _legibilityView->setAlpha(0);
        });
    } else {
        // The shadow comes back under the text as edited.
        _updateLegibilityView();
        const std::weak_ptr<KSFolderTitleTextField> weakSelf = sharedFromThis<KSFolderTitleTextField>();
        TKView::animateWithDurationAnimationsCompletion(
            duration,
            [&] {
                _legibilityView->setAlpha(1);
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
    // Skips the redraw for the same object, for two nulls and for settings with equal content.
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    _updateLegibility();
}

void KSFolderTitleTextField::setText(std::string text) {
    TKTextField::setText(std::move(text));
    // During editing the picture is hidden, and setShowsEditUIAnimated redraws it when the edit
    // look ends.
    if (!_showingEditUI) _updateLegibilityView();
}

void KSFolderTitleTextField::layoutSubviews() {
    TKTextField::layoutSubviews();
    if (_legibilityView && _textLabel()) _legibilityView->setFrame(_textLabel()->frame());
}

void KSFolderTitleTextField::_updateLegibilityView() {
    const auto& label = _textLabel();
    const Rect text = textRectForBounds(bounds());
    // With no room for text, as before the field has a size, the last picture stays.
    if (!_legibilityView || !label || text.width() <= 0 || text.height() <= 0) return;
    // The label must have its current text and frame before its layer is drawn, or the picture
    // would show the old title.
    layoutIfNeeded();
    const double scale = KSScreenScale();
    const auto surface = TKRenderer::surfaceWithLayerScale(label->layer(), scale);
    if (!surface) return;
    // Uses the scale it was drawn at, so its size in points matches the label's; it is marked as
    // not opaque because the area around the letters is transparent.
    _legibilityView->setImage(TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false));
}

double KSFolderTitleTextField::_legibilityStrength() const {
    const auto& settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    // Without legibility settings on the field, style 0 is looked up; without root settings the
    // strength is 0.
    return settings ? settings->folderTitleStrengthForStyle(_legibilitySettings ? _legibilitySettings->style() : 0) : 0;
}

std::shared_ptr<const TKColor> KSFolderTitleTextField::_primaryColor() const {
    if (const auto primary = _legibilitySettings ? _legibilitySettings->primaryColor() : nullptr) return primary;
    return TKColor::whiteColor();
}

// Everything that depends on the legibility settings is refreshed here, both from make and when
// the settings change.
void KSFolderTitleTextField::_updateLegibility() {
    const auto primary = _primaryColor();
    setTextColor(primary);
    setBackground(_backgroundImage());
    setClearButtonImage(_clearButtonImage());
    _legibilityView->setStrength(_legibilityStrength());
    _legibilityView->setLegibilitySettings(_legibilitySettings);
    // The shadow takes the text's new colour only from a new picture.
    if (!_showingEditUI) _updateLegibilityView();
}

std::shared_ptr<TKImage> KSFolderTitleTextField::_backgroundImage() const {
    const auto& artwork = editBackgroundImage();
    if (!artwork) return nullptr;
    // Over a light background (dark content) the edit look is plain white.
    const bool lightBackground = _legibilitySettings && _legibilitySettings->style() == 2;
    return KSCenterStretchableImage(lightBackground ? KSImageFilledWithColor(artwork, *TKColor::whiteColor()) : artwork);
}

// The button in the text's colour at half strength.
std::shared_ptr<TKImage> KSFolderTitleTextField::_clearButtonImage() const {
    return KSImageFilledWithColor(clearButtonArtwork(), *_primaryColor()->colorWithAlphaComponent(0.5));
}

Size KSFolderTitleTextField::sizeThatFits(const Size& size) const {
    Size fitted = TKTextField::sizeThatFits(size);
    // Adds height to the platform's fit and leaves the width alone.
    fitted.height += KSSharedDeviceClassIsTablet() ? 15 : 13;
    return fitted;
}

Rect KSFolderTitleTextField::clearButtonRectForBounds(const Rect& bounds) const {
    Rect rect = _platformClearButtonRectForBounds(bounds);
    rect.origin.x =
        _shouldReverseLayoutDirection() ? kClearButtonMargin : bounds.maxX() - rect.width() - kClearButtonMargin;
    const double scale = KSScreenScale();
    // Centred vertically, then rounded to a whole pixel so the artwork stays sharp. Example: at
    // scale 2, a 20 point button in a height of 43.5 would sit at 11.75; that is 23.5 pixels,
    // rounded to 24, so y becomes 12.
    rect.origin.y = std::round((bounds.minY() + (bounds.height() - rect.height()) / 2) * scale) / scale;
    return rect;
}

Rect KSFolderTitleTextField::_textRectForBounds(const Rect& bounds) const {
    Rect text = TKTextField::textRectForBounds(bounds);
    // A title that can't be edited needs no room for the button and keeps the platform's rect.
    if (!_allowsEditing) return text;
    // Between the clear button and its mirror image, so the text stays
    // centred whether or not the button shows.
    const Rect clear = clearButtonRectForBounds(bounds);
    // Example with bounds from 0 to 300: a button starting at x 270 gives text from 30 with width
    // 240, centred on 150. Reversed, a button ending at x 30 gives the same rect.
    if (_shouldReverseLayoutDirection()) {
        text.origin.x = clear.maxX();
        text.size.width = std::max(0.0, bounds.width() - 2 * clear.maxX());
    } else {
        text.origin.x = bounds.width() - clear.minX();
        // In a field too narrow for both margins the width stops at 0 and doesn't go negative.
        text.size.width = std::max(0.0, clear.minX() - text.origin.x);
    }
    return text;
}
