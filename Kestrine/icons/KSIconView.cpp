/*
 * Shows one icon with its image, label, badge and close box, and turns touches and presses into
 * delegate calls. Setting an icon or location picks the image view, then refreshes label, progress
 * and badge; layout places the image first because the badge is positioned through it. Wanted
 * alphas are stored apart from the applied ones, so that crossfades and drag overlap can dim parts
 * and put them back. Long presses run on a timer in two halves, and jitter follows from the
 * editing, pause, overlap and permission flags. The layer's resting position is remembered so that
 * jitter can end there.
 */
#include "icons/KSIconView.h"
#include "icons/KSIconViewCloseBox.h"
#include "icons/KSIconViewLabel.h"

#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "icons/KSModelsHost.h"
#include "base/KSWindow.h"

#include "base/KSScreenScale.h"
#include "graphics/TKImage.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSIconAccessoryView.h"
#include "icons/KSIconLabelAccessoryView.h"
#include "icons/KSIconAccessoryViewMap.h"
#include "icons/KSIconBadgeViewClass.h"
#include "icons/KSIconImageAppLowQualityCrossfadeView.h"
#include "icons/KSIconImageFolderCrossfadeView.h"
#include "icons/KSIconImageFormat.h"
#include "base/KSDeviceClass.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconLabelImageParametersBuilder.h"
#include "applications/KSPlatformController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWTimer.h"
#include "dispatch/DispatchQueue.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImpactFeedbackBehavior.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr int kDefaultIconFormat = 2;
// Added to the icon's width, which lets a label be wider than the icon it belongs to.
constexpr double kLabelWidthOverhang = 27;
constexpr double kHighlightedBrightness = 0.6;
constexpr double kLaunchDisabledBrightness = 0.5;

double referenceHeight() { return TKScreen::mainScreen()->bounds().height(); }

std::shared_ptr<const TKLegibilitySettings> defaultLegibilitySettings() {
    return std::make_shared<TKLegibilitySettings>(1, nullptr);
}

// An empty rectangle is not skipped: its origin still stretches the result.
Rect unionRect(const Rect& a, const Rect& b) {
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX());
    const double maxY = std::max(a.maxY(), b.maxY());
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

// --- Class-level metrics

int KSIconView::_defaultIconFormat() { return kDefaultIconFormat; }

Size KSIconView::defaultIconImageSize() { return KSIconImageSizeForFormat(_defaultIconFormat()); }

Size KSIconView::defaultVisibleIconImageSize() { return KSIconImageVisibleSizeForFormat(_defaultIconFormat()); }

// The view's origin is the corner of the visible image, so the full image, margin included, starts
// at negative coordinates. With visible bounds starting at (2, 2) the image view's frame starts at
// (-2, -2). An unknown metric gives an empty rectangle.
Rect KSIconView::_rectForLayoutMetric(std::int32_t metric) {
    const Rect visible = KSIconImageVisibleBoundsForFormat(_defaultIconFormat());
    switch (metric) {
    case kLayoutMetricImageViewFrame: return {{-visible.origin.x, -visible.origin.y}, defaultIconImageSize()};
    case kLayoutMetricVisibleImageFrame: return {{0, 0}, visible.size};
    default: return {};
    }
}

Rect KSIconView::defaultIconImageFrame() { return _rectForLayoutMetric(kLayoutMetricVisibleImageFrame); }

Point KSIconView::defaultIconImageCenter() {
    const Rect frame = defaultIconImageFrame();
    return {frame.midX(), frame.midY()};
}

double KSIconView::_labelHeight() { return KSDeviceIsTablet() ? 17 : 14; }

// The width is that of the visible image alone; the label adds to the height.
Size KSIconView::defaultIconSize() {
    const Size visible = defaultVisibleIconImageSize();
    return {visible.width, visible.height + _labelHeight()};
}

Size KSIconView::maxLabelSize() {
    return {defaultIconSize().width + kLabelWidthOverhang, KSDeviceIsTablet() ? 22.0 : 19.0};
}

double KSIconView::labelAccessoryViewRightMargin() {
    if (KSDeviceIsTablet() || referenceHeight() > 568) return 4.5;
    return KSScreenScale() > 1 ? 0 : 4;
}

// --- Creation

KSIconView::KSIconView(std::uint64_t contentType)
    : _contentType(contentType),
      _label(std::make_unique<KSIconViewLabel>(*this, contentType == kContentTypeImageOnly)),
      _closeBox(std::make_unique<KSIconViewCloseBox>(*this)) {
    // A content type that is neither of the two below starts with an empty frame.
    Rect frame;
    if (contentType == kContentTypeFullIcon) {
        frame = Rect{{0, 0}, defaultIconSize()};
    } else if (contentType == kContentTypeImageOnly) {
        frame = Rect{{0, 0}, _rectForLayoutMetric(kLayoutMetricVisibleImageFrame).size};
    }
    setFrame(frame);
    _legibilitySettings = defaultLegibilitySettings();
    if (contentType == kContentTypeFullIcon) {
        _visibleImageRect = _rectForLayoutMetric(kLayoutMetricVisibleImageFrame);
        // Scaling and rotation pivot on the image's centre, not that of image and label.
        layer()->setAnchorPointKeepingFrame(
            {_visibleImageRect.midX() / frame.width(), _visibleImageRect.midY() / frame.height()});
        // Moving the anchor point changes the layer's position although the frame stays, so the
        // resting point that setFrame recorded is out of date and is taken again.
        _unjitterPoint = layer()->position();
    }
    _feedbackBehavior = std::make_shared<TKImpactFeedbackBehavior>();
}

KSIconView::~KSIconView() {
    // The action waiting for the layer to be painted must not outlive the view.
    if (_label->defersLabelUntilPainted()) TKRenderer::cancelActionBeforeLayerIsPainted(*layer());
    if (_icon) _icon->removeObserver(this);
}

