#include "homescreen/KSFolderControllerBackgroundView.h"

#include "base/KSScreenScale.h"
#include "homescreen/KSEmptyBlurEffect.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKCustomBlurEffect.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKVisualEffectView.h"
#include "toolkit/TKWindow.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kBlurRadiusInPixels = 36;
constexpr double kExpandingEffectScale = 0.25;
constexpr double kReducedQualityEffectScale = 0.5;
constexpr double kReduceTransparencyTintAlpha = 0.8;

bool isLowQuality() {
    return KSFHomeScreenFolderGraphicsQuality() < KSFolderControllerBackgroundView::kMinimumBlurQuality;
}

bool reduceTransparency() { return TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled(); }

} // namespace

KSFolderControllerBackgroundView::KSFolderControllerBackgroundView(const Rect& frame) : TKView(frame) {}

std::shared_ptr<KSFolderControllerBackgroundView> KSFolderControllerBackgroundView::make(const Rect& frame) {
    auto view = std::make_shared<KSFolderControllerBackgroundView>(frame);
    const std::weak_ptr<KSFolderControllerBackgroundView> weakView = view;
    NotificationCenter::defaultCenter()->addObserver(
        weakView, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakView](const auto&) {
            if (const auto self = weakView.lock()) self->_reduceTransparencyEnabledStateChanged();
        });
    view->_updateForHavingReduceTransparencyOn(reduceTransparency());
    return view;
}

KSFolderControllerBackgroundView::~KSFolderControllerBackgroundView() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

double KSFolderControllerBackgroundView::blurRadiusForBackgroundViewInView(const TKView&) {
    if (isLowQuality()) return 0;
    const double scale = KSScreenScale();
    return std::round(kBlurRadiusInPixels / scale * scale) / scale;
}

void KSFolderControllerBackgroundView::layoutSubviews() {
    const Rect filled = bounds();
    if (_blurView) _blurView->setFrame(filled);
    if (_reduceTransparencyTintView) _reduceTransparencyTintView->setFrame(filled);
    if (_blurViewSnapshot) _blurViewSnapshot->setFrame(filled);
}

void KSFolderControllerBackgroundView::setTransitionCancelled(bool cancelled) {
    _transitionCancelled = cancelled;
    _updateEffect();
}

void KSFolderControllerBackgroundView::setBlurs(bool blurs) {
    _blurs = blurs;
    _updateEffect();
}

void KSFolderControllerBackgroundView::setExpanding(bool expanding) {
    _expanding = expanding;
    _updateEffect();
}

// --- Effects

double KSFolderControllerBackgroundView::_effectScale() const {
    if (_expanding) return kExpandingEffectScale;
    return KSFHomeScreenFolderGraphicsQuality() == kFullQuality ? 1.0 : kReducedQualityEffectScale;
}

std::shared_ptr<TKBlurEffect> KSFolderControllerBackgroundView::_blurEffect() const {
    if (isLowQuality()) return nullptr;
    auto effect = std::make_shared<TKCustomBlurEffect>();
    effect->setColorTint(TKColor::withWhiteAlpha(0.4, 1));
    effect->setColorTintAlpha(0.2);
    effect->setSaturationDeltaFactor(1.5);
    effect->setBlurRadius(blurRadiusForBackgroundViewInView(*this));
    effect->setScale(_effectScale());
    return effect;
}

std::shared_ptr<TKBlurEffect> KSFolderControllerBackgroundView::_effectiveEmptyEffect() const {
    if (KSFHomeScreenFolderGraphicsQuality() == kFullQuality) {
        return _expanding && !_transitionCancelled ? ks_emptyBlurEffectWithScale(_effectScale()) : nullptr;
    }
    return _blurEffect() ? ks_emptyBlurEffectWithScale(_effectScale()) : nullptr;
}

