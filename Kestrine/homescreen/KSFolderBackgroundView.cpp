/*
 * Draws the tinted platter behind folder icons and answers what size and corner radius it should
 * have. One update method sets the tint's colour, corners and image; construction, a radius change
 * and the reduce transparency notification all go through it. Sizes come from mask artwork shared
 * by all instances, with fixed squares as the fallback.
 */
#include "homescreen/KSFolderBackgroundView.h"

#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <string>

namespace {

bool isLargeTablet() {
    // The comparison is strict: a tablet screen 1024 points high is not large, one of 1366 is.
    return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > 1024;
}

// The mask artwork, loaded once (for each start of the shell's shared
// state); none when it is missing (logged).
struct FolderMask {
    // Wrapping the pointer lets a failed load be kept as a result too, so callers test the image,
    // not the holder.
    std::shared_ptr<TKImage> image;
};

std::shared_ptr<FolderMask> loadFolderMask() {
    const std::string name = isLargeTablet() ? "FolderMask-RFB" : "FolderMask";
    auto mask = std::make_shared<FolderMask>(FolderMask{KSResourceImageNamed("homescreen", name)});
    if (!mask->image)
        KSLogIcon().error("Failed to load folder mask image '%{public}@'", name);
    return mask;
}

std::shared_ptr<TKImage> folderMaskImage() {
    return SharedInstance<FolderMask>::get(loadFolderMask)->image;
}

} // namespace

KSFolderBackgroundView::KSFolderBackgroundView(const Rect& frame)
    : TKView(frame), _tintView(std::make_shared<TKImageView>()) {
    _tintView->setFrame(Rect{{0, 0}, frame.size});
}

std::shared_ptr<KSFolderBackgroundView> KSFolderBackgroundView::make(const Rect& frame) {
    auto view = std::make_shared<KSFolderBackgroundView>(frame);
    view->addSubview(view->_tintView);
    // A weak pointer to the view exists only once a shared pointer owns it, so registration
    // happens here rather than in the constructor. Capturing it weakly keeps the observer block
    // from prolonging the view's life.
    const std::weak_ptr<KSFolderBackgroundView> weakView = view;
    NotificationCenter::defaultCenter()->addObserver(
        weakView, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification),
        nullptr, [weakView](const auto&) {
            if (const auto self = weakView.lock()) {
                self->_updateForHavingLowQualityBackground(
                    TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled());
            }
        });
    view->_updateForHavingLowQualityBackground(
        TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled());
    return view;
}

KSFolderBackgroundView::~KSFolderBackgroundView() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

Size KSFolderBackgroundView::folderBackgroundSize() {
    if (const auto mask = folderMaskImage())
        return mask->size();
    // Without artwork the side is 700 on large tablets, 512 on other tablets and 304 elsewhere.
    const double side = isLargeTablet() ? 700 : (KSDeviceIsTablet() ? 512 : 304);
    return {side, side};
}

double KSFolderBackgroundView::cornerRadiusToInsetContent() {
    if (isLargeTablet())
        return 77 + 2;
    return KSDeviceIsTablet() ? 53 + 2 : 35 + 3;
}

void KSFolderBackgroundView::_setContinuousCornerRadius(double radius) {
    _continuousCornerRadius = radius;
    // The drawn image has the radius baked in, so a new radius means building the tint again.
    _updateForHavingLowQualityBackground(
        TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled());
}

void KSFolderBackgroundView::_updateForHavingLowQualityBackground(bool lowQuality) {
    const auto color = TKColor::withWhiteAlpha(0.8, lowQuality ? 1.0 : 0.6);
    const double radius = _continuousCornerRadius;
    // At quality 39 a radius of 38 is drawn; at 40 it is clipped. A zero radius takes the other
    // branch, so no empty bitmap is requested. Each branch clears what the other sets, because the
    // choice can change between calls on the same tint view.
    if (KSFHomeScreenFolderGraphicsQuality() < kRoundedClippingQuality && radius > 0) {
        // A drawn rounded square, stretched between its corners.
        _tintView->setBackgroundColor(nullptr);
        _tintView->layer()->setCornerRadius(0);
        std::shared_ptr<TKImage> image;
        if (const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
                {2 * radius, 2 * radius}, KSScreenScale(), TKBitmapColorModel::RGB, false)) {
            context->setFillColor(*color);
            context->beginPath();
            // For radius 38 this is a circle in a 76 by 76 point bitmap; cap insets of 38 then
            // keep each quarter as an unstretched corner.
            context->addEllipseInRect(Rect::make(0, 0, 2 * radius, 2 * radius));
            context->fillPath();
            if (const auto drawn = context->makeImage())
                image = drawn->resizableImageWithCapInsets({radius, radius, radius, radius});
        }
        _tintView->setImage(image);
    } else {
        _tintView->setImage(nullptr);
        _tintView->setBackgroundColor(color);
        _tintView->layer()->setCornerRadius(radius);
    }
    setNeedsLayout();
}

void KSFolderBackgroundView::layoutSubviews() {
    _tintView->setFrame(bounds());
}