void KSIconView::_setIconAnimated(const std::shared_ptr<KSIcon>& icon, bool animated) {
    _checkIconKind(icon);
    // Setting the same icon again ends here, so the view is not registered twice as its observer.
    if (icon == _icon) return;
    if (_icon) _icon->removeObserver(this);
    _icon = icon;
    if (_icon) {
        _icon->addObserver(sharedFromThis<KSIconView>());
        // The image view comes first: the progress is shown on it and the badge's frame is worked
        // out through it.
        _updateIconImageViewAnimated(animated);
        _label->updateLabelAccessoryView();
        _label->invalidateLabelLayoutGeometry();
        _updateProgressAnimated(animated);
        _updateAccessoryViewWithAnimation(animated);
    }
    // Runs for a null icon as well, which counts as not disabled, so darkening left by the
    // previous icon is lifted.
    iconLaunchEnabledDidChange(_icon);
}

void KSIconView::setLocation(KSIconLocation location) {
    // The same location neither rebuilds anything nor tells the observer.
    if (location == _iconLocation) return;
    _iconLocation = location;
    _updateIconImageViewAnimated(false);
    _label->invalidateLabelLayoutGeometry();
    _updateAccessoryViewWithAnimation(false);
    // The image's place follows the location's format at once, for those who measure it next.
    layoutIfNeeded();
    if (const auto observer = _observer.lock()) observer->iconViewDidChangeLocation(*this);
}

// There is no early return for an unchanged value, so the call also brings the image view and the
// jitter in line with the flag.
void KSIconView::setPaused(bool paused) {
    _isPaused = paused;
    if (_iconImageViewStorage) _iconImageViewStorage->setPaused(paused);
    _updateJitter();
}

void KSIconView::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    _updateBrightness();
}

void KSIconView::_updateIconImageViewAnimated(bool animated) {
    if (!_icon) return;
    const KSViewClass imageViewClass = _icon->iconImageViewClassForLocation(_iconLocation);
    // The classes must match exactly. A view of a subclass is traded in as well, since the icon
    // names the very class it wants for this location.
    if (!_iconImageViewStorage || std::type_index(typeid(*_iconImageViewStorage)) != imageViewClass.type) {
        if (_iconImageViewStorage) KSIconImageView::recycleIconImageView(_iconImageViewStorage);
        _iconImageViewStorage = KSIconImageView::dequeueRecycledIconImageViewOfClass(imageViewClass);
        // The image belongs directly above the label when the label is a subview here; otherwise
        // it goes to the bottom of the stack.
        if (const auto& labelView = _label->labelView(); labelView && labelView->superview().get() == this) {
            insertSubviewAboveSubview(_iconImageViewStorage, labelView);
        } else {
            insertSubviewAtIndex(_iconImageViewStorage, 0);
        }
        // The view may come from the recycling pool, so this view's pause state and wanted alpha
        // are applied to it.
        _iconImageViewStorage->setPaused(_isPaused);
        _iconImageViewStorage->setAlpha(_iconImageAlpha);
    }
    _iconImageViewStorage->setIconLocationAnimated(_icon, _iconLocation, animated);
    // A traded-in image view comes without the darkening this view shows.
    _updateBrightness();
    _currentImageViewStorage = _iconImageViewStorage;
    setNeedsLayout();
}

// --- Image

std::shared_ptr<TKImage> KSIconView::iconImageSnapshot() {
    return _iconImageViewStorage ? _iconImageViewStorage->snapshot() : nullptr;
}

// During a crossfade this measures the crossfade view, which has taken the image view's place, and
// before any icon was set it is empty.
Rect KSIconView::iconImageFrame() const {
    return _currentImageViewStorage ? _currentImageViewStorage->frame() : Rect{};
}

Point KSIconView::iconImageCenter() const {
    return _currentImageViewStorage ? _currentImageViewStorage->center() : Point{};
}

void KSIconView::setWallpaperRelativeImageCenter(const Point& center) {
    // The close box is told of a new centre only when it differs.
    if (center == _wallpaperRelativeImageCenter) return;
    _wallpaperRelativeImageCenter = center;
    _updateAdaptiveColors();
}

void KSIconView::_updateAdaptiveColors() { _closeBox->updateWallpaperRelativeCenter(); }

Size KSIconView::iconImageVisibleSize() const {
    return _iconImageViewStorage ? _iconImageViewStorage->visibleBounds().size : Size{};
}

// --- Alphas

void KSIconView::setIconImageAlpha(double alpha) {
    // The field holds the alpha that was asked for. The apply methods change what is on screen
    // without touching it, so an overlap or crossfade can fade parts and later go back to the
    // stored value.
    _iconImageAlpha = alpha;
    _applyIconImageAlpha(alpha);
}

void KSIconView::setIconAccessoryAlpha(double alpha) {
    _iconAccessoryAlpha = alpha;
    _applyIconAccessoryAlpha(alpha);
}

void KSIconView::setIconLabelAlpha(double alpha) {
    _iconLabelAlpha = alpha;
    _label->applyLabelAlpha(alpha);
}

void KSIconView::setIconImageAndAccessoryAlpha(double alpha) {
    setIconImageAlpha(alpha);
    setIconAccessoryAlpha(alpha);
}

void KSIconView::_applyIconImageAlpha(double alpha) {
    if (_iconImageViewStorage) _iconImageViewStorage->setAlpha(alpha);
}

// The accessory, the close box and the progress display fade as one.
void KSIconView::_applyIconAccessoryAlpha(double alpha) {
    if (_accessoryViewStorage) _accessoryViewStorage->setAlpha(alpha);
    _closeBox->applyAlpha(alpha);
    if (_iconImageViewStorage) _iconImageViewStorage->setProgressAlpha(alpha);
}

// The label's accessory is hidden along with the rest, while the label keeps its alpha. Showing
// again stores an alpha of 1 for image and accessory, whatever was set before.
void KSIconView::setAllIconElementsButLabelToHidden(bool hidden) {
    setIconImageAndAccessoryAlpha(hidden ? 0 : 1);
    _label->setLabelAccessoryViewHidden(hidden);
}

// --- Label

void KSIconView::_configureLabelImageParametersBuilder(KSIconLabelImageParametersBuilder& builder) const {
    builder.setIconForLocation(_icon, _iconLocation);
    builder.setIconView(this);
    builder.setSettings(_legibilitySettings);
    builder.setAccessibilityIncreaseContrastEnabled(
        TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled());
}

// Gathers the current icon, location, legibility and contrast settings anew on every call, so the
// result is a snapshot that later changes do not reach.
std::shared_ptr<const KSIconLabelImageParameters> KSIconView::_labelImageParameters() const {
    KSIconLabelImageParametersBuilder builder;
    _configureLabelImageParametersBuilder(builder);
    return builder.buildParameters();
}

