/*
 * Keeps an icon view's label and the small accessory beside it in step with the icon, the
 * legibility settings and the hidden flags. Changes to the label go through
 * invalidateLabelLayoutGeometry, which creates or updates the label view and asks for a layout;
 * layOutLabel then places label and accessory. While the label is deferred no label view is made,
 * until the layer is about to be painted or deferral is turned off. Accessory views are borrowed
 * from a shared map and go back to it when the accessory type changes.
 */
#include "icons/KSIconViewLabel.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "icons/KSIconLabelAccessoryView.h"
#include "icons/KSIconLabelAccessoryViewMap.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconLabelImageParametersBuilder.h"
#include "icons/KSIconLabelView.h"
#include "icons/KSIconLabelViewFactory.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewObserver.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include <cmath>
#include <utility>

namespace {

double referenceHeight() { return TKScreen::mainScreen()->bounds().height(); }

// Rounds up to whole pixels of the main screen.
double ceilToPixels(double value) {
    // At a scale of 2, 10.1 becomes 20.2 pixels, is rounded up to 21 and comes back as 10.5.
    const double scale = KSScreenScale();
    return std::ceil(value * scale) / scale;
}

} // namespace

KSIconViewLabel::KSIconViewLabel(KSIconView& view, bool imageOnly)
    : _view(view), _hideLabel(imageOnly), _hideLabelAccessoryView(imageOnly ? 1 : 0) {
    // Removed by the destructor, so the label outlives every call.
    _backgroundContrastObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKAccessibilitySettings::kEnhanceBackgroundContrastStatusDidChangeNotification), nullptr, nullptr,
        [this](const Notification&) { remakeLabel(); });
}

KSIconViewLabel::~KSIconViewLabel() { NotificationCenter::defaultCenter()->removeObserver(_backgroundContrastObserver); }

std::shared_ptr<KSIconLabelImage> KSIconViewLabel::labelImage() const {
    // With no label view, or one of another class, there is no image, and _frameForLabel then
    // answers an empty size.
    const auto* label = dynamic_cast<const KSIconLabelView*>(_labelView.get());
    return label ? label->labelImage() : nullptr;
}

void KSIconViewLabel::setLabelHidden(bool hidden) {
    if (hidden == _hideLabel) return;
    _hideLabel = hidden;
    invalidateLabelLayoutGeometry();
}

void KSIconViewLabel::setLabelAccessoryViewHidden(bool hidden) {
    const std::uint32_t value = hidden ? 1 : 0;
    if (value == _hideLabelAccessoryView) return;
    _hideLabelAccessoryView = value;
    updateLabelAccessoryView();
}

void KSIconViewLabel::remakeLabel() {
    // Dropping the view first makes the factory build a new one instead of the old one being
    // updated. While the label is deferred it is only removed.
    _removeLabelView();
    invalidateLabelLayoutGeometry();
}

std::shared_ptr<const TKLegibilitySettings> KSIconViewLabel::_legibilitySettingsWithParameters(
    const std::shared_ptr<const KSIconLabelImageParameters>& parameters) const {
    const auto& legibilitySettings = _view.legibilitySettings();
    // A hidden label has no parameters and keeps the view's own settings.
    if (!parameters) return legibilitySettings;
    const auto location = static_cast<KSIconLocation>(parameters->iconLocation());
    // The dock's plate is a light wash over the wallpaper, whatever the
    // wallpaper's own colours: white labels would fade into it.
    const bool onLightPlate =
        location == KSIconLocation::Dock ||
        (parameters->accessibilityIncreaseContrastEnabled() &&
         (location == KSIconLocation::FolderPage || (legibilitySettings && legibilitySettings->style() == 2)));
    // The dock gets black labels with or without increased contrast; a folder page, or settings
    // already of style 2, gets them only with increased contrast on.
    if (onLightPlate) {
        return std::make_shared<TKLegibilitySettings>(2, TKColor::blackColor());
    }
    return legibilitySettings;
}