void KSFolderControllerBackgroundView::_updateEffect() {
    const auto effect = _blurs ? _blurEffect() : _effectiveEmptyEffect();
    const bool reduceMotion = TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
    const bool noTransparency = reduceTransparency();
    if (_blurView) {
        if (!reduceMotion || noTransparency) {
            _blurView->setEffect(effect);
        } else {
            // With reduce motion the blur fades rather than grows: it is set
            // at once (when opening) and the caller's animation fades it.
            TKView::performWithoutAnimation([&] {
                _blurView->setAlpha(_expanding ? 0 : 1);
                if (_expanding) _blurView->setEffect(effect);
            });
            _blurView->setAlpha(_expanding ? 1 : 0);
        }
    }
    if (_reduceTransparencyTintView) _reduceTransparencyTintView->setAlpha(_blurs ? 1 : 0);
}

// --- Reduce transparency

void KSFolderControllerBackgroundView::_reduceTransparencyEnabledStateChanged() {
    _updateForHavingReduceTransparencyOn(reduceTransparency());
}

void KSFolderControllerBackgroundView::_updateForHavingReduceTransparencyOn(bool on) {
    if (const auto blur = std::exchange(_blurView, nullptr)) blur->removeFromSuperview();
    if (const auto tint = std::exchange(_reduceTransparencyTintView, nullptr)) tint->removeFromSuperview();
    if (on) {
        _reduceTransparencyTintView = std::make_shared<TKView>(bounds());
        _reduceTransparencyTintView->setBackgroundColor(TKColor::withWhiteAlpha(0, kReduceTransparencyTintAlpha));
        _reduceTransparencyTintView->setAlpha(0);
        addSubview(_reduceTransparencyTintView);
    } else {
        _blurView = std::make_shared<TKVisualEffectView>(nullptr);
        _blurView->setFrame(bounds());
        // While frozen the still picture shows; the live blur comes back on thaw.
        if (!_frozen) addSubview(_blurView);
    }
    _updateEffect();
    setNeedsLayout();
}

// --- Freezing

void KSFolderControllerBackgroundView::setFrozen(bool frozen) {
    if (frozen == _frozen) return;
    _frozen = frozen;
    if (frozen) {
        if (_blurView) {
            _blurViewSnapshot = _snapshotOfBlurView();
            addSubview(_blurViewSnapshot);
            _blurView->removeFromSuperview();
        }
    } else {
        if (_blurView) insertSubviewAtIndex(_blurView, 0);
        if (const auto snapshot = std::exchange(_blurViewSnapshot, nullptr)) snapshot->removeFromSuperview();
    }
    setNeedsLayout();
}

// The blur as it shows now: the window drawn with everything in front of the
// blur hidden, cut to the blur's frame.
std::shared_ptr<TKImageView> KSFolderControllerBackgroundView::_snapshotOfBlurView() const {
    auto snapshot = std::make_shared<TKImageView>();
    snapshot->setFrame(bounds());
    const auto window = _blurView->window();
    const Rect windowBounds = window ? window->bounds() : Rect{};
    if (!window || windowBounds.width() <= 0 || windowBounds.height() <= 0) return snapshot;
    std::vector<std::shared_ptr<TKView>> hidden;
    for (std::shared_ptr<const TKView> view = _blurView; view && view != window; view = view->superview()) {
        const auto parent = view->superview();
        if (!parent) break;
        bool inFront = false;
        for (const auto& sibling : parent->subviews()) {
            if (inFront && !sibling->isHidden()) {
                sibling->setHidden(true);
                hidden.push_back(sibling);
            }
            inFront = inFront || sibling == view;
        }
    }
    const double scale = KSScreenScale();
    const auto surface = TKRenderer::surfaceWithWindowScale(window, scale);
    for (const auto& view : hidden) view->setHidden(false);
    if (!surface) return snapshot;
    const auto image = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, _deviceSupportsOpaqueFrozenBlurs());
    const Rect inWindow = _blurView->convertRectToView(_blurView->bounds(), nullptr);
    snapshot->setImage(image);
    snapshot->setFrame(bounds());
    snapshot->layer()->setContentsGravity(TKLayerContentsGravityResize);
    snapshot->layer()->setContentsRect(Rect::make(inWindow.minX() / windowBounds.width(),
                                                  inWindow.minY() / windowBounds.height(),
                                                  inWindow.width() / windowBounds.width(),
                                                  inWindow.height() / windowBounds.height()));
    return snapshot;
}