void KSIconView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Compared as objects rather than by pointer, so equal settings in a new object don't cost a
    // new label image.
    if (ObjectsEqual(settings, _legibilitySettings)) return;
    _legibilitySettings = std::move(settings);
    _label->remakeLabel();
    layoutIfNeeded();
}

// --- Badge

KSIconAccessoryView* KSIconView::_badge() const { return dynamic_cast<KSIconAccessoryView*>(_accessoryViewStorage.get()); }

// A delegate that implements the question decides; otherwise the models host is asked, and without
// a host badges are shown. A view without an icon shows none, and _createAccessoryViewIfNecessary
// relies on that when it dereferences the icon.
bool KSIconView::_displaysBadges() const {
    if (!_icon) return false;
    const auto delegate = _delegate.lock();
    if (delegate && delegate->respondsToIconViewDisplaysBadges()) return delegate->iconViewDisplaysBadges(*this);
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return !host || host->iconViewDisplaysBadges(*this);
}

void KSIconView::_updateAccessoryViewWithAnimation(bool animated) {
    if (!_displaysBadges()) {
        // The view leaves the hierarchy but stays in storage, so the next update can add it again
        // without a new one.
        if (_accessoryViewStorage) _accessoryViewStorage->removeFromSuperview();
        return;
    }
    _createAccessoryViewIfNecessary();
    auto* badge = _badge();
    if (!badge) return;
    // The blocks may run after this view is gone, so they hold it weakly and look it up each time.
    const std::weak_ptr<KSIconView> weakSelf = sharedFromThis<KSIconView>();
    const auto place = [weakSelf](bool whenDisplaying) {
        const auto self = weakSelf.lock();
        // The accessory may have been given up between the call and the block, so storage is
        // tested again.
        if (!self || !self->_accessoryViewStorage) return;
        if (self->_badge()->displayingAccessory() == whenDisplaying) {
            self->_accessoryViewStorage->setFrame(self->_frameForAccessoryView());
        }
    };
    // The two placing steps complement each other. Preparation sets the frame if the badge reports
    // that it is not displaying, the animation step if it reports that it is, so the frame is not
    // set twice for one unchanged state.
    if (animated) {
        badge->configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
            *_icon, _iconLocation, false, [place] { place(false); }, [place] { place(true); },
            [weakSelf](bool) {
                const auto self = weakSelf.lock();
                // The state is read at completion, not when the animation began: a badge that a
                // later update has brought back is left in place.
                if (self && self->_accessoryViewStorage && !self->_badge()->displayingAccessory()) {
                    self->_accessoryViewStorage->removeFromSuperview();
                }
            });
        return;
    }
    badge->configureForIconLocationHighlighted(*_icon, _iconLocation, false);
    if (badge->displayingAccessory()) {
        _accessoryViewStorage->setFrame(_frameForAccessoryView());
    } else {
        _accessoryViewStorage->removeFromSuperview();
    }
}

void KSIconView::_createAccessoryViewIfNecessary() {
    const std::shared_ptr<const KSIconBadgeViewClass> badgeClass =
        KSIconAccessoryViewClassForIcon(*_icon, _iconLocation);
    const std::optional<KSViewClass> wanted =
        badgeClass ? std::optional<KSViewClass>(badgeClass->viewClass()) : std::nullopt;
    // As with the image view, the exact class decides, and a match keeps the present view.
    const bool matches = wanted && _accessoryViewStorage &&
                         std::type_index(typeid(*_accessoryViewStorage)) == wanted->type;
    if (!matches) {
        auto& map = KSIconAccessoryViewMap::homescreenMap();
        // The old view goes back to the map before another is asked for. When the icon wants no
        // badge, storage becomes null.
        if (_accessoryViewStorage) map.recycleView(_accessoryViewStorage);
        _accessoryViewStorage = wanted ? map.viewOfClass(*wanted) : nullptr;
        if (auto* badge = _badge()) {
            badge->setAccessoryBrightness(_highlighted ? kHighlightedBrightness : 1);
            _accessoryViewStorage->setAlpha(_iconAccessoryAlpha);
        }
    }
    if (!_accessoryViewStorage) return;
    // A kept view may have been taken out of the hierarchy while it had nothing to show.
    if (_accessoryViewStorage->superview().get() != this) addSubview(_accessoryViewStorage);
    // Subviews added since then would otherwise cover the badge.
    bringSubviewToFront(_accessoryViewStorage);
}

// The old recognizer is detached before it is forgotten. Passing null just detaches it.
void KSIconView::setAppIconFirmpressGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_appIconFirmpressGestureRecognizer) removeGestureRecognizer(_appIconFirmpressGestureRecognizer);
    _appIconFirmpressGestureRecognizer = recognizer;
    if (recognizer) addGestureRecognizer(recognizer);
}

// --- Icon observer calls

void KSIconView::iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) {
    // A notification about an icon this view no longer shows is ignored.
    if (icon != _icon) return;
    // Changes animate only while the view is in a window; elsewhere nobody would see them.
    const bool inWindow = window() != nullptr;
    _label->updateLabelAccessoryView();
    _label->invalidateLabelLayoutGeometry();
    _updateProgressAnimated(inWindow && _icon->shouldAnimateProgress());
    _updateAccessoryViewWithAnimation(inWindow);
}

void KSIconView::iconLaunchEnabledDidChange(const std::shared_ptr<KSIcon>& icon) {
    // Both sides may be null, which is how _setIconAnimated has the state worked out for a view
    // without an icon.
    if (icon != _icon) return;
    const bool disabled = _icon && !_icon->launchEnabled();
    if (disabled == _launchDisabled) return;
    _launchDisabled = disabled;
    _updateBrightness();
}

void KSIconView::_updateBrightness() {
    // Launch-disabled wins over highlighted: a pressed icon that can't be launched shows 0.5, not
    // 0.6.
    const double brightness = _launchDisabled ? kLaunchDisabledBrightness : _highlighted ? kHighlightedBrightness : 1;
    if (_iconImageViewStorage) _iconImageViewStorage->setBrightness(brightness);
    if (auto* badge = _badge()) badge->setAccessoryBrightness(brightness);
}