void KSIconViewLabel::setDefersLabelUntilPainted(bool defers) {
    if (defers == _defersLabelUntilPainted) return;
    // The flag has to change before the calls below: invalidateLabelLayoutGeometry does nothing
    // while it is set.
    _defersLabelUntilPainted = defers;
    if (defers) {
        _removeLabelView();
        // The pending action may outlast the icon view, so it must not keep the view alive or use
        // it once it has gone.
        const std::weak_ptr<KSIconView> weakView = _view.sharedFromThis<KSIconView>();
        TKRenderer::performBeforeLayerIsPainted(*_view.layer(), [weakView] {
            if (const auto view = weakView.lock()) view->label()._willBePaintedWithoutLabel();
        });
        return;
    }
    // Withdraws the pending action, as the label is made right here.
    TKRenderer::cancelActionBeforeLayerIsPainted(*_view.layer());
    invalidateLabelLayoutGeometry();
    // It may be painted before the next layout: the label takes its place now.
    TKView::performWithoutAnimation([this] { layOutLabel(); });
}

void KSIconViewLabel::_willBePaintedWithoutLabel() {
    if (!_defersLabelUntilPainted) return;
    // The observer is told while the label is still missing. Should it turn deferral off itself,
    // the call below finds the flag already clear and returns.
    if (const auto observer = _view.observer()) observer->iconViewWillBePaintedWithoutItsLabel(_view);
    setDefersLabelUntilPainted(false);
}

void KSIconViewLabel::invalidateLabelLayoutGeometry() {
    if (_defersLabelUntilPainted) return;
    std::shared_ptr<const KSIconLabelImageParameters> parameters;
    std::shared_ptr<const TKLegibilitySettings> settings = _view.legibilitySettings();
    if (!_hideLabel) {
        parameters = _view._labelImageParameters();
        settings = _legibilitySettingsWithParameters(parameters);
    }
    // An existing label view is updated in place, keeping its position among the subviews and its
    // alpha.
    if (auto* label = dynamic_cast<KSIconLabelView*>(_labelView.get())) {
        label->updateIconLabelWithSettingsImageParameters(settings, parameters);
    } else {
        _labelView = KSIconLabelViewFactory::iconLabelViewWithSettingsImageParameters(settings, parameters);
        // applyLabelAlpha reaches only views that exist, so a new one has to pick up the current
        // alpha here.
        _labelView->setAlpha(_view.iconLabelAlpha());
        const auto& image = _view._currentImageView();
        // The label can go below the image only if the image is a direct subview of the icon view;
        // otherwise it is added on top.
        if (image && image->superview().get() == &_view) {
            _view.insertSubviewBelowSubview(_labelView, image);
        } else {
            _view.addSubview(_labelView);
        }
    }
    // A label view keeps its last image when given no parameters: a hidden
    // label is kept out of sight instead.
    _labelView->setHidden(_hideLabel);
    _view.setNeedsLayout();
}

void KSIconViewLabel::_removeLabelView() {
    if (!_labelView) return;
    _labelView->removeFromSuperview();
    _labelView = nullptr;
}

bool KSIconViewLabel::shouldShowLabelAccessoryView() const {
    const auto& icon = _view.icon();
    if (_hideLabelAccessoryView != 0 || !_view._canShowLabelAccessoryViewOfClass() || !icon) return false;
    return icon->isBeta() || icon->isRecentlyUpdated();
}

void KSIconViewLabel::updateLabelAccessoryView() {
    const auto& icon = _view.icon();
    std::int64_t type = KSIconView::kLabelAccessoryNone;
    if (_hideLabelAccessoryView == 0 && _view._canShowLabelAccessoryViewOfClass() && icon) {
        // Beta wins when an icon is both beta and recently updated.
        if (icon->isBeta()) {
            type = KSIconView::kLabelAccessoryBeta;
        } else if (icon->isRecentlyUpdated()) {
            type = KSIconView::kLabelAccessoryRecentlyUpdated;
        }
    }
    _configureLabelAccessoryViewForType(type);
    _view.setNeedsLayout();
}

