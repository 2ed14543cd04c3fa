#include "lock/KSLockScreenPreviewView.h"

#include "base/KSDefaults.h"
#include "base/KSImageHelpers.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerPageControl.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/Date.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <algorithm>
#include <cmath>

namespace {

// The status bar the preview draws: the lock screen's style.
constexpr std::int64_t kPreviewStatusBarStyle = 306;
constexpr std::int64_t kFoyerPageCount = 3;
constexpr std::int64_t kFoyerMainPage = 1;
constexpr double kSlideToUnlockAlpha = 0.55;
// The page control's top lies this far above the call to action's baseline.
constexpr double kCallToActionGap = 5;

double statusBarHeight() {
    return TKStatusBar::heightForStyleOrientation(TKStatusBar::applicationStatusBar().style(),
                                                  TKInterfaceOrientation::Portrait);
}

double roundToScale(double value) {
    const double scale = KSScreenScale();
    return std::round(value * scale) / scale;
}

} // namespace

std::shared_ptr<KSLockScreenPreviewView>
KSLockScreenPreviewView::withFrame(const Rect& frame, const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    auto view = std::make_shared<KSLockScreenPreviewView>(frame);
    view->_build(frame, wallpaperController);
    return view;
}

void KSLockScreenPreviewView::_build(const Rect& frame,
                                     const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    _wallpaperController = wallpaperController;
    _legibilitySettings = wallpaperController->legibilitySettingsForVariant(KSWallpaperVariantLockScreen);
    _useFoyer = KSShellServices::current().base().localDefaults()->lockScreenDefaults()->useFoyer();
    const std::int64_t style = _legibilitySettings ? _legibilitySettings->style() : 0;
    const auto textColor =
        _legibilitySettings && _legibilitySettings->primaryColor() ? _legibilitySettings->primaryColor()
                                                                   : TKColor::whiteColor();

    const auto configuration =
        wallpaperController->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
    const auto thumbnail = configuration ? configuration->wallpaperThumbnailImage() : nullptr;
    _wallpaperView = std::make_shared<TKImageView>(thumbnail ? thumbnail->resizableImageWithCapInsets({}) : nullptr);
    _wallpaperView->setContentMode(TKViewContentMode::ScaleAspectFill);

    _dateView = KSLockScreenDateView::initForFoyerWithFrame(_useFoyer, Rect());
    _dateView->setDate(Date::withTimeIntervalSinceReferenceDate(kPreviewDateSinceReferenceDate));
    _dateView->setLegibilitySettings(_legibilitySettings);

    // The snapshot look without its time: the date view shows the time.
    _statusBar = std::make_shared<KSFakeStatusBarView>(Rect::make(0, 0, frame.size.width, statusBarHeight()), true);
    _statusBar->setOrientation(TKInterfaceOrientation::Portrait);
    _statusBar->setStyleRequest(
        std::make_shared<const TKStatusBarStyleRequest>(kPreviewStatusBarStyle, false, style, textColor));
    _statusBar->setForegroundColor(textColor);
    _statusBar->setLegibilityStyle(style);
    _statusBar->setSnapshotOverridesWithTimeEnabled(false);

    addSubview(_wallpaperView);
    addSubview(_dateView);
    addSubview(_statusBar);

    const auto& legibility =
        *KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    if (_useFoyer) {
        _foyerPageControl = std::make_shared<KSFoyerPageControl>(Rect());
        _foyerPageControl->setLegibilitySettings(_legibilitySettings);
        _foyerPageControl->setCameraPageEnabled(true);
        _foyerPageControl->setNumberOfPages(kFoyerPageCount);
        _foyerPageControl->setCurrentPage(kFoyerMainPage);
        _callToActionLabel = KSUICallToActionLabel::withFrame(Rect());
        _callToActionLabel->setLegibilitySettings(_legibilitySettings);
        _callToActionLabel->setTextForLanguageAnimated(KSIconLocalizedString("PRESS_HOME_TO_UNLOCK"), "", false);
        addSubview(_foyerPageControl);
        addSubview(_callToActionLabel);
        return;
    }
    _slideToUnlockView = std::make_shared<TKLabel>(Rect());
    _slideToUnlockView->setText(KSIconLocalizedString("AWAY_LOCK_LABEL"));
    _slideToUnlockView->setFont(TKFont::systemFontOfSize(KSFLockScreenMetrics::slideToUnlockFontSize()));
    _slideToUnlockView->setTextColor(textColor);
    _slideToUnlockView->setAlpha(kSlideToUnlockAlpha);
    _slideToUnlockView->setAdjustsFontSizeToFitWidth(true);
    _slideToUnlockLegibilityLabel =
        std::make_shared<KSUILegibilityLabel>(_legibilitySettings, legibility.slideToUnlockStrengthForStyle(style));
    _slideToUnlockLegibilityLabel->setText(_slideToUnlockView->text());
    _slideToUnlockLegibilityLabel->setFont(_slideToUnlockView->font());
    _slideToUnlockLegibilityLabel->setHidden(true);
    // The camera grabber, drawn in the content colour of the legibility.
    _cameraView = std::make_shared<TKImageView>(
        KSImageFilledWithColor(KSResourceImageNamed("legacylock", "camera-lockscreen"), *textColor));
    addSubview(_slideToUnlockLegibilityLabel);
    addSubview(_slideToUnlockView);
    addSubview(_cameraView);
}

void KSLockScreenPreviewView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    const double width = area.size.width;
    const double height = area.size.height;
    _wallpaperView->setFrame(area);
    _statusBar->setFrame(Rect::make(0, 0, width, statusBarHeight()));
    _dateView->layoutIfNeeded();
    _dateView->setFrame(Rect::make(0, KSFLockScreenMetrics::dateViewBaselineY() - _dateView->timeBaselineOffsetFromOrigin(),
                                   width, KSLockScreenDateView::defaultHeight()));
    if (_useFoyer) {
        _foyerPageControl->setFrame(KSFFoyerViewMetrics::suggestedFrameForPageControlForPageBoundsDesiredSize(
            area, KSFoyerPageControl::sizeForNumberOfPages(kFoyerPageCount)));
        const double yOffset =
            area.maxY() - (_foyerPageControl->frame().origin.y + kCallToActionGap) + _callToActionLabel->baselineOffset();
        _callToActionLabel->setFrame(
            KSFFoyerViewMetrics::suggestedFrameForCallToActionLabelYOffsetInBounds(*_callToActionLabel, yOffset, area));
        return;
    }
    const EdgeInsets insets = KSFLockScreenMetrics::slideToUnlockInsets();
    const double available = width - insets.left - insets.right;
    Size fitting = _slideToUnlockView->sizeThatFits(Size{available, 1e9});
    fitting.width = std::min(fitting.width, available);
    // The label's baseline lies the font's descender above its bottom.
    const double baselineOffsetFromBottom = -_slideToUnlockView->font()->descender();
    const Rect slide = Rect::make(roundToScale((width - fitting.width) / 2),
                                  height - fitting.height - insets.bottom + baselineOffsetFromBottom, fitting.width,
                                  fitting.height);
    _slideToUnlockView->setFrame(slide);
    _slideToUnlockLegibilityLabel->setFrame(slide);
    const Size camera = _cameraView->bounds().size;
    const double inset = KSFLockScreenMetrics::slideUpGrabberInset();
    const bool rightToLeft = effectiveUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
    const double x = rightToLeft ? inset : width - inset - camera.width;
    _cameraView->setFrame(Rect::make(x, height - inset - camera.height, camera.width, camera.height));
}