void KSIconView::_updateProgressAnimated(bool animated) {
    if (!_iconImageViewStorage || !_icon) return;
    _iconImageViewStorage->setProgressStatePausedPercentAnimated(_icon->progressState(), _icon->progressIsPaused(),
                                                                 _icon->progressPercent(), animated);
    // The progress display takes the stored accessory alpha, so it matches the badge and the close
    // box.
    _iconImageViewStorage->setProgressAlpha(_iconAccessoryAlpha);
}

// --- Crossfade

void KSIconView::prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfade(
    const std::shared_ptr<TKView>& view, std::uint64_t crossfadeType, bool maskCorners, bool trueCrossfade) {
    prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfadeAnchorPoint(view, crossfadeType, maskCorners,
                                                                                    trueCrossfade, {0.5, 0.5});
}

void KSIconView::prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfadeAnchorPoint(
    const std::shared_ptr<TKView>& view, std::uint64_t crossfadeType, bool maskCorners, bool trueCrossfade,
    const Point& anchorPoint) {
    if (!_iconImageViewStorage || !view) return;
    // A crossfade still in place is undone first. That returns the image view to the subviews,
    // where the index below looks for it.
    cleanupAfterCrossfade();
    const auto subviews = this->subviews();
    // Taken before the crossfade view borrows the image view, so the crossfade can be inserted at
    // the same place in the stacking order.
    const long index = std::find(subviews.begin(), subviews.end(), _iconImageViewStorage) - subviews.begin();
    if (crossfadeType == kCrossfadeTypeFolder) {
        _crossfadeViewStorage = KSIconImageCrossfadeView::withImageViewCrossfadeView<KSIconImageFolderCrossfadeView>(
            _iconImageViewStorage, view);
    } else {
        auto appCrossfade =
            KSIconImageCrossfadeView::withImageViewCrossfadeView<KSIconImageAppLowQualityCrossfadeView>(
                _iconImageViewStorage, view);
        appCrossfade->setCrossfadeType(crossfadeType);
        _crossfadeViewStorage = appCrossfade;
    }
    _crossfadeViewStorage->setMasksCorners(maskCorners);
    _crossfadeViewStorage->setPerformsTrueCrossfade(trueCrossfade);
    _crossfadeViewStorage->setStretchAnchorPoint(anchorPoint);
    // From here layoutSubviews gives the image's frame to the crossfade view, and iconImageFrame
    // reports it.
    _currentImageViewStorage = _crossfadeViewStorage;
    _allowJitter = false;
    insertSubviewAtIndex(_crossfadeViewStorage, index);
    setNeedsLayout();
    // Layout is forced so that the crossfade view has its frame when prepareGeometry runs.
    layoutIfNeeded();
    _crossfadeViewStorage->prepareGeometry();
}

void KSIconView::setCrossfadeFraction(double fraction) {
    if (!_crossfadeViewStorage) return;
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    // On a single-core device the corner masks are dropped, even if they were asked for when the
    // crossfade was prepared.
    if (platform && platform->isSingleCoreDevice()) _crossfadeViewStorage->setMasksCorners(false);
    _crossfadeViewStorage->setCrossfadeFraction(fraction);
    // The accessories and the label fade out as the other image comes in: a fraction of 0.25
    // leaves them at 0.75. The stored alphas stay untouched for cleanupAfterCrossfade.
    _applyIconAccessoryAlpha(1 - fraction);
    _label->applyLabelAlpha(1 - fraction);
}

void KSIconView::setIconBlurFraction(double fraction) {
    if (_crossfadeViewStorage) _crossfadeViewStorage->setIconBlurFraction(fraction);
}

void KSIconView::setAppSnapshotBlurFraction(double fraction) {
    if (_crossfadeViewStorage) _crossfadeViewStorage->setAppSnapshotBlurFraction(fraction);
}

void KSIconView::setAppSnapshotCornerRadiusFraction(double fraction) {
    if (_crossfadeViewStorage) _crossfadeViewStorage->setAppSnapshotCornerRadiusFraction(fraction);
}

void KSIconView::setMorphFractionTotalScale(double fraction, double totalScale) {
    if (!_crossfadeViewStorage) return;
    _crossfadeViewStorage->setMorphFractionTotalScale(fraction, totalScale);
    // The new morph takes effect on the frames at once, without waiting for the next layout pass.
    layoutIfNeeded();
}

// Does nothing without a crossfade, so it can be called twice or ahead of time.
void KSIconView::cleanupAfterCrossfade() {
    if (!_crossfadeViewStorage) return;
    // This also puts the accessories and the label at 1 - 0, full alpha, which is why the stored
    // alphas are applied again at the end.
    setCrossfadeFraction(0);
    setIconBlurFraction(0);
    setAppSnapshotBlurFraction(0);
    setAppSnapshotCornerRadiusFraction(0);
    setMorphFractionTotalScale(0, 1);
    _crossfadeViewStorage->cleanup();
    // The index must be read before the crossfade view is removed; the image view then goes back
    // to the same place in the stacking order.
    const auto subviews = this->subviews();
    const long index = std::find(subviews.begin(), subviews.end(), _crossfadeViewStorage) - subviews.begin();
    _crossfadeViewStorage->removeFromSuperview();
    _crossfadeViewStorage = nullptr;
    _allowJitter = true;
    insertSubviewAtIndex(_iconImageViewStorage, index);
    _currentImageViewStorage = _iconImageViewStorage;
    // The borrowed image view comes back with the alphas the icon view asked for.
    _applyIconAccessoryAlpha(_iconAccessoryAlpha);
    _label->applyLabelAlpha(_iconLabelAlpha);
    setNeedsLayout();
}

// The insets are zero or negative, telling how far parts reach past the bounds. With bounds of 60
// x 74 and a 20 x 20 badge at (50, -10), the top inset is -10, the right one 60 - 70 = -10, and
// the others 0.
EdgeInsets KSIconView::snapshotEdgeInsets() const {
    const Rect bounds = this->bounds();
    Rect united = bounds;
    // A view that is stored but detached, or fully transparent, does not widen the snapshot.
    const auto shown = [this](const std::shared_ptr<TKView>& view) {
        return view && view->superview().get() == this && view->alpha() > 0;
    };
    if (shown(_accessoryViewStorage)) united = unionRect(united, _accessoryViewStorage->frame());
    if (shown(_label->labelAccessoryView())) united = unionRect(united, _label->labelAccessoryView()->frame());
    // The label view also needs an image, or its frame would count with nothing drawn in it.
    if (shown(_label->labelView()) && _label->labelImage()) united = unionRect(united, _label->labelView()->frame());
    return EdgeInsets{united.minY() - bounds.minY(), united.minX() - bounds.minX(), bounds.maxY() - united.maxY(),
                      bounds.maxX() - united.maxX()};
}