void KSIconViewLabel::_configureLabelAccessoryViewForType(std::int64_t type) {
    // An unchanged type keeps its view, so repeated updates do not send it through the map and
    // back.
    if (type == _currentLabelAccessoryType) return;
    _currentLabelAccessoryType = type;
    auto& map = KSIconLabelAccessoryViewMap::homescreenMap();
    if (_labelAccessoryView) {
        map.recycleView(std::exchange(_labelAccessoryView, nullptr));
    }
    if (type == KSIconView::kLabelAccessoryNone) return;
    _labelAccessoryView = map.viewForLabelAccessoryType(type);
    // The type is already recorded, so when the map has no view for it, the map is not asked again
    // until the type changes.
    if (!_labelAccessoryView) return;
    // A recycled view can still carry the alpha that applyLabelAlpha gave it in its last use.
    _labelAccessoryView->setAlpha(1);
    _view.addSubview(_labelAccessoryView);
}

void KSIconViewLabel::configureLabelAccessoryViewsForAnimation(bool animating) {
    if (!_labelAccessoryView) return;
    // Half the width as corner radius turns a square accessory into a disc, with a light backing
    // while animating; passing false takes both away.
    _labelAccessoryView->layer()->setCornerRadius(animating ? _labelAccessoryView->bounds().width() / 2 : 0);
    _labelAccessoryView->setBackgroundColor(animating ? TKColor::withWhiteAlpha(0.8, 1) : nullptr);
}

void KSIconViewLabel::applyLabelAlpha(double alpha) {
    if (_labelView) _labelView->setAlpha(alpha);
    if (_labelAccessoryView) _labelAccessoryView->setAlpha(alpha);
}

Rect KSIconViewLabel::_frameForLabelAccessoryViewWithLabelFrame(const Rect& labelFrame) const {
    const Size size = KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(_currentLabelAccessoryType);
    // The accessory sits left of the label, centred on its height and rounded down. With a label
    // at (10, 60) of height 14, a 10 by 9 accessory and a margin of 4, it lands at x = 10 - 14 =
    // -4 and y = 60 + 2 = 62.
    return Rect::make(labelFrame.minX() - (size.width + KSIconView::labelAccessoryViewRightMargin()),
                      labelFrame.minY() + std::floor((labelFrame.height() - size.height) * 0.5), size.width,
                      size.height);
}

double KSIconViewLabel::_labelVerticalOffset() {
    // The limits are exclusive: a tablet screen exactly 1024 high gets 4, and a phone screen
    // exactly 667 high gets 2.5. The negative offset on taller phones pulls the label slightly up
    // into the image's rect.
    if (KSDeviceIsTablet()) return referenceHeight() > 1024 ? 6.5 : 4;
    return referenceHeight() > 667 ? -1.0 / 3.0 : 2.5;
}

Rect KSIconViewLabel::_frameForLabel() const {
    const auto image = labelImage();
    const double maxWidth = image ? image->parameters()->maxSize().width : 0;
    // The widest allowed label is centred, not the actual image, whose own offset is added
    // afterwards. With bounds 60 wide and a maximum of 75, x is -7.5 at a scale of 2; an offset of
    // 12 then puts the image at 4.5. A label wider than the icon thus starts left of the bounds.
    const double x = ceilToPixels((_view.bounds().width() - maxWidth) / 2);
    const double y = ceilToPixels(_labelVerticalOffset() + _view._frameForVisibleImage().maxY());
    if (!image) return Rect::make(x, y, 0, 0);
    const Point offset = image->maxSizeOffset();
    const Size size = image->image() ? image->image()->size() : Size{};
    return Rect::make(x + offset.x, y + offset.y, size.width, size.height);
}

void KSIconViewLabel::layOutLabel() {
    if (_labelView) _labelView->setFrame(_frameForLabel());
    // The accessory is placed from the computed label frame, not from the label view, so it gets a
    // place even while there is no label view.
    if (_labelAccessoryView) _labelAccessoryView->setFrame(_frameForLabelAccessoryViewWithLabelFrame(_frameForLabel()));
}