std::string KSIconView::_automationID() const { return _icon ? _icon->automationID() : "BTN "; }

// --- Layout

Rect KSIconView::_frameForImageView() const { return _rectForLayoutMetric(kLayoutMetricImageViewFrame); }

// The badge gives its origin in the image view's coordinates, which are converted to this view's;
// the size stays as it is. The image view must already be laid out, or the converted origin is
// stale.
Rect KSIconView::_frameForAccessoryView() const {
    auto* badge = _badge();
    if (!badge || !_iconImageViewStorage) return {};
    const Point origin = _iconImageViewStorage->convertPointToView(
        badge->accessoryOriginForIconBounds(_iconImageViewStorage->visibleBounds()),
        std::const_pointer_cast<TKView>(sharedFromThis<TKView>()));
    return Rect{origin, _accessoryViewStorage->frame().size};
}

// Adds the stacking position to the properties that the toolkit animates by default.
bool KSIconView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}

void KSIconView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_currentImageViewStorage) {
        _currentImageViewStorage->setFrame(_frameForImageView());
        // The image view sits in the crossfade view for now, so it has to be laid out before the
        // badge's frame is worked out through it.
        if (_crossfadeViewStorage) _crossfadeViewStorage->layoutIfNeeded();
    }
    _label->layOutLabel();
    if (_accessoryViewStorage) _accessoryViewStorage->setFrame(_frameForAccessoryView());
    _closeBox->layOutCloseBox();
}

void KSIconView::setFrame(const Rect& frame) {
    // The frame is set with the transform taken off, since a scaled or rotated view's frame
    // doesn't describe its own geometry. The transform is then put back, so a grabbed icon stays
    // enlarged. Both switches go without animation, so they are not seen.
    const AffineTransform transform = this->transform();
    performWithoutAnimation([&] { TKView::setTransform(AffineTransform::identity()); });
    TKView::setFrame(frame);
    // Read while no transform applies; this is where the layer returns when the jitter stops.
    _unjitterPoint = layer()->position();
    performWithoutAnimation([&] { TKView::setTransform(transform); });
}

// --- Reuse

void KSIconView::prepareForReuse() {
    if (_iconImageViewStorage) _iconImageViewStorage->prepareForReuse();
    if (auto* badge = _badge()) badge->prepareForReuse();
    // The flags are written directly, and one brightness update below covers them both.
    _highlighted = false;
    _launchDisabled = false;
    _updateBrightness();
    setIconImageAlpha(1);
    setIconAccessoryAlpha(1);
    setIconLabelAlpha(1);
    cancelLongPressTimer();
    _touchDownInIcon = false;
    _isEditing = false;
    _isGrabbed = false;
    _isOverlapping = false;
    _isJittering = false;
    _refusesRecipientStatus = false;
    // Both the editing and the jitter flag are already false here, so this unpauses without
    // starting a jitter.
    setPaused(false);
    _allowJitter = true;
    performWithoutAnimation([&] {
        TKView::setTransform(AffineTransform::identity());
        setAlpha(1);
        setHidden(false);
        // The identity transform set above comes first, so the default frame is not combined with
        // an old scale.
        setFrame(Rect{{0, 0}, defaultIconSize()});
    });
    layer()->removeAllAnimations();
    _closeBox->removeCloseBox();
    removeDropGlow();
    setIcon(nullptr);
    // Written to the field and not through setLocation, so the observer is not told and nothing is
    // rebuilt for a view without an icon.
    _iconLocation = KSIconLocation::HomeScreen;
    if (_iconImageViewStorage) {
        // The image view stays for the next use, and _updateProgressAnimated does nothing without
        // an icon, so the old progress is cleared here.
        _iconImageViewStorage->setProgressStatePausedPercentAnimated(KSIconProgressState::None, false, 0, false);
    }
    setAppIconFirmpressGestureRecognizer(nullptr);
}

// --- Touches

namespace {

constexpr double kLongPressDuration = 0.75;
constexpr double kGrabbedScale = 1.25;
constexpr double kGrabbedAlpha = 0.75;
constexpr double kOverlappedImageAlpha = 0.5;
constexpr double kMostlyInsideOutset = 25;
// The same keys add and remove the two jitter animations, so other animations on the layer are
// left alone.
constexpr const char* kJitterPositionKey = "KSIconPosition";
constexpr const char* kJitterTransformKey = "KSIconTransform";

// Splits off the touches of the indirect type, which the toolkit handles.
TKTouchSet takeIndirectTouches(TKTouchSet& touches) {
    TKTouchSet indirect;
    const auto split = std::stable_partition(touches.begin(), touches.end(), [](const auto& touch) {
        return touch->type() != TKTouchType::Indirect;
    });
    indirect.assign(split, touches.end());
    touches.erase(split, touches.end());
    return indirect;
}

// Leaves the Select presses in the caller's set and returns the others for the toolkit.
TKPressSet takeOtherPresses(TKPressSet& presses) {
    TKPressSet others;
    const auto split = std::stable_partition(presses.begin(), presses.end(), [](const auto& press) {
        return press->type() == TKPressType::Select;
    });
    others.assign(split, presses.end());
    presses.erase(split, presses.end());
    return others;
}

// Grows each side by the outset, so width and height grow by twice as much.
Rect outsetRect(const Rect& rect, double outset) {
    return Rect::make(rect.minX() - outset, rect.minY() - outset, rect.width() + 2 * outset,
                      rect.height() + 2 * outset);
}

// A fixed seed: the phases still differ from icon to icon, and the same run
// of the device draws the same jiggle every time.
unsigned nextRandom() {
    static std::minstd_rand generator;
    return static_cast<unsigned>(generator());
}

// Each icon jitters with its own phase: ceil((n + 1) x 0.2) x 0.05 s.
double jitterBeginTime() {
    // A draw of 0 begins after 0.05 s and a draw of 999 after 10 s, in steps of 0.05 s.
    const float n = static_cast<float>(nextRandom() % 1000);
    return std::ceil((n + 1.0f) * 0.2f) * 0.05f;
}

std::shared_ptr<TKKeyframeAnimation> jitterAnimation(const char* keyPath) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath(keyPath);
    animation->setDuration(0.25);
    // Additive values are offsets to the layer's own position or transform, so the jitter goes
    // along when the icon is moved or scaled.
    animation->setAdditive(true);
    // In effect endless; the animation runs until it is removed by its key.
    animation->setRepeatCount(std::numeric_limits<float>::max());
    animation->setRemovedOnCompletion(false);
    animation->setBeginTime(jitterBeginTime());
    return animation;
}

} // namespace

std::shared_ptr<TKAnimation> KSIconView::_jitterPositionAnimation() {
    const auto offset = [] {
        const float m = static_cast<float>(nextRandom() % 1000);
        // The floor leaves just two results: draws 0 to 499 give -1 and draws 500 to 999 give 0. A
        // draw of 250 is floor(-0.125) = -1.
        return static_cast<double>(std::floor(0.5f * (m / 1000.0f) - 0.25f));
    };
    std::vector<TKAnimatableValue> values;
    for (int i = 0; i < 4; ++i) values.emplace_back(Point{offset(), offset()});
    // The path ends where it began, so the repeat has no jump.
    values.push_back(values.front());
    auto animation = jitterAnimation("position");
    animation->setValues(std::move(values));
    return animation;
}

std::shared_ptr<TKAnimation> KSIconView::_jitterTransformAnimation() {
    // In radians, about 2 degrees to each side.
    constexpr float kAngle = 0.035255652f;
    auto animation = jitterAnimation("transform");
    animation->setValueFunction(TKValueFunction::RotateZ);
    // The swing returns to its first angle, so that the repeats join.
    animation->setValues({-static_cast<double>(kAngle), static_cast<double>(kAngle), -static_cast<double>(kAngle)});
    return animation;
}

// Drags are measured in this view's coordinates, which don't move with the icon as its own would.
std::shared_ptr<TKView> KSIconView::_homeContentView() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return host ? host->homeScreenContentView() : nullptr;
}

void KSIconView::_reorientHomeWindow() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (const std::shared_ptr<KSWindow> window = host ? host->homeScreenWindow() : nullptr) {
        window->setAutorotatesForceUpdateInterfaceOrientation(true, true);
    }
}

// While editing, the press merely has to pick the icon up, so the much shorter grab time applies.
double KSIconView::_longPressDurationForEvent(const std::shared_ptr<TKEvent>& event) const {
    return _isEditing ? grabDurationForEvent(event) : kLongPressDuration;
}

double KSIconView::grabDurationForEvent(const std::shared_ptr<TKEvent>& event) const {
    // Icons in the dock are grabbed without a wait.
    if (isInDock()) return 0;
    const auto parent = superview();
    const auto touches = event ? event->allTouches() : TKTouchSet{};
    if (!parent || touches.empty()) return 0.1;
    const double half = parent->bounds().width() / 2;
    if (half <= 0) return 0.1;
    const double x = touches.front()->locationInView(parent).x;
    // The wait is longest in the middle of the parent and shortest at its sides. For a width of
    // 400 it is 0.05 s at x = 0, 0.075 s at 100, 0.1 s at 200 and 0.05 s again at 400.
    return x < half ? 0.05 + 0.05 * x / half : 0.1 - 0.05 * (x - half) / half;
}

// Callers cancel the running timer first, because the field is overwritten here without
// invalidating the old one. The handler holds the view weakly, so a pending timer doesn't keep it
// alive.
void KSIconView::_scheduleLongPressTimer(double interval, void (KSIconView::*handler)()) {
    _longPressTimer = std::make_shared<SWTimer>("KSIconViewLongPress");
    const std::weak_ptr<KSIconView> weakSelf = sharedFromThis<KSIconView>();
    _longPressTimer->scheduleWithFireIntervalQueueHandler(interval, DispatchQueue::main(), [weakSelf, handler](SWTimer&) {
        if (const auto self = weakSelf.lock()) ((*self).*handler)();
    });
}

void KSIconView::cancelLongPressTimer() {
    // The field is emptied before the timer is invalidated. Without a timer the feedback is left
    // as it is.
    if (const auto timer = std::exchange(_longPressTimer, nullptr)) {
        _feedbackBehavior->deactivate();
        timer->invalidate();
    }
}

void KSIconView::_handleFirstHalfLongPressTimer() {
    // Cancelling also deactivates the feedback, so it has to come before the activation below.
    cancelLongPressTimer();
    if (!_isEditing) _feedbackBehavior->activate();
    // Two halves make up the whole press: 0.75 s is 0.375 s up to here and 0.375 s more.
    _scheduleLongPressTimer(_longPressGrabDuration / 2, &KSIconView::_handleSecondHalfLongPressTimer);
}

void KSIconView::_handleSecondHalfLongPressTimer() {
    const auto delegate = _delegate.lock();
    // The delegate is called while the feedback is still active, so that it can use it. A view
    // that has left its window reports nothing.
    if (window() && delegate) delegate->iconHandleLongPressWithFeedbackBehavior(*this, _feedbackBehavior);
    // Done here as well because the delegate may have grabbed the icon, which clears the timer,
    // and cancelLongPressTimer then skips the feedback.
    _feedbackBehavior->deactivate();
    cancelLongPressTimer();
}

void KSIconView::_delegateTouchEnded(bool cancelled) {
    if (const auto delegate = _delegate.lock()) delegate->iconTouchEnded(*this, cancelled);
}

bool KSIconView::_delegateTapAllowed() {
    const auto delegate = _delegate.lock();
    return delegate && delegate->iconShouldAllowTap(*this);
}

void KSIconView::touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet own = touches;
    const TKTouchSet indirect = takeIndirectTouches(own);
    if (!own.empty()) {
        _touchDownInIcon = true;
        _touchInIcon = true;
        // A further touch starts the wait over.
        cancelLongPressTimer();
        _grabPoint = own.front()->locationInView(_homeContentView());
        // An icon that is already grabbed needs no long press, though its grab point moves to the
        // new touch.
        if (!_isGrabbed) {
            _longPressGrabDuration = _longPressDurationForEvent(event);
            _scheduleLongPressTimer(_longPressGrabDuration / 2, &KSIconView::_handleFirstHalfLongPressTimer);
        }
        if (const auto delegate = _delegate.lock()) delegate->iconTouchBegan(*this);
    }
    if (!indirect.empty()) TKView::touchesBeganWithEvent(indirect, event);
}

void KSIconView::touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet own = touches;
    const TKTouchSet indirect = takeIndirectTouches(own);
    if (!own.empty()) {
        const auto& touch = own.front();
        const Point location = touch->locationInView(_homeContentView());
        if (_isGrabbed) {
            const Point position = layer()->position();
            // The icon moves by the touch's step since the last event. From a grab point of (100,
            // 100), a touch at (110, 95) shifts it by 10 and -5, and the grab point then becomes
            // (110, 95).
            layer()->setPosition({position.x + location.x - _grabPoint.x, position.y + location.y - _grabPoint.y});
            _grabPoint = location;
        } else {
            const Rect imageFrame = _frameForImageView();
            // Half the distance between the bottoms of the view and the image widens the touch
            // area on every side: bottoms at 74 and 62 give 6. The absolute value below covers an
            // image that reaches lower than the bounds.
            const double grow = (bounds().maxY() - imageFrame.maxY()) / 2;
            const bool inIcon = outsetRect(unionRect(bounds(), imageFrame), std::abs(grow))
                                    .containsPoint(touch->locationInView(sharedFromThis<KSIconView>()));
            if (inIcon != _touchInIcon) {
                cancelLongPressTimer();
                if (inIcon) {
                    // A touch that comes back waits the full time in one timer that leads straight
                    // to the second handler, so the step that activates the feedback is left out.
                    _scheduleLongPressTimer(_longPressDurationForEvent(event),
                                            &KSIconView::_handleSecondHalfLongPressTimer);
                }
                _touchInIcon = inIcon;
            }
            // The grab point keeps up with the finger, so a grab starts from its latest place and
            // the icon doesn't jump.
            if (inIcon) _grabPoint = location;
        }
        const auto delegate = _delegate.lock();
        // A delegate that follows moves takes over the highlighting; otherwise the highlight goes
        // on and off as the touch enters and leaves.
        if (delegate && delegate->respondsToIconTouchMoved()) {
            delegate->iconTouchMoved(*this, touch);
        } else if (_enabled) {
            setHighlighted(_touchInIcon);
        }
    }
    if (!indirect.empty()) TKView::touchesMovedWithEvent(indirect, event);
}

void KSIconView::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet own = touches;
    const TKTouchSet indirect = takeIndirectTouches(own);
    if (!own.empty()) {
        // Read and cleared in one step, since the tap test below still needs the old value.
        const bool wasDown = std::exchange(_touchDownInIcon, false);
        if (!_isGrabbed) _reorientHomeWindow();
        cancelLongPressTimer();
        if (_isGrabbed) {
            _delegateTouchEnded(false);
            setHighlighted(false);
        } else {
            const auto delegate = _delegate.lock();
            // A tap has to begin on this icon and end inside its touch area. While editing it
            // counts just for icons that allow it, and a delegate must both permit and handle it.
            const bool tapped = _delegateTapAllowed() && wasDown && _touchInIcon &&
                                (!_isEditing || allowsTapWhileEditing()) && delegate &&
                                delegate->respondsToIconTapped();
            if (tapped) {
                // The highlight is not taken off here after a tap; the other outcomes clear it.
                delegate->iconTapped(*this);
            } else {
                setHighlighted(false);
            }
        }
    }
    if (!indirect.empty()) TKView::touchesEndedWithEvent(indirect, event);
}

void KSIconView::touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet own = touches;
    const TKTouchSet indirect = takeIndirectTouches(own);
    // An empty set counts as a cancel of the view's own touch, which is how didMoveToWindow ends
    // one. A set of indirect touches alone does not.
    if (!own.empty() || touches.empty()) {
        _touchDownInIcon = false;
        if (event && !touches.empty() && !_isGrabbed) _reorientHomeWindow();
        cancelLongPressTimer();
        setHighlighted(false);
        // The delegate hears of the cancel if an icon was being dragged in editing; the icon stays
        // grabbed until setIsGrabbed is called.
        if (_isEditing && _isGrabbed) _delegateTouchEnded(true);
    }
    if (!indirect.empty()) TKView::touchesCancelledWithEvent(indirect, event);
}

void KSIconView::pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    TKPressSet select = presses;
    const TKPressSet others = takeOtherPresses(select);
    // Select presses stop here; the other types go on to the toolkit.
    if (!select.empty()) setHighlighted(true);
    if (!others.empty()) TKView::pressesBeganWithEvent(others, event);
}

void KSIconView::pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    TKPressSet select = presses;
    const TKPressSet others = takeOtherPresses(select);
    if (!others.empty()) TKView::pressesChangedWithEvent(others, event);
}

void KSIconView::pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    TKPressSet select = presses;
    const TKPressSet others = takeOtherPresses(select);
    const auto delegate = _delegate.lock();
    if (!select.empty() && delegate && delegate->respondsToIconTapped()) {
        delegate->iconTapped(*this);
        setHighlighted(false);
    }
    if (!others.empty()) TKView::pressesEndedWithEvent(others, event);
}

void KSIconView::pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    TKPressSet select = presses;
    const TKPressSet others = takeOtherPresses(select);
    if (!others.empty()) TKView::pressesCancelledWithEvent(others, event);
}

void KSIconView::didMoveToWindow() {
    TKView::didMoveToWindow();
    // A touch that was down when the view left its window is cancelled, which stops the long-press
    // timer and clears the highlight. The empty set and null event skip the window's
    // reorientation.
    if (_touchDownInIcon && !window()) touchesCancelledWithEvent({}, nullptr);
}

bool KSIconView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) {
    // Hits are tested against the full image frame and not the bounds: the image's margin counts,
    // the part of the label beyond it does not.
    return _frameForImageView().containsPoint(point);
}

bool KSIconView::pointMostlyInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) const {
    // Accepts points up to 25 outside the bounds: a width of 60 takes x from -25 to just under or
    // at 85.
    return outsetRect(bounds(), kMostlyInsideOutset).containsPoint(point);
}

// --- Editing and jitter

void KSIconView::setIsEditingAnimated(bool editing, bool animated) {
    if (editing == _isEditing) {
        // The editing state is unchanged, but the close box may have become wanted since, so a
        // missing one is still brought in.
        if (!_closeBox->isShowingCloseBox() && _closeBox->wantsCloseBox())
            _closeBox->updateCloseBoxAnimated(animated);
        return;
    }
    _isEditing = editing;
    _applyEditingStateAnimated(animated);
}

void KSIconView::_applyEditingStateAnimated(bool animated) {
    _updateJitter();
    _closeBox->updateCloseBoxAnimated(animated);
}

const std::shared_ptr<KSCloseBoxView>& KSIconView::closeBox() const { return _closeBox->closeBox(); }

void KSIconView::setAllowJitter(bool allow) {
    _allowJitter = allow;
    _updateJitter();
}

void KSIconView::_updateJitter() {
    // Each setter that changes one of these flags while the view is in use can call this method,
    // and the result depends on the flags alone, not on the order of the calls.
    const bool shouldJitter = _isEditing && _allowJitter && !_isOverlapping && !_isPaused;
    if (shouldJitter == _isJittering) return;
    _isJittering = shouldJitter;
    if (shouldJitter) {
        setHighlighted(false);
        const auto prototype = KSShellServices::current().settings().prototypeController();
        // With the jitter suppressed the view still counts as jittering, so stopping takes the
        // usual path and the missing animations are simply not found.
        if (!prototype->rootSettings()->iconColorSettings()->suppressJitter()) {
            layer()->addAnimationForKey(_jitterPositionAnimation(), kJitterPositionKey);
            layer()->addAnimationForKey(_jitterTransformAnimation(), kJitterTransformKey);
        }
    } else {
        layer()->removeAnimationForKey(kJitterPositionKey);
        layer()->removeAnimationForKey(kJitterTransformKey);
        // Puts the layer back at the resting point that setFrame or setIconPosition recorded last.
        layer()->setPosition(_unjitterPoint);
    }
}

void KSIconView::removeAllIconAnimations() {
    // The flag goes down with the animations; otherwise the next _updateJitter would take them for
    // running and not add them again.
    _isJittering = false;
    layer()->removeAllAnimations();
}

void KSIconView::setIconPosition(const Point& position) {
    // The resting point moves too, or the end of the jitter would throw the icon back to its old
    // place.
    _unjitterPoint = position;
    layer()->setPosition(position);
}

// --- Drag and drop

void KSIconView::_applyGrabAndOverlapScale(double scale) {
    AffineTransform transform = this->transform();
    // Just the two scale entries are replaced, so a translation in the transform is kept.
    transform.a = scale;
    transform.d = scale;
    TKView::setTransform(transform);
}

void KSIconView::setIsGrabbed(bool grabbed) {
    if (grabbed == _isGrabbed) return;
    // The press has done its work once the icon is grabbed, and a release must not leave a timer
    // running either.
    cancelLongPressTimer();
    _isGrabbed = grabbed;
    setAlpha(grabbed ? kGrabbedAlpha : 1);
    _applyGrabAndOverlapScale(grabbed ? kGrabbedScale : 1);
}

void KSIconView::setIsOverlapping(bool overlapping) {
    if (overlapping == _isOverlapping) return;
    _isOverlapping = overlapping;
    // An overlapping icon holds still; once the overlap ends, the jitter resumes if the other
    // flags allow it.
    _updateJitter();
    if (overlapping) {
        _applyGrabAndOverlapScale(1);
        _applyIconAccessoryAlpha(0);
        _label->applyLabelAlpha(0);
        // A folder keeps its full image, and so does the icon being dragged; other icons are
        // dimmed to half.
        if (!(_icon && _icon->isFolderIcon()) && !_isGrabbed) _applyIconImageAlpha(kOverlappedImageAlpha);
    } else {
        // The scale goes back to 1.25 if the icon is still grabbed, and the stored alphas replace
        // the dimmed ones.
        _applyGrabAndOverlapScale(_isGrabbed ? kGrabbedScale : 1);
        _applyIconImageAlpha(_iconImageAlpha);
        _applyIconAccessoryAlpha(_iconAccessoryAlpha);
        _label->applyLabelAlpha(_iconLabelAlpha);
    }
}

void KSIconView::prepareDropGlow() {
    if (!_currentImageViewStorage) return;
    if (!_dropGlow) {
        _dropGlow = KSFolderIconBackgroundView::withDefaultSize();
        _dropGlow->setTransform(AffineTransform::identity());
        // A new glow starts unseen and at normal size; showDropGlow raises both.
        _dropGlow->setAlpha(0);
    }
    // Set on every call, since the image may have moved since the glow was made.
    _dropGlow->setCenter(_currentImageViewStorage->center());
    insertSubviewBelowSubview(_dropGlow, _currentImageViewStorage);
    // The hovering icon is drawn above this one.
    if (const auto parent = superview()) parent->sendSubviewToBack(sharedFromThis<KSIconView>());
}

void KSIconView::showDropGlow(bool show) {
    if (!_dropGlow) return;
    _dropGlow->setAlpha(show ? 1 : 0);
    _dropGlow->setTransform(show ? AffineTransform::makeScale(1.2, 1.2) : AffineTransform::identity());
}

void KSIconView::removeDropGlow() {
    // The field is cleared first, so a second call finds nothing to remove.
    if (const auto glow = std::exchange(_dropGlow, nullptr)) glow->removeFromSuperview();
}

std::shared_ptr<TKView> KSIconView::dropGlow() const { return _dropGlow; }

// A folder can't be dropped into anything, and in the dock only a folder takes an icon in. The
// icon itself must agree as well, and after these tests the delegate has the last word; without
// one the answer is yes.
bool KSIconView::canReceiveGrabbedIcon(KSIconView& grabbedIconView) {
    if (_refusesRecipientStatus) return false;
    const auto& grabbed = grabbedIconView.icon();
    if (grabbed && grabbed->isFolderIcon()) return false;
    if (isInDock() && !(_icon && _icon->isFolderIcon())) return false;
    if (!_icon || !_icon->canReceiveGrabbedIcon()) return false;
    const auto delegate = _delegate.lock();
    return !delegate || delegate->iconCanReceiveGrabbedIcon(*this, grabbedIconView);
}
